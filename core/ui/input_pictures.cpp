// Input pictures and the Enter key of the program's edit boxes.
#include "core/ui/input_pictures.h"

#include "core/string_helpers.h"
#include "core/ui/default_buttons.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QWidget>

namespace core {

QChar ProgramDecimalSign() { return QLatin1Char(DecimalSeparatorChar); }

bool IsTypedDecimalSign(QChar typed, QChar localeSign)
{
    return typed == u'.' || typed == u',' || typed == QChar(0x066B) || typed == localeSign;
}

QChar FilterPictureChar(const QString& picture, QChar typed, QChar localeSign, bool allPictures)
{
    if (typed.unicode() < 32) return typed;
    const char16_t c = typed.unicode();
    const bool digit = c >= u'0' && c <= u'9';
    const bool sign = c == u'+' || c == u'-';
    // What the box shows is what its reader reads: one decimal sign, the program's.
    const QChar decimal = IsTypedDecimalSign(typed, localeSign) ? ProgramDecimalSign() : QChar();
    if (picture == QLatin1String("numeric")) return digit || sign ? typed : decimal;
    if (picture == QLatin1String("uppercase")) return c >= u'a' && c <= u'z' ? QChar(c - 32) : typed;
    if (!allPictures) return typed;
    if (picture == QLatin1String("integer")) return digit || sign ? typed : QChar();
    if (picture == QLatin1String("posint")) return digit ? typed : QChar();
    if (picture == QLatin1String("posfloat")) return digit ? typed : decimal;
    if (picture == QLatin1String("posfloatspace")) return digit || c == u' ' ? typed : decimal;
    return typed;
}

QChar LocaleDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 ? point.at(0) : QChar(u'.');
}

QWidget* NextFieldAfter(QWidget* control)
{
    QWidget* window = control->window();
    for (QWidget* w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
        if (w->window() != window || qobject_cast<QPushButton*>(w)) continue;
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
        return true;
    }
    const QString text = event->text();
    if (text.size() != 1) return false;
    const QChar kept = FilterPictureChar(picture, text.at(0), LocaleDecimalSeparator(), allPictures);
    if (kept.isNull()) return true;
    if (kept != text.at(0)) replacement = kept;
    return false;
}

}  // namespace core
