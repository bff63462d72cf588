// The calibration engine: from the loaded map's datum, projection and calibration points
// it derives the fit between image pixels and projected coordinates that the map pixel
// conversions evaluate. Fits by usable points: 2 per-axis linear (no rotation), 3 exact
// affine, 4+ first-order least squares, 7+ with PolyCal second-order least squares.
#pragma once

#include <string>

namespace mapmaking {

// The map's "PolyCal" option: allows the second-order fit.
extern bool MapPolyCal;
// The map's "AutoCalOnly" option (set by chart importers, read by the calibration panel).
extern bool MapAutoCalOnly;

inline constexpr const char* CalibrationErrorText =
    "Error #3 calculating Map Calibration, probable Map calibration error.";

// A calibration point's position is filled in: by latitude/longitude (degrees and minutes
// of both), or by the grid fields that the projection key's grid needs.
bool CalPointCompleteByLatLon(const std::string& latdeg, const std::string& latmin, const std::string& longdeg,
                              const std::string& longmin);
bool CalPointCompleteByGrid(const std::string& key, const std::string& zone, const std::string& easting,
                            const std::string& northing);

// Recomputes SourceDatumIndex, MapUtmCentralMeridian, CalibrationFitType and the chosen
// fit's coefficients from the inputs. A failure shows CalibrationErrorText, leaves the
// zeroed fit described in the .cpp and answers false (fewer than 2 usable points too).
bool CalculateMapCalibration();

}  // namespace mapmaking
