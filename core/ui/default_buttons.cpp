// No push button is auto-default: Return presses only a dialog's focused or named default
// button.
#include "core/ui/default_buttons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace core {

namespace {

// The keys a dialog takes for its default button.
bool IsReturn(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return (key.key() == Qt::Key_Return && !modifiers) ||
           (key.key() == Qt::Key_Enter && (!modifiers || modifiers == Qt::KeypadModifier));
}

}  // namespace

QPushButton* DefaultButtonOf(const QWidget& control)
{
    auto* dialog = qobject_cast<QDialog*>(control.window());
    if (!dialog) return nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isDefault() && button->window() == dialog)
            return button->isVisible() && button->isEnabled() ? button : nullptr;
    return nullptr;
}

DefaultButtonRule::DefaultButtonRule()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

DefaultButtonRule::~DefaultButtonRule()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool DefaultButtonRule::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget is polished once before it first shows (or its size is first asked),
    // which is before a dialog picks a default among its auto-default buttons as it shows.
    if (event->type() == QEvent::Polish) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) button->setAutoDefault(false);
        return false;
    }
    // A dialog's push button that has the focus is the one Return presses, as Tab put it there.
    if (event->type() == QEvent::KeyPress && IsReturn(static_cast<const QKeyEvent&>(*event)))
        if (auto* button = qobject_cast<QPushButton*>(watched);
            button && button->hasFocus() && !button->isDefault() && qobject_cast<QDialog*>(button->window())) {
            button->click();
            return true;
        }
    return false;
}

}  // namespace core
