// The program's number boxes (see number_boxes.h).
#include "core/ui/number_boxes.h"

#include "core/ui/input_pictures.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace core {

namespace {

bool TakesDecimals(const QObject* box)
{
    if (qobject_cast<const QDoubleSpinBox*>(box) || box->property(kDecimalBoxProperty).toBool()) return true;
    const auto* edit = qobject_cast<const QLineEdit*>(box);
    return edit && qobject_cast<const QDoubleValidator*>(edit->validator());
}

// A box whose text is read as a number: a spin box (dates and times aside, which keep the
// user's form), a line edit with a number validator, or a box marked as a decimal box.
bool TakesNumbers(const QObject* box)
{
    if (qobject_cast<const QDateTimeEdit*>(box)) return false;
    if (qobject_cast<const QAbstractSpinBox*>(box) || TakesDecimals(box)) return true;
    const auto* edit = qobject_cast<const QLineEdit*>(box);
    return edit && qobject_cast<const QIntValidator*>(edit->validator());
}

void UseProgramNumbers(QObject* box)
{
    if (qobject_cast<QDateTimeEdit*>(box)) return;  // a date keeps the user's form
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) {
        spin->setLocale(ProgramNumberLocale());
    } else if (auto* edit = qobject_cast<QLineEdit*>(box); edit && edit->validator()) {
        // A spin box's own editor has a validator that asks the spin box: it needs nothing.
        if (qobject_cast<QAbstractSpinBox*>(edit->parent())) return;
        // QLineEdit hands its validator out read-only; the box owns it and the rule only
        // changes the locale it reads in.
        const_cast<QValidator*>(edit->validator())->setLocale(ProgramNumberLocale());
    }
}

}  // namespace

QLocale ProgramNumberLocale()
{
    // Numbers as C writes them, but Qt's spin boxes drop a digit group sign wherever it
    // stands, whatever the options say: with C's "," a pasted "1,5" would read as 15. Swiss
    // German writes numbers as C does with a group sign no one types into a number (’).
    QLocale locale(QLocale::German, QLocale::Switzerland);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

void MarkDecimalBox(QObject& box) { box.setProperty(kDecimalBoxProperty, true); }

NumberBoxRule::NumberBoxRule()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

NumberBoxRule::~NumberBoxRule()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool NumberBoxRule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        UseProgramNumbers(watched);
        return false;
    }
    if (event->type() == QEvent::InputMethod && TakesNumbers(watched)) {
        // Text an input method commits enters as the same keys typed would: the box's
        // validator would refuse its digits of another script as a whole.
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString program = TypedNumberText(input->commitString(), TakesDecimals(watched));
        if (program != input->commitString())
            input->setCommitString(program, input->replacementStart(), input->replacementLength());
        return false;
    }
    if (event->type() != QEvent::KeyPress || !TakesNumbers(watched)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const QString program = TypedNumberText(text, TakesDecimals(watched));
    if (program == text) return false;
    QKeyEvent changed(key->type(), key->key(), key->modifiers(), program, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &changed);
    event->setAccepted(changed.isAccepted());
    return true;
}

}  // namespace core
