// The program's number boxes beside its picture edits: spin boxes and line edits with a
// number validator show and read numbers in the program's form, whatever the user's locale
// (C digits, the program's decimal sign, no digit groups), and take a digit of any script
// and a decimal sign typed the locale's way as the program's, as the picture edits do
// (core/ui/input_pictures.h). Without it Qt's boxes follow the locale on their own: a
// German "0,5" or an Arabic "٠٫٥" shown, and a typed "." taken for a digit group, where the
// program reads "0.5".
#pragma once

#include <QLocale>
#include <QObject>

namespace core {

// The number form of the program's boxes: C's digits and decimal point, no digit groups
// shown, and a pasted "1,5" refused, not read as 15.
QLocale ProgramNumberLocale();

// The property that marks a plain box (a line edit or an editable combo box with neither a
// number picture nor a validator) whose text is read as a decimal number; a form sets it
// as a dynamic property (stdset="0"), code through MarkDecimalBox.
inline constexpr char kDecimalBoxProperty[] = "DecimalBox";
void MarkDecimalBox(QObject& box);

// Installed on the application by the program's application object for as long as it
// lives: every spin box (dates and times aside) and every line edit's number validator
// takes ProgramNumberLocale when the box is first polished. Into a number box (such a spin
// box or line edit, a box with a number picture, a box marked as a decimal box) a digit of
// any script enters as its ASCII digit and a decimal sign as the program's (NumberCharOf,
// TypedNumberText), whichever way it comes: typed, committed by an input method, pasted,
// dropped or set. The box shows what its reader reads: a pasted "1,000" shows as "1.000",
// not as a "1,000" read as 1. A whole-number box takes a decimal sign the same way, for its
// picture, its validator or its reader to drop, refuse or read as shown.
class NumberBoxRule final : public QObject {
public:
    NumberBoxRule();
    ~NumberBoxRule() override;
    NumberBoxRule(const NumberBoxRule&) = delete;
    NumberBoxRule& operator=(const NumberBoxRule&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace core
