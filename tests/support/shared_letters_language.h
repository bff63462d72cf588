// A fourth made-up language, for code that takes the first letter of a hemisphere's text for
// the letter of that hemisphere: both hemispheres of each axis begin with one letter, as in
// Polish ("pln."/"pld."). North "Sever" and South "Sud" share the fixed South's "S", East
// "Ost" and West "Ouest" share "O"; every other text stays in English. It is installed as the
// language library installs the translator of a language file.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace testsupport {

inline QString SharedLettersTranslated(const QString& english)
{
    if (english == QLatin1String("N")) return QStringLiteral("Sever");
    if (english == QLatin1String("S")) return QStringLiteral("Sud");
    if (english == QLatin1String("E")) return QStringLiteral("Ost");
    if (english == QLatin1String("W")) return QStringLiteral("Ouest");
    return english;
}

class SharedLettersTranslator : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return sourceText ? SharedLettersTranslated(QString::fromUtf8(sourceText)) : QString();
    }
    bool isEmpty() const override { return false; }
};

// The language in force for the life of the object.
class SharedLettersLanguage {
public:
    SharedLettersLanguage() { QCoreApplication::installTranslator(&translator_); }
    ~SharedLettersLanguage() { QCoreApplication::removeTranslator(&translator_); }
    SharedLettersLanguage(const SharedLettersLanguage&) = delete;
    SharedLettersLanguage& operator=(const SharedLettersLanguage&) = delete;

private:
    SharedLettersTranslator translator_;
};

}  // namespace testsupport
