// Digits as keyboards of other scripts type them (the number rows of the Devanagari,
// Persian, Bengali and Thai layouts, full-width input, and one script outside the BMP, whose
// digit is one key typing a surrogate pair), and the keys that type a text into a box.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace testsupport {

// A script by its digit zero: Unicode gives each its ten decimal digits in a row from there.
struct DigitScript {
    const char* name;
    char32_t zero;
};
inline constexpr DigitScript kDigitScripts[] = {
    {"Devanagari", 0x0966}, {"Arabic-Indic", 0x0660}, {"Extended Arabic-Indic", 0x06F0}, {"Bengali", 0x09E6},
    {"Thai", 0x0E50},       {"full-width", 0xFF10},   {"mathematical bold", 0x1D7CE},
};

// The text with its ASCII digits written in the script.
inline QString InDigitScript(const DigitScript& script, const char* ascii)
{
    QString text;
    for (const char* c = ascii; *c; ++c) {
        const char32_t ch = *c >= '0' && *c <= '9' ? script.zero + char32_t(*c - '0') : char32_t(*c);
        text += QString::fromUcs4(&ch, 1);
    }
    return text;
}

// One key press for each character of the text, sent to the box.
inline void TypeEachKey(QWidget* box, const QString& chars)
{
    for (char32_t c : chars.toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
        QApplication::sendEvent(box, &press);
    }
}

}  // namespace testsupport
