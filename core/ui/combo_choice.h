// A combo box's change handler for the user's choice, whether picked or typed. Qt reports a
// pick from the list (activated) but not a name typed into an editable box, which would then
// be shown without ever being applied.
#pragma once

#include <functional>

class QComboBox;
class QObject;

namespace core {

// Runs handler when the user picks an item of box, and, in an editable box, when a text the
// user typed is committed: the box is left (Tab, a click elsewhere, so before a push button
// of the window acts) or Return is pressed. Typing alone waits, so a half-typed name never
// acts; a text the user did not change since the last run does not run it again, and one
// that names no item runs it as any other text. Typed texts do not join the list. Call it
// after the box is made editable; the connections live as long as context.
void OnComboChoice(QComboBox& box, const QObject& context, const std::function<void()>& handler);

}  // namespace core
