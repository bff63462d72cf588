// A second made-up language, for code that takes a shown text for a stored one: it changes
// the hemisphere letters as real languages do (West is "O", as in Spanish; South is "Z", as
// in Dutch; North and East stay), and makes every other text with letters longer than any
// length the program cuts a text to ("Miles" -> "<Miles>~~~~~~~~~~~"), so that a text cut
// and then compared with a whole translation, or a translated text stored where a fixed
// keyword belongs, shows. It is installed as the language library installs the translator
// of a language file.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace testsupport {

inline constexpr int kLongTextMinimum = 24;  // longer than any cut the program applies

inline QString LongTextTranslated(const QString& english)
{
    if (english == QLatin1String("W")) return QStringLiteral("O");
    if (english == QLatin1String("S")) return QStringLiteral("Z");
    bool letters = false;
    for (QChar c : english) letters = letters || (c.unicode() < 128 && c.isLetter());
    if (!letters || english.size() == 1) return english;
    QString shown = '<' + english + '>';
    while (shown.size() < kLongTextMinimum) shown += '~';
    return shown;
}

// A text holding texts of the language back in English (a part cut short included).
inline QString LongTextToEnglish(const QString& text)
{
    if (text == QLatin1String("O")) return QStringLiteral("W");
    if (text == QLatin1String("Z")) return QStringLiteral("S");
    QString english = text;
    english.remove('<').remove('>').remove('~');
    return english;
}

class LongTextTranslator : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return sourceText ? LongTextTranslated(QString::fromUtf8(sourceText)) : QString();
    }
    bool isEmpty() const override { return false; }
};

// The language in force for the life of the object.
class LongTextLanguage {
public:
    LongTextLanguage() { QCoreApplication::installTranslator(&translator_); }
    ~LongTextLanguage() { QCoreApplication::removeTranslator(&translator_); }
    LongTextLanguage(const LongTextLanguage&) = delete;
    LongTextLanguage& operator=(const LongTextLanguage&) = delete;

private:
    LongTextTranslator translator_;
};

}  // namespace testsupport
