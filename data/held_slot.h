// An object's slot number held across a user's step (a dialog, a question, a pause that
// lets events run): the store and the generation it was taken at. The number is reached
// only through Get, which yields nothing once the store was emptied or the object deleted
// since: the slot may hold another object then, of another map or file, or none.
#pragma once

#include "data/object_tables.h"

#include <cstdint>

namespace data {

class HeldSlot {
public:
    HeldSlot() = default;
    // Taken now; slot 0 holds the store as it is without naming an object (route 0 of the
    // routes, which Current tells about).
    HeldSlot(ObjectStore store, int slot) : store_(store), slot_(slot), generation_(SlotGeneration(store, slot)) {}
    // A slot emptied on its own (a track, a point set): taken now with the slot's own count
    // (data::TrackEmptiedGeneration, data::PointSetEmptiedGeneration).
    using OwnGeneration = std::uint64_t (*)(int slot);
    HeldSlot(OwnGeneration slotGeneration, int slot)
        : slotGeneration_(slotGeneration), slot_(slot), generation_(slotGeneration(slot))
    {
    }

    // The slot, or 0 when none is held or its object is gone since it was taken.
    int Get() const { return Current() ? slot_ : 0; }
    // The slot still holds the object of the taking (slot 0: the store still holds its objects).
    bool Current() const
    {
        return (slotGeneration_ ? slotGeneration_(slot_) : SlotGeneration(store_, slot_)) == generation_;
    }

private:
    ObjectStore store_ = ObjectStore::Waypoints;
    OwnGeneration slotGeneration_ = nullptr;
    int slot_ = 0;
    std::uint64_t generation_ = 0;
};

// A window's note that it changed a store's objects, which marks their file unsaved later
// (when the window closes): it holds only while the store keeps those objects, so that it
// never marks the file or map read in since.
class HeldChange {
public:
    explicit HeldChange(ObjectStore store) : store_(store) {}
    HeldChange& operator=(bool changed)
    {
        held_ = HeldSlot(store_, 0);
        set_ = changed;
        return *this;
    }
    explicit operator bool() const { return set_ && held_.Current(); }

private:
    ObjectStore store_;
    HeldSlot held_;
    bool set_ = false;
};

}  // namespace data
