// An object's slot number held across a user's step (a dialog, a question, a pause that
// lets events run): the store and the generation it was taken at. The number is reached
// only through Get, which yields nothing once the store was emptied since: the slot may
// hold another object then, of another map or file, or none.
#pragma once

#include "data/object_tables.h"

#include <cstdint>

namespace data {

class HeldSlot {
public:
    HeldSlot() = default;
    // Taken now; slot 0 holds the store as it is without naming an object.
    HeldSlot(ObjectStore store, int slot) : store_(store), slot_(slot), generation_(StoreGeneration(store)) {}
    // A slot emptied on its own (a track, a point set): taken now with the slot's own count
    // (data::TrackEmptiedGeneration, data::PointSetEmptiedGeneration).
    using SlotGeneration = std::uint64_t (*)(int slot);
    HeldSlot(SlotGeneration slotGeneration, int slot)
        : slotGeneration_(slotGeneration), slot_(slot), generation_(slotGeneration(slot))
    {
    }

    // The slot, or 0 when none is held or the store was emptied since it was taken.
    int Get() const { return Current() ? slot_ : 0; }
    // The store's objects are still the ones of the taking.
    bool Current() const { return (slotGeneration_ ? slotGeneration_(slot_) : StoreGeneration(store_)) == generation_; }

private:
    ObjectStore store_ = ObjectStore::Waypoints;
    SlotGeneration slotGeneration_ = nullptr;
    int slot_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace data
