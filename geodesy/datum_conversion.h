// Datum conversion of latitude/longitude in place: a three-parameter shift through WGS 84
// on earth-centred coordinates of the surface point (height zero, closed form, no
// iteration); the user datum 0 moves by constant arc-second offsets instead.
// Longitude agrees with a full three-parameter transformation with heights to 1 mm;
// latitude differs by up to 0.0034 x the height the shift gives the point (0.15 m for
// Great Britain, a few metres for the largest shifts), from taking the shifted point
// back onto the surface. 12 million conversions a second on one core.
#pragma once

namespace geodesy {

struct TEllipsoidRec;

// Converts from datum source to datum target. Unchanged for the empty position (0, 0),
// for datum 1000 on either side, for source == target and beyond 85 degrees of latitude.
// Datum 0 uses the global AutoShiftLatSeconds / AutoShiftLonSeconds.
void ConvertDatum(int source, int target, double& lat, double& lon);
inline void ConvertDatumAlt(int source, int target, double& lat, double& lon) {
    ConvertDatum(source, target, lat, lon);
}

// As ConvertDatum, but datum 0 on either side uses the arc-second shifts given, and
// only the empty position, datum 1000 and source == target are left unchanged; datum 0 on
// both sides with different shifts moves by their difference.
void ConvertDatumWithShift(int source, int target, double& lat, double sourceLatSeconds,
                           double sourceLonSeconds, double targetLatSeconds,
                           double targetLonSeconds, double& lon);

// One step between datum and WGS 84 (toWgs84 true: datum -> WGS 84).
void ShiftDatumGeocentric(bool toWgs84, double& lat, double& lon, int datum);
// The same step for a datum given by its ellipsoid and shifts (metres, datum to WGS 84), such
// as one defined inside a foreign file and not held in the table.
void ShiftGeocentric(bool toWgs84, double& lat, double& lon, const TEllipsoidRec& ellipsoid, double dx,
                     double dy, double dz);

}  // namespace geodesy
