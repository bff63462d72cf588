// Calibration state of the loaded map: the calibration points, datum, projection
// and its parameters as entered, and the fit the calibration engine derives from them.
// One map is loaded at a time, so this is program-wide state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "geodesy/longitude_window.h"
#include "geodesy/map_projection.h"

namespace data {

// Coefficient block of one axis of a polynomial calibration fit, c0..c5.
// First order uses c0..c2, bilinear c0..c3, second order c0..c5.
struct TCalPolynomial {
    std::array<double, 6> c{};
};

// One calibration point, kept as the texts typed or read (at most 15 characters each).
struct TCalPoint {
    std::string x, y;  // image pixel of the full-size image
    std::string longdeg, longmin;
    std::string latdeg, latmin;
    std::string latns, longew;  // hemisphere letters
    std::string zone, easting, northing;
    std::string utmns;    // grid hemisphere letter for the UTM inverse
    bool include = true;  // takes part in the calibration
};

inline constexpr int MaxCalPoints = 30;
inline constexpr int CalPointTextLength = 15;
// Whether a number text the program writes fits a point's field: one that does not is
// refused, never cut, for cut it reads as another number ("8.3E-000005" as 8.3).
inline bool FitsCalPointText(const std::string& text)
{
    return text.size() <= static_cast<std::size_t>(CalPointTextLength);
}
inline constexpr int MapDatumNameLength = 80;

// Magnetic variation entered by hand for the map (at most 10 characters each);
// both number texts blank = none entered.
struct TMagVariationText {
    std::string degrees, minutes;
    std::string hemisphere;  // the language's "W" or "E"
};

// Calibration points 1..MaxCalPoints; entry 0 is not used so that point numbers index directly.
using CalPointTable = std::array<TCalPoint, MaxCalPoints + 1>;

// The fit the calibration engine derives from a map's calibration points, and that the
// pixel conversions evaluate.
struct CalibrationFit {
    // '0' none, '2' per-axis linear, '3' affine, '5' first-order least squares both
    // ways, '6' second-order least squares both ways.
    char CalibrationFitType = '0';
    // Fit '2': pixel (x, y) lies at E = CalLeftEasting + x * CalEastingPerPixel,
    // N = CalTopNorthing + y * CalNorthingPerPixel.
    double CalTopNorthing = 0;
    double CalLeftEasting = 0;
    double CalNorthingPerPixel = 0;
    double CalEastingPerPixel = 0;
    // Fit '3': x = a0*E + a1*N + a2, y = a3*E + a4*N + a5 (forward);
    // E = b0*x + b1*y + b2, N = b3*x + b4*y + b5 (inverse).
    std::array<double, 6> CalAffineForward{};
    std::array<double, 6> CalAffineInverse{};
    // Fits '5' and '6': pixel from (E, N) and (E, N) from pixel.
    TCalPolynomial CalPolyForwardX;
    TCalPolynomial CalPolyForwardY;
    TCalPolynomial CalPolyReverseE;
    TCalPolynomial CalPolyReverseN;
    // The longitudes the fit was made on; a position is brought into them before it is
    // projected.
    geodesy::LongitudeWindow LongitudeBand{};
};

// The calibration of the one loaded map, beside its projection parameters
// (geodesy::MapProjection).
struct MapCalibration {
    CalPointTable CalPoints{};
    std::string MapDatumName = "WGS 84";
    std::string MapProjectionName = "Latitude/Longitude";
    CalibrationFit Fit;
    TMagVariationText MapMagVariationText;
};

namespace detail {
extern MapCalibration mapCalibration;
}

inline MapCalibration& Calibration() { return detail::mapCalibration; }

// The calibration and the projection parameters of no map.
void ResetState();

// The variation entered by hand with the map (east positive), or 777 when none.
double ManualMagneticVariation();

// Copies the loaded map's first five projection parameters into the user grid.
void CopyMapUserGrid();

// Empties the texts of points 1..count and marks them included again.
void ClearCalibrationPoints(int count);

// Puts every projection parameter back to "not set" and the UTM meridian to "not fixed".
void ResetProjectionParams();

}  // namespace data
