// The track store's revision: raised whenever user track points are linked, unlinked, freed
// or swapped between slots, or their cached pixels are forgotten. What a painter keeps from
// one paint to the next holds only while the revision stays the same.
#pragma once

#include <cstdint>

namespace data {

struct TTrackPointRec;

std::uint64_t TrackPointsRevision();
// A point's cached map pixel forgotten after its position changed (the way to do it, so
// the revision follows).
void ForgetTrackPointPixel(TTrackPointRec& point);

}  // namespace data
