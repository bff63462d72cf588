// Program texts shown whole in boxes whose length limit stops typing only.
#include "core/ui/typing_limit.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace core {

namespace {

// Kept on the box: the limit typing has, and the longest item of the list it belongs to.
constexpr const char* kTypingLimit = "TypingLimit";
constexpr const char* kItemRoom = "ItemRoom";

int TypingLimitOf(QLineEdit& box)
{
    const QVariant kept = box.property(kTypingLimit);
    if (kept.isValid()) return kept.toInt();
    box.setProperty(kTypingLimit, box.maxLength());  // the form's or the constructor's, set while empty
    return box.maxLength();
}

int RoomFor(QLineEdit& box, qsizetype textLength)
{
    return std::max({TypingLimitOf(box), box.property(kItemRoom).toInt(), int(textLength)});
}

// Qt's setMaxLength also resets the caret and the undo steps: only a new length is set.
void SetRoom(QLineEdit& box, int room)
{
    if (box.maxLength() != room) box.setMaxLength(room);
}

int LongestItem(const QComboBox& box, int first, int last)
{
    qsizetype longest = 0;
    for (int i = std::max(first, 0); i <= last && i < box.count(); ++i)
        longest = std::max(longest, box.itemText(i).size());
    return int(longest);
}

// Items first to last were added or changed. The list has already shown a new current item in
// the box at the old length, so that item is put in again whole.
void MakeItemRoom(QComboBox& box, QLineEdit& edit, int first, int last)
{
    edit.setProperty(kItemRoom, std::max(edit.property(kItemRoom).toInt(), LongestItem(box, first, last)));
    SetRoom(edit, RoomFor(edit, edit.text().size()));
    const int current = box.currentIndex();
    if (current >= first && current <= last && edit.text() != box.itemText(current))
        SetWholeText(edit, box.itemText(current));
}

}  // namespace

void SetTypingLimit(QLineEdit& box, int limit)
{
    box.setProperty(kTypingLimit, limit);
    SetRoom(box, RoomFor(box, box.text().size()));
}

void SetTypingLimit(QComboBox& box, int limit)
{
    QLineEdit* edit = box.lineEdit();
    if (!edit) return;
    if (!edit->property(kItemRoom).isValid()) {
        QAbstractItemModel* items = box.model();
        QObject::connect(
            items, &QAbstractItemModel::rowsInserted, edit,
            [&box, edit](const QModelIndex&, int first, int last) { MakeItemRoom(box, *edit, first, last); });
        QObject::connect(items, &QAbstractItemModel::dataChanged, edit,
                         [&box, edit](const QModelIndex& from, const QModelIndex& to) {
                             MakeItemRoom(box, *edit, from.row(), to.row());
                         });
    }
    edit->setProperty(kItemRoom, LongestItem(box, 0, box.count() - 1));
    SetTypingLimit(*edit, limit);
}

void SetWholeText(QLineEdit& box, const QString& text)
{
    // The room grows before a longer text goes in and shrinks after a shorter one: no step cuts.
    const int room = RoomFor(box, text.size());
    if (room > box.maxLength()) SetRoom(box, room);
    box.setText(text);
    SetRoom(box, room);
}

void SetWholeText(QComboBox& box, const QString& text)
{
    if (QLineEdit* edit = box.lineEdit())
        SetWholeText(*edit, text);
    else
        box.setCurrentText(text);
}

}  // namespace core
