// DUZ tracks: six-figure grid references (EEENNN, 100 m) on "Australian Geodetic 1966" in UTM
// zones 52 to 54 south, given without zone and 100 km digits, resolved by trying every zone and
// prefix and keeping the candidates that lie on a named map.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace data {

struct DuzCandidate {
    int Zone;
    double Easting, Northing;  // metres
    double Lat, Lon;           // on Australian Geodetic 1966
};
// The 432 candidates of a reference in the order tried (zone 52..54, easting digit 0..8,
// northing prefix 56..71); none for a text that is not six digits.
std::vector<DuzCandidate> DuzCandidates(const std::string& reference);

// The datum of the references and their candidates.
int DuzDatum();

// Whether a candidate (on DuzDatum) lies inside the named map's border.
using MapContainsTest = std::function<bool(double lat, double lon)>;
// Adds to the track every candidate of the reference that lies on the map, converted to the
// working datum; answers how many.
int AddDuzTrackPoints(int track, const std::string& reference, const MapContainsTest& onMap);

}  // namespace data
