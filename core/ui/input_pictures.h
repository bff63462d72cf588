// The input pictures of the program's edit boxes ("posint", "numeric", "uppercase" ...):
// which typed characters pass and how, and Enter moving on to the next field. Only typed
// characters are filtered; text pasted, dropped or committed into a number box is rewritten
// as it enters through the same character rule as typed keys (TypedNumberText, applied by
// core::NumberBoxRule), so that the box shows what its reader reads.
#pragma once

#include <QChar>
#include <QString>

#include <string>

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

// A box's whole text as its number reader takes it, however it came in (typed, pasted,
// committed by an input method): each character NumberCharOf takes as its number character,
// every other one kept as it is, for the reader to refuse. A pasted 45.5 in Persian digits
// and U+066B reads as the same keys typed would.
QString TypedNumberText(const QString& text, bool decimals);
// TypedNumberText as engine text (the program's code page), for a reader beneath the window.
std::string TypedNumberString(const QString& text, bool decimals = true);
// The pictures of number boxes: "numeric", "posfloat" and "posfloatspace" take decimals,
// "integer" and "posint" whole numbers.
bool IsNumberPicture(const QString& picture);
bool IsDecimalPicture(const QString& picture);
// A picture box's whole text as its reader takes it: TypedNumberText for the number
// pictures (decimals where the picture takes them), as it is for the others.
QString PictureBoxText(const QString& picture, const QString& text);
// The value a number box shows, read by TryTextToNumber from TypedNumberText: false, with a
// message naming the box by its label (NotANumberMessage), when the text is blank, holds no
// number or holds anything after it; where the box takes no decimals (decimals false), also
// when the number is not whole (NotAWholeNumberMessage), rather than store another number.
bool ReadNumberBox(const QString& text, const std::string& label, double& value, bool decimals = true);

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
