// Where a waypoint or event received in a merge goes: the merge rules shared by the
// receiver makes (by position within 0.001 degrees, by name, by the receiver's own
// number), with the first free slot of the table for the first two.
#pragma once

#include <string>

namespace gps {

struct MergeTarget {
    enum Kind { Store, Duplicate, Outside, Full } kind = Store;
    int slot = 0;  // for Store
};

// mode "position", "name" or "number"; ownSlot the receiver's number + 1. Outside: by
// number beyond the table.
MergeTarget WaypointMergeTarget(const std::string& mode, int ownSlot, double lat, double lon, const std::string& name);
MergeTarget EventMergeTarget(const std::string& mode, int ownSlot, double lat, double lon);

}  // namespace gps
