// A field of a date or time picker given a text the ways a user gives it, and the ways the
// text is then left for Apply or Save to read: the table of a picker test is these cases.
#pragma once

#include "tests/support/typed_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace testsupport {

enum class PickerEntry {
    Typed,        // key by key; an empty text clears the field with Backspace
    Pasted,       // from the clipboard with Ctrl+V
    InputMethod,  // committed at once by an input method
};

// How the text is left before the button is pressed.
enum class PickerLeave {
    AsTyped,     // the button pressed as it stands (a key that presses it)
    Enter,       // Enter in the picker first (the dialogs have no default button for it to press)
    Tab,         // Tab in the picker first: to the next field, or out of the picker from its last
    FocusMoved,  // the focus taken by the button first, as a click with the mouse does
};

// The text entered into the field of the picker (its whole text selected, the field's
// text replaced).
inline void EnterIntoField(QDateTimeEdit& picker, QDateTimeEdit::Section field, PickerEntry how, const QString& text)
{
    QApplication::setActiveWindow(picker.window());
    picker.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(picker.hasFocus());
    picker.setSelectedSection(field);
    switch (how) {
        case PickerEntry::Typed:
            if (text.isEmpty()) {
                QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                QApplication::sendEvent(&picker, &backspace);
            }
            TypeEachKey(&picker, text);
            break;
        case PickerEntry::Pasted: {
            QApplication::clipboard()->setText(text);
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(&picker, &paste);
            break;
        }
        case PickerEntry::InputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(&picker, &commit);
            break;
        }
    }
}

// The button pressed after the text was left as `how` says.
inline void PressAfter(QDateTimeEdit& picker, PickerLeave how, QAbstractButton& button)
{
    if (how == PickerLeave::Enter || how == PickerLeave::Tab) {
        QKeyEvent key(QEvent::KeyPress, how == PickerLeave::Enter ? Qt::Key_Return : Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(&picker, &key);
    }
    if (how == PickerLeave::FocusMoved) {
        button.setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(picker.hasFocus());
    }
    button.click();
}

}  // namespace testsupport
