// The program's number boxes (see number_boxes.h).
#include "core/ui/number_boxes.h"

#include "core/ui/input_pictures.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace core {

namespace {

// The dynamic property a picture box (core::TdpnLEdit, core::TDpnComboBox) holds its picture in.
constexpr char kPictureProperty[] = "Picture";

const QValidator* OwnValidator(const QLineEdit& edit);

// A box whose text is read as a number: a spin box (dates and times aside, which keep the
// user's form), a line edit with a number validator, a box with a number picture, or a box
// marked as a decimal box.
bool IsNumberBox(const QObject& box)
{
    if (qobject_cast<const QDateTimeEdit*>(&box)) return false;
    if (qobject_cast<const QAbstractSpinBox*>(&box) || box.property(kDecimalBoxProperty).toBool()) return true;
    if (IsNumberPicture(box.property(kPictureProperty).toString())) return true;
    const auto* edit = qobject_cast<const QLineEdit*>(&box);
    const QValidator* own = edit ? OwnValidator(*edit) : nullptr;
    return qobject_cast<const QIntValidator*>(own) || qobject_cast<const QDoubleValidator*>(own);
}

// Put in front of a number box's own validator (if any), so that every text the box takes,
// however it came in (pasted, dropped, an input method's, the program's), is rewritten
// through the character rule of typed keys before the box shows it or its own validator
// judges it: a pasted "1,000" shows as "1.000", the number its reader reads, not as a
// "1,000" that is read as 1. A whole-number box gets the program's decimal sign too, for
// its own validator or its reader to refuse or read as shown.
class TypedRuleValidator final : public QValidator {
public:
    TypedRuleValidator(const QObject& box, QValidator* own, QLineEdit& edit) : QValidator(&edit), box_(box), own_(own)
    {}
    const QValidator* Own() const { return own_; }

    State validate(QString& input, int& pos) const override
    {
        // A picture box may have a text picture now ("uppercase" for a zone that takes letters).
        if (IsNumberBox(box_)) {
            const QString read = TypedNumberText(input, true);
            if (read != input) {
                pos = std::min(int(TypedNumberText(input.left(pos), true).size()), int(read.size()));
                input = read;
            }
        }
        return own_ ? own_->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (own_) own_->fixup(input);
    }

private:
    const QObject& box_;  // the line edit, or the spin box or combo box it is the editor of
    QPointer<QValidator> own_;
};

const QValidator* OwnValidator(const QLineEdit& edit)
{
    const QValidator* validator = edit.validator();
    if (const auto* rule = dynamic_cast<const TypedRuleValidator*>(validator)) return rule->Own();
    return validator;
}

// The box a line edit stands for: the spin box or combo box it is the editor of, or itself.
QObject& BoxOf(QLineEdit& edit)
{
    QObject* parent = edit.parent();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(parent)) return *spin;
    if (auto* combo = qobject_cast<QComboBox*>(parent); combo && combo->lineEdit() == &edit) return *combo;
    return edit;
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
        const_cast<QValidator*>(OwnValidator(*edit))->setLocale(ProgramNumberLocale());
    }
}

// Done when the box is shown, not polished: a box may be polished while it is still being
// made, before its picture or its mark is set. A picture box is given the rule whatever its
// picture now, since its picture may change.
void RewriteEnteredText(QObject* widget)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit || dynamic_cast<const TypedRuleValidator*>(edit->validator())) return;
    const QObject& box = BoxOf(*edit);
    if (IsNumberBox(box) || box.property(kPictureProperty).isValid())
        edit->setValidator(new TypedRuleValidator(box, const_cast<QValidator*>(edit->validator()), *edit));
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
    if (event->type() == QEvent::Show) {
        RewriteEnteredText(watched);
        return false;
    }
    // Keys and input-method text are rewritten as they come, not only by the box's validator
    // after them: the box keeps its undo steps, and an input method its composition.
    if (event->type() == QEvent::InputMethod && IsNumberBox(*watched)) {
        // The box's own validator would refuse digits of another script as a whole.
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString program = TypedNumberText(input->commitString(), true);
        if (program != input->commitString())
            input->setCommitString(program, input->replacementStart(), input->replacementLength());
        return false;
    }
    if (event->type() != QEvent::KeyPress || !IsNumberBox(*watched)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const QString program = TypedNumberText(text, true);
    if (program == text) return false;
    QKeyEvent changed(key->type(), key->key(), key->modifiers(), program, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &changed);
    event->setAccepted(changed.isAccepted());
    return true;
}

}  // namespace core
