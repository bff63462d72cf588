// Made-up languages for code that takes a hemisphere letter of the language for a fixed one,
// or the other way round: each writes the four hemispheres as whole words and leaves every
// other text in English. It is installed as the language library installs the translator
// of a language file.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace testsupport {

struct HemisphereWords {
    const char *north, *south, *east, *west;
};

// First letters that meet the fixed letters of other hemispheres, as real languages do:
// North "Sever", whose "S" is the fixed South.
inline constexpr HemisphereWords CollidingLetters{"Sever", "Jug", "Vzhod", "Zahod"};
// Both hemispheres of each axis begin with one letter, as where North and South are
// "pln."/"pld.": North "Sever" and South "Sud" share the fixed South's "S", East "Ost" and
// West "Ouest" share "O".
inline constexpr HemisphereWords SharedLetters{"Sever", "Sud", "Ost", "Ouest"};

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
