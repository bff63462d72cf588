// MGRS lettering over UTM and UPS: column letters by zone set, row letters by zone parity
// and lettering scheme, polar columns and rows by band; the inverse resolves the 2000 km
// row cycle with the latitude band.
#include "geodesy/mgrs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"

namespace geodesy {

namespace {

constexpr double Square = 100000.0;
constexpr const char* UtmColumns[3] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
constexpr char UtmRows[] = "ABCDEFGHJKLMNPQRSTUV";  // 20 letters, a 2000 km cycle
constexpr char UtmBands[] = "CDEFGHJKLMNPQRSTUVWX";
// Polar bands A, B (south, west/east), Y, Z (north, west/east).
constexpr char PolarBands[] = "ABYZ";
constexpr const char* PolarColumns[4] = {"JKLPQRSTUXYZ", "ABCFGHJKLPQR", "RSTUXYZ", "ABCFGHJ"};
constexpr const char* PolarRows[2] = {"ABCDEFGHJKLMNPQRSTUVWXYZ", "ABCDEFGHJKLMNP"};
constexpr int PolarEastColumn = 20;  // first 100 km column east of the pole
constexpr int PolarSouthFirst = 8, PolarNorthFirst = 13;

int IndexOf(const char* letters, char letter) {
    const char* found = std::strchr(letters, letter);
    return found && letter != '\0' ? static_cast<int>(found - letters) : -1;
}

// The older scheme (Clarke 1866, Clarke 1880, Bessel 1841) starts its rows 10 letters on.
bool OlderLettering(int datum) {
    const char* code = DatumEllipsoid(datum).Code;
    return !std::strcmp(code, "CC") || !std::strcmp(code, "CD") || !std::strcmp(code, "BR") ||
           !std::strcmp(code, "BN");
}

int RowOffset(int zone, int datum) { return (zone % 2 == 0 ? 5 : 0) + (OlderLettering(datum) ? 10 : 0); }

bool DecodePolar(char band, char column, char row, double easting, double northing, double& lat,
                 double& lon, int datum) {
    const int ib = IndexOf(PolarBands, band);
    if (ib < 0) return false;
    const bool north = ib >= 2, east = ib % 2 == 1;
    const int ic = IndexOf(PolarColumns[ib], column);
    const int ir = IndexOf(PolarRows[north ? 1 : 0], row);
    if (ic < 0 || ir < 0) return false;
    const int first = north ? PolarNorthFirst : PolarSouthFirst;
    const double x = (ic + (east ? PolarEastColumn : first)) * Square + easting;
    const double y = (ir + first) * Square + northing;
    UpsToLatLon(!north, lat, lon, x, y, datum);
    // Polar squares overlap the UTM belt by half a degree at most.
    return north ? lat >= 83.5 : lat <= -79.5;
}

bool DecodeUtm(int zone, char band, char column, char row, double easting, double northing,
               double& lat, double& lon, int datum) {
    if (zone < 1 || zone > 60) return false;  // before the zone picks its column letters
    const int ib = IndexOf(UtmBands, band);
    const int ic = IndexOf(UtmColumns[(zone - 1) % 3], column);
    const int ir = IndexOf(UtmRows, row);
    if (ib < 0 || ic < 0 || ir < 0) return false;
    const double bandSouth = -80.0 + 8.0 * ib;
    const double bandNorth = band == 'X' ? 84.0 : bandSouth + 8.0;
    const bool south = band < 'N';
    const double centralMeridian = 6.0 * zone - 183.0;
    // The row letter fixes the northing modulo 2000 km; the band picks the cycle.
    double x, yMiddle;
    LatLonToTm(x, yMiddle, datum, (bandSouth + bandNorth) / 2.0, centralMeridian, 0.0,
               centralMeridian, 0.9996);
    if (south) yMiddle += 10000000.0;
    const int rowIndex = ((ir - RowOffset(zone, datum)) % 20 + 20) % 20;
    const double rowNorthing = rowIndex * Square;
    const double cycles = std::nearbyint((yMiddle - rowNorthing - Square / 2) / (20 * Square));
    const double fullNorthing = rowNorthing + cycles * 20 * Square + northing;
    const double fullEasting = (ic + 1) * Square + easting;
    TmToLatLon(lat, lon, datum, fullEasting - 500000.0,
               south ? fullNorthing - 10000000.0 : fullNorthing, 0.0, centralMeridian, 0.9996);
    return lat >= bandSouth - 0.5 && lat <= bandNorth + 0.5;
}

// Splits "32UMU" / "ZAH" into its parts and decodes the position of (easting, northing).
bool DecodeZone(const std::string& zoneText, double easting, double northing, double& lat,
                double& lon, int datum) {
    const std::string text = core::UpperCaseText(core::TrimBlanks(zoneText));
    std::size_t digits = 0;
    while (digits < text.size() && digits < 2 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (text.size() != digits + 3) return false;
    const char band = text[digits], column = text[digits + 1], row = text[digits + 2];
    if (digits == 0) return DecodePolar(band, column, row, easting, northing, lat, lon, datum);
    return DecodeUtm(std::stoi(text.substr(0, digits)), band, column, row, easting, northing, lat,
                     lon, datum);
}

}  // namespace

bool LatLonToMgrs(std::string& zone, double& easting, double& northing, double lat, double lon,
                  int datum) {
    zone.clear();
    easting = northing = 0;
    if (!(lat >= -90.0 && lat <= 90.0) || !std::isfinite(lon)) return false;
    std::string utmZone;
    double e, n;
    LatLonToUtm(utmZone, e, n, lat, lon, datum);
    // MGRS references truncate to the metre.
    const double ef = std::floor(e), nf = std::floor(n);
    const int xh = static_cast<int>(ef / Square), yh = static_cast<int>(nf / Square);
    char text[8];
    if (utmZone[0] == ' ') {
        const bool north = lat > 0, east = xh >= PolarEastColumn;
        const int ib = (north ? 2 : 0) + (east ? 1 : 0);
        const int first = north ? PolarNorthFirst : PolarSouthFirst;
        const int ic = xh - (east ? PolarEastColumn : first), ir = yh - first;
        if (ic < 0 || ic >= static_cast<int>(std::strlen(PolarColumns[ib])) || ir < 0 ||
            ir >= static_cast<int>(std::strlen(PolarRows[north ? 1 : 0])))
            return false;
        std::snprintf(text, sizeof text, "%c%c%c", PolarBands[ib], PolarColumns[ib][ic],
                      PolarRows[north ? 1 : 0][ir]);
    } else {
        const int number = std::atoi(utmZone.c_str());
        if (xh < 1 || xh > 8) return false;
        std::snprintf(text, sizeof text, "%02d%c%c%c", number, utmZone.back(),
                      UtmColumns[(number - 1) % 3][xh - 1], UtmRows[(yh + RowOffset(number, datum)) % 20]);
    }
    zone = text;
    easting = ef - xh * Square;
    northing = nf - yh * Square;
    return true;
}

bool MgrsToLatLon(const std::string& zone, double& lat, double& lon, double easting,
                  double northing, int datum) {
    const double e = std::nearbyint(easting), n = std::nearbyint(northing);
    if (!(e >= 0 && e < Square && n >= 0 && n < Square) || !DecodeZone(zone, e, n, lat, lon, datum)) {
        lat = lon = 0;
        return false;
    }
    return true;
}

}  // namespace geodesy
