// Typing into a box as the keyboard does: one key press for each character, so that what the
// box's picture or number rule refuses stays out, as for the user.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace testsupport {

// One key press for each character of the text (one outside the BMP is one key typing a
// surrogate pair), sent to the box.
inline void TypeEachKey(QWidget* box, const QString& chars)
{
    for (char32_t c : chars.toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
        QApplication::sendEvent(box, &press);
    }
}

// The box (a line edit or an editable combo box) cleared, then the text typed into it.
inline void Retype(QWidget* box, const QString& chars)
{
    ASSERT_NE(box, nullptr);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->clear();
    if (auto* combo = qobject_cast<QComboBox*>(box)) combo->clearEditText();
    TypeEachKey(box, chars);
}

}  // namespace testsupport
