// Storage of the loaded map's calibration state and its small reset helpers.
#include "mapmaking/calibration_state.h"

#include <algorithm>

namespace mapmaking {

// Defines the program-wide calibration of the loaded map: the points and projection parameters as
// entered, and the fit coefficients worked out from them. Two reset helpers return the points and
// the projection parameters to their unset values. Neither touches the datum and projection names,
// the fit type, the coefficients or the magnetic variation, so code that drops a whole calibration
// has to reset those as well.
std::array<TCalPoint, MaxCalPoints + 1> CalPoints;

std::string MapDatumName = "WGS 84";
std::string MapProjectionName = "Latitude/Longitude";

double ProjOriginLat = ProjParamUnset;
double ProjCentralMeridian = ProjParamUnset;
double ProjScaleFactor = ProjParamUnset;
double ProjFalseEasting = ProjParamUnset;
double ProjFalseNorthing = ProjParamUnset;
double ProjStdParallel1 = ProjParamUnset;
double ProjStdParallel2 = ProjParamUnset;
double ProjHeight = ProjParamUnset;
std::int32_t ProjSatellite = 777;
std::int32_t ProjPath = 777;

double MapUtmCentralMeridian = UtmCentralMeridianUnset;

char CalibrationFitType = '0';

double CalTopNorthing = 0;
double CalLeftEasting = 0;
double CalNorthingPerPixel = 0;
double CalEastingPerPixel = 0;

std::array<double, 6> CalAffineForward{};
std::array<double, 6> CalAffineInverse{};

TCalPolynomial CalPolyForwardX;
TCalPolynomial CalPolyForwardY;
TCalPolynomial CalPolyReverseE;
TCalPolynomial CalPolyReverseN;

TMagVariationText MapMagVariationText;

void ClearCalibrationPoints(int count) {
  // A count of 50 becomes 30 and a negative one clears nothing, so the loop stays inside the
  // table.
  count = std::clamp(count, 0, MaxCalPoints);
  for (int i = 1; i <= count; ++i) CalPoints[i] = TCalPoint{};
}

void ResetProjectionParams() {
  ProjOriginLat = ProjCentralMeridian = ProjScaleFactor = ProjParamUnset;
  ProjFalseEasting = ProjFalseNorthing = ProjParamUnset;
  ProjStdParallel1 = ProjStdParallel2 = ProjHeight = ProjParamUnset;
  ProjSatellite = ProjPath = 777;
  MapUtmCentralMeridian = UtmCentralMeridianUnset;
}

}  // namespace mapmaking
