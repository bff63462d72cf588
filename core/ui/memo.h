// The memo: a multi-line text box that takes at most MaxLength characters from the user
// (a line break counts as one), as a single-line box's maximum length does. Typing,
// pasting and dropping stop at the limit; text the program sets is taken whole, so a
// longer stored text is shown and kept, and only shortened by the user.
#pragma once

#include <QPlainTextEdit>

namespace core {

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
public:
    explicit TMemo(QWidget* parent = nullptr);
    int MaxLength() const { return maxLength_; }
    // 0: no limit.
    void SetMaxLength(int value) { maxLength_ = value; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int Length() const;
    // After an edit that started at `before` characters: the characters typed or pasted
    // past the limit (or past `before` when that was already over it) are taken off again.
    void CutPastLimit(int before);

    int maxLength_ = 0;
};

}  // namespace core
