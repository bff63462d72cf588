// A point held from a user track or point set across a user's step (a dialog, a question, a
// timer tick): the store's number, the point and the generation of the store's points it
// was taken at. The point is reached only through Get, which yields nothing once that
// generation moved: a freed point's memory is the next one taken, by any track or set.
#pragma once

#include "data/point_sets.h"
#include "data/track_store.h"

#include <cstdint>

namespace data {

template <class Point, std::uint64_t (*Generation)(int store)>
class HeldPoint {
public:
    HeldPoint() = default;
    // Taken now; a null point holds none.
    HeldPoint(int store, Point* point) : store_(store), generation_(Generation(store)), point_(point) {}

    // The point, or nullptr when none is held or the store's points changed since it was taken.
    Point* Get() const { return Current() ? point_ : nullptr; }
    // The store's points are still the ones of the taking (with or without a point held).
    bool Current() const { return Generation(store_) == generation_; }
    // A point was taken and not released (which Get may still refuse).
    bool Holds() const { return point_ != nullptr; }
    int Store() const { return store_; }
    std::uint64_t TakenAt() const { return generation_; }

    // The holder freed the point itself.
    void Release() { point_ = nullptr; }
    // The holder changed the store itself, within one step, from the generation `before`,
    // freeing only points it released: a point taken at `before` is still the store's.
    void FollowOwnChange(std::uint64_t before)
    {
        if (generation_ == before) generation_ = Generation(store_);
    }

private:
    int store_ = 0;
    std::uint64_t generation_ = 0;  // of store 0, which has none
    Point* point_ = nullptr;
};

using HeldTrackPoint = HeldPoint<TTrackPointRec, TrackPointsGeneration>;
using HeldSetPoint = HeldPoint<PointRecord, PointSetGeneration>;

}  // namespace data
