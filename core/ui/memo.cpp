// The memo's limit on what the user adds.
#include "core/ui/memo.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace core {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {}

int TMemo::Length() const { return document()->characterCount() - 1; }

void TMemo::CutPastLimit(int before)
{
    if (maxLength_ <= 0) return;
    const int excess = Length() - std::max(maxLength_, before);
    if (excess <= 0) return;
    // The added text ends at the caret: its end goes, within the same undo step.
    QTextCursor cut = textCursor();
    cut.joinPreviousEditBlock();
    cut.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, excess);
    cut.removeSelectedText();
    cut.endEditBlock();
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    const int before = Length();
    QPlainTextEdit::keyPressEvent(event);
    CutPastLimit(before);
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const int before = Length();
    QPlainTextEdit::inputMethodEvent(event);
    CutPastLimit(before);
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    const int before = Length();
    QPlainTextEdit::insertFromMimeData(source);
    CutPastLimit(before);
}

}  // namespace core
