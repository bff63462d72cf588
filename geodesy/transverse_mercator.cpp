// Transverse Mercator series (Snyder 8-9 to 8-25), UTM zoning and UPS (Snyder 21-33 to 21-39).
#include "geodesy/transverse_mercator.h"
#include "core/keyword_translation.h"

#include <cmath>
#include <cstdio>

#include "geodesy/datums.h"

namespace geodesy {

namespace {

// Converts between latitude and longitude on a datum's ellipsoid and plane metres, by transverse
// Mercator, UTM or polar stereographic formulas. The UTM functions first reduce the longitude,
// then hand positions outside 80 S to 84 N to the UPS code; the rest get a zone, whose central
// meridian feeds the general series, and false origins are added last. The inverse takes the
// opposite path: a zone text with a number goes to the series, one without goes to UPS. Nothing is
// kept between calls, and angles are degrees at the interface except in MeridianArc, which takes
// radians.
constexpr double Pi = 3.141592653589793;
constexpr double TransverseMercatorDegToRad = 0.017453292519943295;
constexpr double TransverseMercatorRadToDeg = 180.0 / Pi;
constexpr double UtmScale = 0.9996;
// Added to x so that eastings west of the central meridian stay positive.
constexpr double UtmFalseEasting = 500000.0;
// Added to the negative y of southern latitudes so that their northings are positive.
constexpr double UtmSouthFalseNorthing = 10000000.0;
constexpr double UpsScale = 0.994;
constexpr double UpsFalseOrigin = 2000000.0;

// Longitude into [-180, 180).
double NormalizedLongitude(double lon) {
    // A longitude already in range is returned bit for bit, without rounding from the fmod below.
    if (lon >= -180.0 && lon < 180.0) return lon;
    double r = std::fmod(lon + 180.0, 360.0);
    // fmod keeps the sign of its first operand: -190 gives -10, which becomes 350 and so 170. 180
    // gives 0 and so -180.
    if (r < 0) r += 360.0;
    return r - 180.0;
}

void SetZoneText(std::string& zone, int number, char letter) {
    // Room enough, since the callers pass at most four digits: number, letter and terminator take
    // six characters.
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d%c", number, letter);
    zone.assign(text, static_cast<std::size_t>(n));
}

// Beyond the UTM belt: polar zone letter and UPS coordinates. False inside the belt.
bool PolarZone(std::string& zone, double& easting, double& northing, double lat, double lon,
               int datum) {
    // Both limits belong to UTM: exactly 84 and exactly -80 stay in the belt.
    if (lat >= -80.0 && lat <= 84.0) return false;
    // Longitude 0 counts as east, so it gets Z in the north and B in the south. The sign test
    // needs a longitude already normalized.
    const char letter = lat > 84.0 ? (lon >= 0 ? 'Z' : 'Y') : (lon >= 0 ? 'B' : 'A');
    // Two blanks stand where the zone number would be. UtmToLatLon then finds no digits and takes
    // its UPS branch, with the letter giving the pole.
    zone.assign("  ");
    zone.push_back(letter);
    LatLonToUps(easting, northing, lat, lon, datum);
    return true;
}

void UtmFromCentralMeridian(double& easting, double& northing, double lat, double lon,
                            double centralMeridian, int datum) {
    double x, y;
    // The longitude difference is reduced so that a zone next to the antimeridian works.
    const double offset = NormalizedLongitude(lon - centralMeridian);
    // For zone 1, with meridian -177, a longitude of 179 differs by 356 and is reduced to -4. The
    // series gets -181, a small difference it can handle, instead of a point almost a full turn
    // away.
    LatLonToTm(x, y, datum, lat, centralMeridian + offset, 0.0, centralMeridian, UtmScale);
    easting = x + UtmFalseEasting;
    // The equator itself counts as north, with northing 0.
    northing = lat < 0 ? y + UtmSouthFalseNorthing : y;
}

// (1+e)^(1+e) (1-e)^(1-e) under a square root: the UPS scale constant.
double UpsConstant(double e) {
    return std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
}

}  // namespace

// A series in e2 up to its third power. It is odd in phi, so southern latitudes give negative
// distances.
double MeridianArc(double e2, double a, double phi) {
    const double e4 = e2 * e2, e6 = e4 * e2;
    return a * ((1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0) * phi -
                (3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0) * std::sin(2.0 * phi) +
                (15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0) * std::sin(4.0 * phi) -
                (35.0 * e6 / 3072.0) * std::sin(6.0 * phi));
}

// The longitude difference is used as it comes, so the caller must reduce it across the
// antimeridian first. The result is a power series in that difference and loses accuracy as it
// grows.
void LatLonToTm(double& x, double& y, int datum, double lat, double lon, double originLat,
                double centralMeridian, double scaleFactor) {
    double a, e2;
    GetDatumEllipsoidAE(datum, a, e2);
    const double ep2 = e2 / (1.0 - e2);
    const double phi = lat * TransverseMercatorDegToRad;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double tanPhi = sinPhi / cosPhi;
    const double n = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    const double t = tanPhi * tanPhi;
    const double c = ep2 * cosPhi * cosPhi;
    // The longitude difference in radians, shortened by the cosine of the latitude; it is the
    // variable of both series. On the central meridian it is 0, which leaves x = 0 and y as the
    // scaled arc alone.
    const double aa = cosPhi * (lon - centralMeridian) * TransverseMercatorDegToRad;
    const double a2 = aa * aa, a3 = a2 * aa, a4 = a3 * aa, a5 = a4 * aa, a6 = a5 * aa;
    const double m = MeridianArc(e2, a, phi);
    // An origin on the equator has no arc to subtract, so the series is skipped.
    const double m0 = originLat == 0.0 ? 0.0 : MeridianArc(e2, a, originLat * TransverseMercatorDegToRad);
    x = scaleFactor * n *
        (aa + (1.0 - t + c) * a3 / 6.0 + (5.0 - 18.0 * t + t * t + 72.0 * c - 58.0 * ep2) * a5 / 120.0);
    y = scaleFactor *
        (m - m0 + n * tanPhi *
                      (a2 / 2.0 + (5.0 - t + 9.0 * c + 4.0 * c * c) * a4 / 24.0 +
                       (61.0 - 58.0 * t + t * t + 600.0 * c - 330.0 * ep2) * a6 / 720.0));
}

// Inverts LatLonToTm by way of the footpoint latitude, the latitude on the central meridian that
// has the same y, and then corrects for the distance x. False easting and northing must already be
// removed.
void TmToLatLon(double& lat, double& lon, int datum, double x, double y, double originLat,
                double centralMeridian, double scaleFactor) {
    double a, e2;
    GetDatumEllipsoidAE(datum, a, e2);
    const double ep2 = e2 / (1.0 - e2);
    const double e4 = e2 * e2, e6 = e4 * e2;
    const double m0 = originLat == 0.0 ? 0.0 : MeridianArc(e2, a, originLat * TransverseMercatorDegToRad);
    // Dividing by the scale factor and adding the origin's arc gives the true meridian distance
    // from the equator.
    const double m = m0 + y / scaleFactor;
    const double mu = m / (a * (1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0));
    const double s = std::sqrt(1.0 - e2);
    const double e1 = (1.0 - s) / (1.0 + s);
    const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    // The footpoint latitude comes from a direct series in e1, so no iteration is needed.
    const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0) * std::sin(2.0 * mu) +
                        (21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0) * std::sin(4.0 * mu) +
                        (151.0 * e1_3 / 96.0) * std::sin(6.0 * mu) +
                        (1097.0 * e1_4 / 512.0) * std::sin(8.0 * mu);
    const double sin1 = std::sin(phi1), cos1 = std::cos(phi1);
    const double tan1 = sin1 / cos1;
    const double c1 = ep2 * cos1 * cos1;
    const double t1 = tan1 * tan1;
    const double w = 1.0 - e2 * sin1 * sin1;
    const double n1 = a / std::sqrt(w);
    const double r1 = a * (1.0 - e2) / (w * std::sqrt(w));
    // The distance from the meridian as a fraction of the local radius; the corrections are powers
    // of it, and at 0 the footpoint latitude is the answer.
    const double d = x / (n1 * scaleFactor);
    const double d2 = d * d, d3 = d2 * d, d4 = d3 * d, d5 = d4 * d, d6 = d5 * d;
    const double phi =
        phi1 - (n1 * tan1 / r1) *
                   (d2 / 2.0 - (5.0 + 3.0 * t1 + 10.0 * c1 - 4.0 * c1 * c1 - 9.0 * ep2) * d4 / 24.0 +
                    (61.0 + 90.0 * t1 + 298.0 * c1 + 45.0 * t1 * t1 - 252.0 * ep2 - 3.0 * c1 * c1) *
                        d6 / 720.0);
    const double lambda =
        (d - (1.0 + 2.0 * t1 + c1) * d3 / 6.0 +
         (5.0 - 2.0 * c1 + 28.0 * t1 - 3.0 * c1 * c1 + 8.0 * ep2 + 24.0 * t1 * t1) * d5 / 120.0) /
        cos1;
    lat = phi * TransverseMercatorRadToDeg;
    // The sum is not wrapped: 4 degrees east of meridian 177 comes out as 181.
    lon = centralMeridian + lambda * TransverseMercatorRadToDeg;
}

// Eight-degree bands counted from 80 S. Latitude 48 gives index 16, raw letter S, which the two
// skips turn into T and then U. The latitude must lie within the UTM belt.
char UtmBandLetter(double lat) {
    if (lat > 72.0) return 'X';
    char letter = static_cast<char>('C' + static_cast<int>((lat + 80.0) / 8.0));
    // This skip has to come first: at latitude 8 the raw N becomes O here, and the next test moves
    // it on to P.
    if (letter > 'H') ++letter;  // no I
    if (letter > 'N') ++letter;  // no O
    return letter;
}

void LatLonToUtm(std::string& zone, double& easting, double& northing, double lat, double lon,
                 int datum) {
    // Done before the polar test and the zone choice, since both read the sign and size of the
    // longitude.
    lon = NormalizedLongitude(lon);
    if (PolarZone(zone, easting, northing, lat, lon, datum)) return;
    double centralMeridian;
    if (lat > 72.0 && lon >= 0.0 && lon < 42.0) {
        // Svalbard: four double-width zones.
        const int number = lon < 9.0 ? 31 : lon < 21.0 ? 33 : lon < 33.0 ? 35 : 37;
        // Zone 33 gives 15 degrees, the middle of its span from 9 to 21.
        centralMeridian = 6.0 * number - 183.0;
        SetZoneText(zone, number, 'X');
    } else {
        // floor, not truncation, so that western longitudes work: -0.5 gives meridian -3 and zone
        // 30.
        centralMeridian = std::floor(lon / 6.0) * 6.0 + 3.0;
        int number = static_cast<int>((centralMeridian + 183.0) / 6.0);
        const char band = UtmBandLetter(lat);
        if (number == 31 && band == 'V' && lon >= 3.0) {  // south-west Norway
            number = 32;
            // The meridian has to move with the number: at 60 N, 5 E the zone is 32V and the
            // easting is measured from 9 E, not 3 E.
            centralMeridian = 9.0;
        }
        SetZoneText(zone, number, band);
    }
    UtmFromCentralMeridian(easting, northing, lat, lon, centralMeridian, datum);
}

void LatLonToUtmInZone(const std::string& zoneIn, std::string& zone, double& easting, double lat,
                       double lon, double& northing, int datum) {
    lon = NormalizedLongitude(lon);
    // Polar positions ignore the requested zone.
    if (PolarZone(zone, easting, northing, lat, lon, datum)) return;
    int number = 0;
    for (char ch : zoneIn) {
        // Digits after the first capital are not part of the zone number.
        if (ch >= 'A' && ch <= 'Z') break;
        // The bound ends the number at four digits, which keeps it from overflowing and fits the
        // buffer in SetZoneText.
        if (ch >= '0' && ch <= '9' && number < 1000) number = number * 10 + (ch - '0');
    }
    const double centralMeridian =
        number != 0 ? 6.0 * number - 183.0 : std::floor(lon / 6.0) * 6.0 + 3.0;
    // The number is worked back from the meridian, so the requested and the natural zone share one
    // formula. The band letter comes from the latitude, not from zoneIn.
    SetZoneText(zone, static_cast<int>((centralMeridian + 183.0) / 6.0), UtmBandLetter(lat));
    UtmFromCentralMeridian(easting, northing, lat, lon, centralMeridian, datum);
}

void UtmToLatLon(const std::string& zone, const std::string& hemisphere, double& lat,
                 double easting, double northing, double& lon, int datum) {
    char letter = ' ';
    int number = 0, digits = 0;
    for (char ch : zone) {
        if (ch >= 'A' && ch <= 'Z') {
            letter = ch;
            break;
        }
        // At most five digits are taken, so the number cannot overflow an int; other characters
        // are skipped.
        if (ch >= '0' && ch <= '9' && digits < 5) {
            number = number * 10 + (ch - '0');
            ++digits;
        }
    }
    // Bands up to M lie south of the equator. Without a capital letter the position counts as
    // northern unless the hemisphere says otherwise.
    bool south = letter >= 'A' && letter <= 'M';
    // A fixed letter: a caller with a box's letter reads it first (core::NSKeyword).
    const std::string keyword = core::StoredNSKeyword(hemisphere);
    if (keyword == "N") south = false;
    if (keyword == "S") south = true;
    if (number != 0) {
        // The southern case is solved as its mirror image: northing 9,000,000 becomes 1,000,000 m
        // from the equator, and the latitude found is negated afterwards.
        const double y = south ? UtmSouthFalseNorthing - northing : northing;
        TmToLatLon(lat, lon, datum, easting - UtmFalseEasting, y, 0.0, 6.0 * number - 183.0,
                   UtmScale);
        if (south) lat = -lat;
    } else {
        // No number means UPS, where the hemisphere alone picks the pole.
        UpsToLatLon(south, lat, lon, easting, northing, datum);
    }
    // Whole 1e-5 degrees; nearbyint rounds halves to the even neighbour.
    lat = std::nearbyint(lat * 100000.0) * 0.00001;
    lon = std::nearbyint(lon * 100000.0) * 0.00001;
}

void LatLonToUps(double& easting, double& northing, double lat, double lon, int datum) {
    double a, e2;
    GetDatumEllipsoidAE(datum, a, e2);
    // Both poles share the formulas through the absolute latitude; the hemisphere matters again in
    // the sign of the northing.
    const double phi = std::fabs(lat) * TransverseMercatorDegToRad;
    const double lambda = lon * TransverseMercatorDegToRad;
    const double e = std::sqrt(e2);
    const double esin = e * std::sin(phi);
    // Falls to 0 at the pole, so the pole lands on the false origin, 2,000,000 in both
    // coordinates.
    const double t = std::tan(Pi / 4.0 - phi / 2.0) / std::pow((1.0 - esin) / (1.0 + esin), e / 2.0);
    const double rho = 2.0 * a * UpsScale * t / UpsConstant(e);
    easting = UpsFalseOrigin + rho * std::sin(lambda);
    // Seen from the north pole, longitude 0 runs towards smaller northings; from the south pole,
    // towards larger ones.
    northing = lat > 0 ? UpsFalseOrigin - rho * std::cos(lambda)
                       : UpsFalseOrigin + rho * std::cos(lambda);
}

void UpsToLatLon(bool south, double& lat, double& lon, double easting, double northing,
                 int datum) {
    double a, e2;
    GetDatumEllipsoidAE(datum, a, e2);
    const double x = easting - UpsFalseOrigin, y = northing - UpsFalseOrigin;
    const double rho = std::sqrt(x * x + y * y);
    const double e = std::sqrt(e2);
    const double t = rho * UpsConstant(e) / (2.0 * a * UpsScale);
    // The first guess ignores the eccentricity, and the loop below refines it.
    double phi = Pi / 2.0 - 2.0 * std::atan(t);
    for (int i = 0; i < 20; ++i) {
        const double esin = e * std::sin(phi);
        const double next = Pi / 2.0 - 2.0 * std::atan(t * std::pow((1.0 - esin) / (1.0 + esin), e / 2.0));
        // Stops once the relative change is at most 1e-8, or after 20 rounds. At the pole t is 0
        // and the first round already repeats its value.
        const bool done = std::fabs((next - phi) / next) <= 1e-8;
        phi = next;
        if (done) break;
    }
    lat = south ? -phi * TransverseMercatorRadToDeg : phi * TransverseMercatorRadToDeg;
    // At the pole itself longitude has no meaning, so 0 is given.
    if (x == 0.0 && y == 0.0)
        lon = 0.0;
    else
        lon = (south ? std::atan2(x, y) : std::atan2(x, -y)) * TransverseMercatorRadToDeg;
}

}  // namespace geodesy
