// A made-up language that changes every text of the program, for the tests that look for
// texts left in English and for code that takes a shown text for an English one: a text
// with letters comes back in brackets with its vowels accented ("Save" -> "[Sàvé]"); one
// without letters (a number) and a single letter (the letter of a hemisphere, which a
// language gives as a letter too) as they are. It is
// installed as the language library installs the translator of a language file.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace testsupport {

inline QString PseudoTranslated(const QString& english)
{
    bool letters = false;
    for (QChar c : english) letters = letters || (c.unicode() < 128 && c.isLetter());
    if (!letters || english.size() == 1) return english;
    // Latin-1 letters only: the program's texts are Windows-1252.
    static const QString plain = QStringLiteral("aeiouAEIOU");
    static const QString accented = QStringLiteral("àéìòüÀÉÌÒÜ");
    QString shown = english;
    for (QChar& c : shown)
        if (const auto at = plain.indexOf(c); at >= 0) c = accented[at];
    return '[' + shown + ']';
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
