// The input pictures of the program's edit boxes ("posint", "numeric", "uppercase" ...):
// which typed characters pass and how, and Enter moving on to the next field. Only typed
// characters are filtered; pasted text is not: a pasted "1,500" may hold a digit group, so
// it is left as it came rather than made 1.5.
#pragma once

#include <QChar>
#include <QString>

class QKeyEvent;
class QWidget;

namespace core {

// The decimal sign the program writes into its number boxes and reads from them
// (core::DecimalSeparatorChar).
QChar ProgramDecimalSign();
// A key a user types as a decimal sign: the point, the comma, the Arabic decimal separator
// (U+066B) and the system locale's own sign (localeSign).
bool IsTypedDecimalSign(QChar typed, QChar localeSign);

// A typed character as the program's number boxes take it: a decimal digit of any script
// as its ASCII digit (Devanagari '१', Extended Arabic-Indic '۱', full-width '１' ... as '1';
// a superscript or a circled number is no decimal digit) and, where the box takes decimals,
// a typed decimal sign (IsTypedDecimalSign) as the program's; a null QChar for any other
// character.
QChar NumberCharOf(char32_t typed, QChar localeSign, bool decimals);

// What a picture does with one typed character: the text to enter, empty when it is
// dropped. Control characters always pass. The number pictures ("numeric", "integer",
// "posint", "posfloat", "posfloatspace") take digits and decimal signs as NumberCharOf
// gives them. allPictures false: only "numeric" and "uppercase" filter (the combo boxes' rule).
QString FilterPictureChar(const QString& picture, char32_t typed, QChar localeSign, bool allPictures = true);
// The decimal sign of the system locale ('.' when it is longer than one character).
QChar LocaleDecimalSeparator();

// The control that Enter moves to: the next in tab order that can take the focus and is
// not a push button; nullptr when there is none.
QWidget* NextFieldAfter(QWidget* control);

// The key handling of a picture control. Returns true when the event was handled (Enter,
// a dropped character): Enter moves to the next field, or in a dialog with a default button
// is left (ignored) for the dialog to press that button. Otherwise replacement holds the
// text to type in place of the event's own (empty: the event goes on unchanged).
bool HandlePictureKey(QWidget* control, const QString& picture, bool allPictures, QKeyEvent* event,
                      QString& replacement);

}  // namespace core
