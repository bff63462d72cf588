// Input pictures and the Enter key of the program's edit boxes.
#include "core/ui/input_pictures.h"

#include "core/string_helpers.h"
#include "core/ui/default_buttons.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QWidget>

#include <cmath>

namespace core {

// Brings number input to ASCII digits and the program's decimal sign, one character at a time.
// NumberCharOf holds the rule; FilterPictureChar applies it to single keys and TypedNumberText to
// a whole text, so both paths agree. HandlePictureKey runs a key's text through the filter and
// tells the control to drop, replace or pass it. ReadNumberBox goes the other way, from shown text
// to a double. No state is kept between calls.
QChar ProgramDecimalSign() { return QLatin1Char(DecimalSeparatorChar); }

bool IsTypedDecimalSign(QChar typed, QChar localeSign)
{
    return typed == u'.' || typed == u',' || typed == QChar(0x066B) || typed == localeSign;
}

QChar NumberCharOf(char32_t typed, QChar localeSign, bool decimals)
{
    // Nd only: digitValue() also gives a value to superscripts and other number forms.
    if (QChar::category(typed) == QChar::Number_DecimalDigit) {
        const int value = QChar::digitValue(typed);
        return value >= 0 && value <= 9 ? QChar(u'0' + value) : QChar();
    }
    // The range test must come first: the cast keeps only the low 16 bits, so U+1002E would turn
    // into U+002E, the point.
    const bool decimalSign = typed <= 0xFFFF && IsTypedDecimalSign(QChar(char16_t(typed)), localeSign);
    return decimals && decimalSign ? ProgramDecimalSign() : QChar();
}

QString TypedNumberText(const QString& text, bool decimals)
{
    const QChar localeSign = LocaleDecimalSeparator();
    QString read;
    for (char32_t typed : text.toUcs4()) {
        const QChar number = NumberCharOf(typed, localeSign, decimals);
        read += number.isNull() ? QString::fromUcs4(&typed, 1) : QString(number);
    }
    return read;
}

std::string TypedNumberString(const QString& text, bool decimals)
{
    return platform::FromQString(TypedNumberText(text, decimals));
}

bool IsDecimalPicture(const QString& picture)
{
    return picture == QLatin1String("numeric") || picture == QLatin1String("posfloat") ||
           picture == QLatin1String("posfloatspace");
}

bool IsNumberPicture(const QString& picture)
{
    return IsDecimalPicture(picture) || picture == QLatin1String("integer") || picture == QLatin1String("posint");
}

QString PictureBoxText(const QString& picture, const QString& text)
{
    return IsNumberPicture(picture) ? TypedNumberText(text, IsDecimalPicture(picture)) : text;
}

bool ReadNumberBox(const QString& text, const std::string& label, double& value, bool decimals)
{
    const std::string read = TypedNumberString(text, decimals);
    double number = 0;
    if (!TryTextToNumber(read, number)) {
        platform::ShowMessage(NotANumberMessage(label, read));
        return false;
    }
    // trunc cuts toward zero: -2.5 differs from -2 and is refused, 3.0 equals 3 and passes.
    if (!decimals && number != std::trunc(number)) {
        platform::ShowMessage(NotAWholeNumberMessage(label, read));
        return false;
    }
    // Written only here, so a refused text leaves the caller's value as it was.
    value = number;
    return true;
}

QString FilterPictureChar(const QString& picture, char32_t typed, QChar localeSign, bool allPictures)
{
    const QString asTyped = QString::fromUcs4(&typed, 1);
    // Lets Backspace (U+0008) through; the number pictures below would drop it and the key would
    // do nothing.
    if (typed < 32) return asTyped;
    // What the box shows is what its reader reads: ASCII digits and one decimal sign, the
    // program's.
    const auto number = [&](bool decimals) {
        const QChar kept = NumberCharOf(typed, localeSign, decimals);
        return kept.isNull() ? QString() : QString(kept);
    };
    const bool sign = typed == u'+' || typed == u'-';
    if (picture == QLatin1String("numeric")) return sign ? asTyped : number(true);
    // Only a to z are raised: "b" enters as "B", while "é" and digits enter as typed.
    if (picture == QLatin1String("uppercase")) return typed >= u'a' && typed <= u'z' ? asTyped.toUpper() : asTyped;
    // The order matters: pictures tested above this line filter in combo boxes too, those below
    // only where allPictures is true.
    if (!allPictures) return asTyped;
    if (picture == QLatin1String("integer")) return sign ? asTyped : number(false);
    if (picture == QLatin1String("posint")) return number(false);
    if (picture == QLatin1String("posfloat")) return number(true);
    if (picture == QLatin1String("posfloatspace")) return typed == u' ' ? asTyped : number(true);
    return asTyped;
}

QChar LocaleDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 ? point.at(0) : QChar(u'.');
}

QWidget* NextFieldAfter(QWidget* control)
{
    QWidget* window = control->window();
    // The focus chain is a ring, so the search wraps from the last field to the first and ends on
    // coming back to the control.
    for (QWidget* w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
        if (w->window() != window || qobject_cast<QPushButton*>(w)) continue;
        // isVisibleTo asks whether the control would show with its window, so this also works
        // before the window is shown.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && !w->focusProxy())
            return w;
    }
    return nullptr;
}

bool HandlePictureKey(QWidget* control, const QString& picture, bool allPictures, QKeyEvent* event,
                      QString& replacement)
{
    replacement.clear();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A window's default button takes Enter before the box does: the dialog presses it.
        if (DefaultButtonOf(*control))
            event->ignore();
        else if (QWidget* next = NextFieldAfter(control))
            next->setFocus(Qt::TabFocusReason);
        // True keeps the control from handling Enter itself; an ignored event then travels on to
        // the parent.
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty()) return false;
    // Character by character: a key may type one outside the BMP (a surrogate pair), or an
    // input method several at once.
    QString kept;
    const QChar localeSign = LocaleDecimalSeparator();
    for (char32_t typed : text.toUcs4()) kept += FilterPictureChar(picture, typed, localeSign, allPictures);
    // Must return here: an empty replacement means "unchanged", so going on would let the dropped
    // text in. In a "posint" box "a" ends here, while "1a2" goes on as "12".
    if (kept.isEmpty()) return true;
    if (kept != text) replacement = kept;
    return false;
}

}  // namespace core
