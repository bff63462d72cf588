// Return presses a dialog's focused push button, else its default button, and nothing else.
// Qt makes every push button of a dialog "auto-default": in a dialog with no default button
// the first one in the focus chain takes Return, and a push button that had the focus stays
// the default after the focus has moved on, so one key could sort a list, delete an object
// or rewrite the map file. While the rule is installed no push button of any window, however
// the window was made, is auto-default: in a dialog Return presses the push button that has
// the focus, or else the button the dialog names as its default (QPushButton::setDefault),
// unless the focused control takes Return itself; in a dialog without one, and in a window
// that is no dialog, Return presses nothing. Escape is left to the window (a dialog's
// reject()).
#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace core {

// The default button of the dialog the control is in, when it shows and can be pressed:
// the one Return presses there. nullptr for a window that is no dialog or has none.
QPushButton* DefaultButtonOf(const QWidget& control);

// Installed on the application for as long as it lives (each start of the main window makes
// one and its shut-down drops it).
class DefaultButtonRule final : public QObject {
public:
    DefaultButtonRule();
    ~DefaultButtonRule() override;
    DefaultButtonRule(const DefaultButtonRule&) = delete;
    DefaultButtonRule& operator=(const DefaultButtonRule&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace core
