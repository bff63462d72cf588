// A made-up language that changes every text of the program, for the tests that look for
// texts left in English and for code that takes a shown text for an English one: a text
// with letters comes back in brackets with its vowels accented ("Save" -> "[Sàvé]"); one
// without letters (a number) and a single letter (the letter of a hemisphere, which a
// language gives as a letter too) as they are. It is
// installed as the language library installs the translator of a language file.
#pragma once

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QTranslator>

namespace testsupport {

// The vowels and their accented forms; Latin-1 letters only: the program's texts are
// Windows-1252.
inline const QString& PlainVowels()
{
    static const QString plain = QStringLiteral("aeiouAEIOU");
    return plain;
}
inline const QString& AccentedVowels()
{
    static const QString accented = QStringLiteral("àéìòüÀÉÌÒÜ");
    return accented;
}

inline QString PseudoTranslated(const QString& english)
{
    bool letters = false;
    for (QChar c : english) letters = letters || (c.unicode() < 128 && c.isLetter());
    if (!letters || english.size() == 1) return english;
    QString shown = english;
    for (QChar& c : shown)
        if (const auto at = PlainVowels().indexOf(c); at >= 0) c = AccentedVowels()[at];
    return '[' + shown + ']';
}

// A text holding texts of the language back in English: each translated part without its
// brackets and accents (a part cut short by a field's length included).
inline QString PseudoToEnglish(const QString& text)
{
    static const QRegularExpression translated(QStringLiteral("\\[([^\\]]*)(\\]|$)"));
    QString english = text;
    english.replace(translated, QStringLiteral("\\1"));
    for (QChar& c : english)
        if (const auto at = AccentedVowels().indexOf(c); at >= 0) c = PlainVowels()[at];
    return english;
}

class PseudoTranslator : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return sourceText ? PseudoTranslated(QString::fromUtf8(sourceText)) : QString();
    }
    bool isEmpty() const override { return false; }
};

// The made-up language in force for the life of the object.
class PseudoLanguage {
public:
    PseudoLanguage() { QCoreApplication::installTranslator(&translator_); }
    ~PseudoLanguage() { QCoreApplication::removeTranslator(&translator_); }
    PseudoLanguage(const PseudoLanguage&) = delete;
    PseudoLanguage& operator=(const PseudoLanguage&) = delete;

private:
    PseudoTranslator translator_;
};

}  // namespace testsupport
