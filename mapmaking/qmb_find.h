// The map-book reference finder: a six-digit reference (three easting and three northing
// digits) stands for UTM positions in the southern zones 52 to 54 on the Australian
// Geodetic 1966 datum; the first of them that lies on a chosen map is the position.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mapmaking {

struct QmbCandidate {
    int zone = 0;
    double easting = 0, northing = 0;  // metres
    double lat = 0, lon = 0;           // degrees on "Australian Geodetic 1966"
};
// In search order: zones 52, 53, 54, then the hundred-kilometre easting digit 0..8, then
// the northing prefix 56..71 (432 in all). Empty unless the text, cut to 20 characters, is
// six digits.
std::vector<QmbCandidate> QmbCandidates(const std::string& reference);

// The first candidate for which `accept` (the map holds it and is, or could be made, the
// loaded map) answers true; false when none does.
bool FindQmbPosition(const std::string& reference, const std::function<bool(const QmbCandidate&)>& accept,
                     QmbCandidate& found);

}  // namespace mapmaking
