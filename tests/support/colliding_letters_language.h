// A third made-up language, for code that takes a hemisphere letter of the language for a
// fixed one or the other way round: it writes the hemispheres as whole words whose first
// letters meet the fixed letters of other hemispheres, as real languages do (North "Sever",
// whose "S" is the fixed South; South "Jug", East "Vzhod", West "Zahod"), and leaves every
// other text in English. It is installed as the language library installs the translator of
// a language file.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace testsupport {

inline QString CollidingLettersTranslated(const QString& english)
{
    if (english == QLatin1String("N")) return QStringLiteral("Sever");
    if (english == QLatin1String("S")) return QStringLiteral("Jug");
    if (english == QLatin1String("E")) return QStringLiteral("Vzhod");
    if (english == QLatin1String("W")) return QStringLiteral("Zahod");
    return english;
}

class CollidingLettersTranslator : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return sourceText ? CollidingLettersTranslated(QString::fromUtf8(sourceText)) : QString();
    }
    bool isEmpty() const override { return false; }
};

// The language in force for the life of the object.
class CollidingLettersLanguage {
public:
    CollidingLettersLanguage() { QCoreApplication::installTranslator(&translator_); }
    ~CollidingLettersLanguage() { QCoreApplication::removeTranslator(&translator_); }
    CollidingLettersLanguage(const CollidingLettersLanguage&) = delete;
    CollidingLettersLanguage& operator=(const CollidingLettersLanguage&) = delete;

private:
    CollidingLettersTranslator translator_;
};

}  // namespace testsupport
