// The merge rules of received waypoints and events.
#include "gps/received_merge.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"

#include <algorithm>
#include <cmath>

namespace gps {

namespace {

// One thousandth of a degree of latitude is about 111 m; in longitude the same step covers less
// ground towards the poles.
constexpr double kSamePlace = 0.001;  // degrees, in latitude and in longitude

template <class Rec>
bool SamePlace(const Rec& r, double lat, double lon)
{
    // Both differences must be under the limit: latitudes 50.0004 and 50.0010 can match, 50.0000
    // and 50.0020 cannot.
    return std::fabs(r.Lat - lat) < kSamePlace && std::fabs(r.Lon - lon) < kSamePlace;
}

// The finders' answer passes through here, so a negative slot becomes Full and never reaches a
// caller as an index.
MergeTarget FreeSlot(int slot)
{
    return slot < 0 ? MergeTarget{MergeTarget::Full, 0} : MergeTarget{MergeTarget::Store, slot};
}

}  // namespace

// Only chooses the slot and writes nothing; the caller stores the waypoint.
MergeTarget WaypointMergeTarget(const std::string& mode, int ownSlot, double lat, double lon, const std::string& name)
{
    if (mode == "number") {
        // Tested before the table is indexed. Slot 0 is refused, as the receiver's number 0 comes
        // in as slot 1.
        if (ownSlot < 1 || ownSlot > data::WaypointSlots) return {MergeTarget::Outside, 0};
        if (data::IsUsedSlot(data::WaypointTable[static_cast<std::size_t>(ownSlot)]))
            return {MergeTarget::Duplicate, 0};
        return {MergeTarget::Store, ownSlot};
    }
    // The clamp keeps the loop inside the table whatever the setting holds; a capacity of 0 finds
    // no duplicates.
    const int limit = std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots);
    for (int k = 1; k <= limit; ++k) {
        const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
        if (!data::IsUsedSlot(w)) continue;
        // Any mode other than "position" lands on the name comparison, which is exact, including
        // upper and lower case.
        if (mode == "position" ? SamePlace(w, lat, lon) : w.Name == name) return {MergeTarget::Duplicate, 0};
    }
    return FreeSlot(data::FindFreeWaypointSlot());
}

MergeTarget EventMergeTarget(const std::string& mode, int ownSlot, double lat, double lon)
{
    if (mode == "number") {
        if (ownSlot < 1 || ownSlot > data::EventSlots) return {MergeTarget::Outside, 0};
        if (data::IsUsedSlot(data::EventTable[static_cast<std::size_t>(ownSlot)])) return {MergeTarget::Duplicate, 0};
        return {MergeTarget::Store, ownSlot};
    }
    // There is no name to compare here, so every mode but "number" goes by position.
    const int limit = std::clamp(core::TheSettings().EventCapacity, 0, data::EventSlots);
    for (int k = 1; k <= limit; ++k) {
        const data::TEventRec& e = data::EventTable[static_cast<std::size_t>(k)];
        if (data::IsUsedSlot(e) && SamePlace(e, lat, lon)) return {MergeTarget::Duplicate, 0};
    }
    return FreeSlot(data::FindFreeEventSlot());
}

}  // namespace gps
