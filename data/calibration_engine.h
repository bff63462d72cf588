// The calibration engine: from the loaded map's datum, projection and calibration points
// it derives the fit between image pixels and projected coordinates that the map pixel
// conversions evaluate. Fits by usable points: 2 per-axis linear (no rotation), 3 exact
// affine, 4+ first-order least squares, 7+ with PolyCal second-order least squares.
#pragma once

#include <string>

#include "data/map_calibration.h"

namespace data {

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

// What the engine fits: the inputs of a map's calibration and where its results go. The
// loaded map's state, or a map a window keeps of its own (index map, regional map).
struct CalibrationSubject {
    const CalPointTable& points;
    const std::string& projectionName;
    int datum;    // of the points' positions and of the projection
    bool polyCal; // the second-order fit is allowed
    geodesy::MapProjectionParams& params;  // read; its UTM meridian is set
    CalibrationFit& fit;
};

// How the fits of the maps differ.
struct CalibrationRules {
    // "(UTM)" without a meridian from point 1 takes the zone of the first position met;
    // off: only point 1 at pixel (0, 0) with a zone fixes it (regional map).
    bool utmMeridianFromFirstPosition = true;
    // Two points of a lat/lon map from positive to negative longitude span the 180th
    // meridian eastwards.
    bool twoPointAcrossDateLine = false;
    // A failed fit leaves fit type '0', which converts nothing, instead of a zeroed fit
    // that places every pixel at the grid origin.
    bool failedFitPlacesNothing = false;
};

enum class CalibrationOutcome { Fitted, TooFewPoints, PointsFailed, FitFailed };

// Fits the subject by its usable points (see the top of this file): sets the UTM meridian,
// the fit type and the chosen fit's coefficients. A failure shows CalibrationErrorText.
CalibrationOutcome FitCalibration(const CalibrationSubject& map, const CalibrationRules& rules);

// Recomputes SourceDatumIndex, MapUtmCentralMeridian, CalibrationFitType and the chosen
// fit's coefficients from the inputs. A failure shows CalibrationErrorText, leaves the
// zeroed fit described in the .cpp and answers false (fewer than 2 usable points too).
bool CalculateMapCalibration();

}  // namespace data
