// Calibration state of the loaded map: the calibration points, datum, projection
// and its parameters as entered, and the fit the calibration engine derives from them.
// One map is loaded at a time, so this is program-wide state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mapmaking {

// Coefficient block of one axis of a polynomial calibration fit, c0..c5.
// First order uses c0..c2, bilinear c0..c3, second order c0..c5.
struct TCalPolynomial {
  std::array<double, 6> c{};
};

// One calibration point, kept as the texts typed or read (at most 15 characters each).
struct TCalPoint {
  std::string x, y;                  // image pixel of the full-size image
  std::string longdeg, longmin;
  std::string latdeg, latmin;
  std::string latns, longew;         // hemisphere letters
  std::string zone, easting, northing;
  std::string utmns;                 // grid hemisphere letter for the UTM inverse
  bool include = true;               // takes part in the calibration
};

inline constexpr int MaxCalPoints = 30;
inline constexpr int CalPointTextLength = 15;
inline constexpr int MapDatumNameLength = 80;
inline constexpr double ProjParamUnset = 777.0;
inline constexpr double UtmCentralMeridianUnset = 7777.0;

// Entries 1..MaxCalPoints; entry 0 is not used so that point numbers index directly.
extern std::array<TCalPoint, MaxCalPoints + 1> CalPoints;

extern std::string MapDatumName;
extern std::string MapProjectionName;

// Projection parameters; ProjParamUnset (777) in any of them means "not set".
extern double ProjOriginLat;
extern double ProjCentralMeridian;
extern double ProjScaleFactor;
extern double ProjFalseEasting;
extern double ProjFalseNorthing;
extern double ProjStdParallel1;
extern double ProjStdParallel2;
extern double ProjHeight;
extern std::int32_t ProjSatellite;
extern std::int32_t ProjPath;

// Central meridian the "(UTM)" projection uses for this map; 7777 = not fixed.
extern double MapUtmCentralMeridian;

// '0' none, '2' per-axis linear, '3' affine, '5' first-order least squares both
// ways, '6' second-order least squares both ways.
extern char CalibrationFitType;

// Fit '2': pixel (x, y) lies at E = CalLeftEasting + x * CalEastingPerPixel,
// N = CalTopNorthing + y * CalNorthingPerPixel.
extern double CalTopNorthing;
extern double CalLeftEasting;
extern double CalNorthingPerPixel;
extern double CalEastingPerPixel;

// Fit '3': x = a0*E + a1*N + a2, y = a3*E + a4*N + a5 (forward);
// E = b0*x + b1*y + b2, N = b3*x + b4*y + b5 (inverse).
extern std::array<double, 6> CalAffineForward;
extern std::array<double, 6> CalAffineInverse;

// Fits '5' and '6': pixel from (E, N) and (E, N) from pixel.
extern TCalPolynomial CalPolyForwardX;
extern TCalPolynomial CalPolyForwardY;
extern TCalPolynomial CalPolyReverseE;
extern TCalPolynomial CalPolyReverseN;

// Magnetic variation entered by hand for the map (at most 10 characters each);
// both number texts blank = none entered.
struct TMagVariationText {
  std::string degrees, minutes;
  std::string hemisphere;  // the language's "W" or "E"
};
extern TMagVariationText MapMagVariationText;

// Empties the texts of points 1..count and marks them included again.
void ClearCalibrationPoints(int count);

// Puts every projection parameter back to "not set" and the UTM meridian to "not fixed".
void ResetProjectionParams();

}  // namespace mapmaking
