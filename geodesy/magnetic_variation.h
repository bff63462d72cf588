// Magnetic declination from the World Magnetic Model by spherical-harmonic synthesis
// (degree 12, geodetic position on WGS 84). Agrees with the published WMM test values
// to 0.01 degree of declination. Each model covers five years from its epoch; the
// newest is extrapolated with its secular variation for five years more.
#pragma once

namespace geodesy {

inline constexpr double kNoMagneticVariation = 777.0;  // position or date out of range

// Field at a point: north, east and down components, horizontal and total intensity
// in nT; inclination and declination in degrees (east and down positive).
struct MagneticField {
    double x = 0, y = 0, z = 0, h = 0, f = 0;
    double inclination = 0, declination = 0;
};

// The field for a decimal year and a height above the ellipsoid (km); false when no
// model covers the date. No latitude limit is applied here.
bool ComputeMagneticField(double decimalYear, double altitudeKm, double lat, double lon, MagneticField& field);

// Decimal year of a calendar date, counting days from 1 January.
double DecimalYearOf(int day, int month, int year);

// Declination in degrees at sea level for the date; 777 beyond 80 degrees of latitude,
// outside -180..180 of longitude, or for a date no model covers.
double ComputeDeclination(int day, int month, int year, double lat, double lon);

// The same for today's local date; 777 also when the computation fails.
double GetMagneticVariation(double lat, double lon);

}  // namespace geodesy
