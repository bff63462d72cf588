// The map-book reference finder: a six-digit reference (three easting and three northing
// digits) stands for UTM positions in the southern zones 52 to 54 on the Australian
// Geodetic 1966 datum; the first of them that lies on a chosen map is the position.
#pragma once

#include "data/duz_track.h"

#include <functional>
#include <string>

namespace mapmaking {

// The first candidate of the reference (data::DuzCandidates, in their order) for which
// `accept` (the map holds it and is, or could be made, the loaded map) answers true; false
// when none does.
bool FindQmbPosition(const std::string& reference, const std::function<bool(const data::DuzCandidate&)>& accept,
                     data::DuzCandidate& found);

}  // namespace mapmaking
