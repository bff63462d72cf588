// A list row held across a user's step (a dialog, a question, a map load) with the slot of
// the object it shows: the row follows its list while rows only move, and is lost once the
// list was filled anew or the row removed, or once the object's store was emptied
// (data::HeldSlot). A window comes back to a lost row by acting on nothing.
#pragma once

#include "data/held_slot.h"

#include <QModelIndex>
#include <QPersistentModelIndex>

namespace windows {

class HeldRow {
public:
    HeldRow(const QModelIndex& row, data::ObjectStore store, int slot) : row_(row), slot_(store, slot) {}

    bool Current() const { return row_.isValid() && slot_.Current(); }
    // The row now, or -1 once lost.
    int Row() const { return Current() ? row_.row() : -1; }
    // The object's slot, or 0 once lost.
    int Slot() const { return Current() ? slot_.Get() : 0; }
    // The row's index now, or an invalid one once lost (an item list gives no item for it).
    QModelIndex Index() const { return Current() ? QModelIndex(row_) : QModelIndex(); }

private:
    QPersistentModelIndex row_;
    data::HeldSlot slot_;
};

}  // namespace windows
