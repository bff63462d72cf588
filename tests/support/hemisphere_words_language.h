// The made-up languages of hemisphere_words.h installed as the language in force, for code
// that takes a hemisphere letter of the language for a fixed one, or the other way round. A
// language is installed as the language library installs the translator of a language file.
#pragma once

#include "tests/support/hemisphere_words.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace testsupport {

inline QString HemisphereWordsTranslated(const HemisphereWords& words, const QString& english)
{
    if (english == QLatin1String("N")) return QString::fromLatin1(words.north);
    if (english == QLatin1String("S")) return QString::fromLatin1(words.south);
    if (english == QLatin1String("E")) return QString::fromLatin1(words.east);
    if (english == QLatin1String("W")) return QString::fromLatin1(words.west);
    return english;
}

class HemisphereWordsTranslator : public QTranslator {
public:
    explicit HemisphereWordsTranslator(const HemisphereWords& words) : words_(words) {}
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return sourceText ? HemisphereWordsTranslated(words_, QString::fromUtf8(sourceText)) : QString();
    }
    bool isEmpty() const override { return false; }

private:
    HemisphereWords words_;
};

// The language in force for the life of the object.
class HemisphereWordsLanguage {
public:
    explicit HemisphereWordsLanguage(const HemisphereWords& words) : translator_(words)
    {
        QCoreApplication::installTranslator(&translator_);
    }
    ~HemisphereWordsLanguage() { QCoreApplication::removeTranslator(&translator_); }
    HemisphereWordsLanguage(const HemisphereWordsLanguage&) = delete;
    HemisphereWordsLanguage& operator=(const HemisphereWordsLanguage&) = delete;

private:
    HemisphereWordsTranslator translator_;
};

}  // namespace testsupport
