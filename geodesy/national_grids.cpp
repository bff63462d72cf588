// National, regional and user grids on the transverse Mercator of this module, the Lambert
// conformal conic of the projection binding, and PROJ's Swiss oblique Mercator and New
// Zealand Map Grid.
#include "geodesy/national_grids.h"
#include "core/unknown_values.h"

#include <proj.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/string_helpers.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/projection_binding.h"
#include "geodesy/transverse_mercator.h"
#include "platform/state_reset.h"

namespace geodesy {

// The French routines use this index twice: as the target of the datum shift and as the source of
// the ellipsoid for the Lambert projection. A wrong value therefore moves both.
int NtfFranceDatumIndex = 82;
// The reset puts back the literal, not an index looked up by name, so this 82 and the initializer
// above have to change together.
const platform::StateReset nationalGridsReset{"geodesy/national_grids", [] { NtfFranceDatumIndex = 82; }};

namespace {

// Needed for the PROJ calls, which work in radians here; the transverse Mercator and Lambert
// routines are handed degrees as they come.
constexpr double NationalGridsDegToRad = 0.017453292519943295;
constexpr double NationalGridsRadToDeg = 57.29577951308232;

// Angles in degrees, offsets in metres. The grids are filled by position, here and in the braces
// further down, and all members are doubles: a changed member order would still compile and give
// wrong coordinates.
struct TmGrid {
    double originLat, centralMeridian, scaleFactor, falseEasting, falseNorthing;
};
// Has no scale factor, since the two standard parallels fix the scale. The member order is not the
// one the projection binding is given; LccForward and LccInverse rearrange it.
struct LccGrid {
    double originLat, centralMeridian, stdParallel1, stdParallel2, falseEasting, falseNorthing;
};

constexpr TmGrid British{49.0, -2.0, 0.9996012717, 400000.0, -100000.0};
constexpr TmGrid Irish{53.5, -8.0, 1.000035, 200000.0, 250000.0};
// The meridian is 15 degrees 48 minutes 29.8 seconds east, in decimal degrees.
constexpr TmGrid Swedish{0.0, 15.80827778, 1.0, 1500000.0, 0.0};
constexpr TmGrid Italy1{0.0, 9.0, 0.9996, 1500000.0, 0.0};
// The offset differs from zone 1 so that eastings tell the zones apart: a point on 9 E has 1500000
// in zone 1, a point on 15 E has 2520000 in zone 2.
constexpr TmGrid Italy2{0.0, 15.0, 0.9996, 2520000.0, 0.0};
// Northings count from the equator and are negative in the south; the ten million metres keep them
// positive, so -4200000 becomes 5800000.
constexpr TmGrid Vicmap{0.0, 145.0, 1.0, 500000.0, 10000000.0};
constexpr LccGrid Vicgrid{-37.0, 145.0, -36.0, -38.0, 2500000.0, 4500000.0};
constexpr LccGrid Montana{44.25, -109.5, 45.0, 49.0, 600000.0, 0.0};
// The four zones share the Paris meridian, written here as degrees east of Greenwich. The millions
// digit of the false northing is the zone number, so a northing near 2200000 belongs to zone II.
constexpr LccGrid FranceI{49.5, 2.33722917, 48.5985228, 50.3959117, 600000.0, 1200000.0};
constexpr LccGrid FranceII{46.8, 2.33722917, 45.8989244, 47.6960144, 600000.0, 2200000.0};
constexpr LccGrid FranceIII{44.1, 2.33722917, 43.1992914, 44.9960939, 600000.0, 3200000.0};
constexpr LccGrid FranceIV{42.165, 2.33722917, 41.5603877, 42.7676633, 234.358, 4185861.369};

// 25 letters of 500 km and of 100 km squares, index column + 5 * row from the south-west.
constexpr char BngMajorLetters[] = "STUQRNOPLMHJKFGCDEABXYZVW";
constexpr char BngMinorLetters[] = "VWXYZQRSTULMNOPFGHJKABCDE";
// Exclusive limits: two columns and five rows of 500 km squares. They keep the index into the
// major letters at or below 1 + 5 * 4 = 21.
constexpr int BngMaxEasting = 1000000, BngMaxNorthing = 2500000;
// Irish rows of 100 km squares from south to north.
constexpr const char* IrishRows[] = {"VWXY", "QRST", "LMNO", "FGHJ", "ABCD"};
// Exclusive limits that must match the shape of IrishRows, four columns by five rows; larger ones
// would index past the table.
constexpr int IrishMaxEasting = 400000, IrishMaxNorthing = 500000;

// Projects about the grid's true origin first and adds the false origin afterwards. It reports no
// failure and checks no area, so callers that need a limit test the result themselves.
void TmForward(const TmGrid& g, double& easting, double& northing, int datum, double lat,
               double lon) {
    double x, y;
    LatLonToTm(x, y, datum, lat, lon, g.originLat, g.centralMeridian, g.scaleFactor);
    easting = x + g.falseEasting;
    northing = y + g.falseNorthing;
}

// Mirror of TmForward: the false origin comes off before the projection is inverted, because the
// projection knows nothing of the offsets.
void TmInverse(const TmGrid& g, double& lat, double& lon, int datum, double easting,
               double northing) {
    TmToLatLon(lat, lon, datum, easting - g.falseEasting, northing - g.falseNorthing, g.originLat,
               g.centralMeridian, g.scaleFactor);
}

// A failed projection gives (0, 0) before the offsets: the false origin.
bool LccForward(const LccGrid& g, double& easting, double& northing, int datum, double lat,
                double lon) {
    double x = 0, y = 0;
    // The binding takes the standard parallels first, then the central meridian, then the origin
    // latitude. All are doubles, so a swapped pair would go unnoticed by the compiler.
    const bool ok = ProjectForward(Projection::LambertConformalConic, datum,
                                   {g.stdParallel1, g.stdParallel2, g.centralMeridian, g.originLat}, lat, lon, x, y);
    // Whatever a failed call left in x and y must not reach the result; for French zone II the
    // caller then sees exactly 600000 and 2200000.
    if (!ok) x = y = 0;
    easting = x + g.falseEasting;
    northing = y + g.falseNorthing;
    return ok;
}

// Unlike the forward, which falls back to the false origin, a failed inverse answers latitude and
// longitude 0.
bool LccInverse(const LccGrid& g, double& lat, double& lon, int datum, double easting,
                double northing) {
    if (ProjectInverse(Projection::LambertConformalConic, datum,
                       {g.stdParallel1, g.stdParallel2, g.centralMeridian, g.originLat}, easting - g.falseEasting,
                       northing - g.falseNorthing, lat, lon))
        return true;
    lat = lon = 0;
    return false;
}

// Shifts the position to NTF, then projects on the NTF ellipsoid. The shift works on the by-value
// copies of lat and lon, so the caller's position stays as it was.
bool FrenchForward(const LccGrid& g, double& easting, double& northing, int datum, double lat,
                   double lon) {
    ConvertDatum(datum, NtfFranceDatumIndex, lat, lon);
    return LccForward(g, easting, northing, NtfFranceDatumIndex, lat, lon);
}

bool FrenchInverse(const LccGrid& g, double& lat, double& lon, int datum, double easting,
                   double northing) {
    // Leaves before the datum shift on failure: shifting the 0, 0 of a failed inverse could turn
    // it into a small but nonzero position.
    if (!LccInverse(g, lat, lon, NtfFranceDatumIndex, easting, northing)) return false;
    ConvertDatum(NtfFranceDatumIndex, datum, lat, lon);
    return true;
}

// PROJ projections by definition text, created once per thread and kept.
class ProjProjections {
public:
    // PROJ's own logging is silenced because failures are reported through the result of
    // Transform.
    ProjProjections() : context_(proj_context_create()) { proj_log_level(context_, PJ_LOG_NONE); }
    ~ProjProjections() {
        // The projection objects were created in the context, so they go before it.
        for (auto& entry : entries_) proj_destroy(entry.pj);
        proj_context_destroy(context_);
    }
    // The class owns raw PROJ pointers; a copy would destroy them a second time.
    ProjProjections(const ProjProjections&) = delete;
    ProjProjections& operator=(const ProjProjections&) = delete;

    // Forward takes (longitude, latitude) in radians and gives (x, y); inverse the reverse.
    bool Transform(const char* definition, PJ_DIRECTION direction, double in1, double in2,
                   double& out1, double& out2) {
        PJ* pj = Find(definition);
        if (!pj) return false;
        // The error number stays on the object between calls. Without the reset one point outside
        // the projection would make later good points look failed.
        proj_errno_reset(pj);
        const PJ_COORD result = proj_trans(pj, direction, proj_coord(in1, in2, 0, 0));
        // An error number alone is not relied on: the result must also be finite, and HUGE_VAL is
        // PROJ's mark for a coordinate it could not compute.
        if (proj_errno(pj) != 0 || !std::isfinite(result.v[0]) || !std::isfinite(result.v[1]) ||
            result.v[0] == HUGE_VAL)
            return false;
        // Written on success alone, so after a false the outputs hold what the caller put there;
        // the grid routines zero their own results.
        out1 = result.v[0];
        out2 = result.v[1];
        return true;
    }

private:
    // Has no destructor on purpose of ownership: entries may move when the vector grows, and the
    // enclosing class destroys the objects.
    struct Entry {
        std::string definition;
        PJ* pj;
    };
    PJ* Find(const char* definition) {
        // The whole definition text is the key, so Swiss grids on two different ellipsoids get two
        // objects, while datums with equal ellipsoid figures share one.
        for (auto& entry : entries_)
            if (entry.definition == definition) return entry.pj;
        PJ* pj = proj_create(context_, definition);
        // A definition PROJ rejects is not stored: the caller gets null and the next call tries to
        // create it again.
        if (pj) entries_.push_back({definition, pj});
        return pj;
    }
    PJ_CONTEXT* context_;
    std::vector<Entry> entries_;
};

// Gives each thread its own set, built at that thread's first call and destroyed when it ends,
// because a PROJ context must not be used by two threads at once.
ProjProjections& Proj() {
    // No reset: projection objects per thread: a cache
    thread_local ProjProjections projections;
    return projections;
}

// 46 degrees 57 minutes 8.66 seconds north and 7 degrees 26 minutes 22.5 seconds east, in decimal
// degrees.
constexpr double SwissOriginLat = 46.952405555, SwissCentralMeridian = 7.439583333;

// Builds the PROJ text for the datum's ellipsoid. The false origin is part of the text, so callers
// add no offsets. Seventeen significant digits carry a double without loss, which also makes the
// text a dependable cache key.
std::string SwissDefinition(int datum) {
    double a, e2;
    GetDatumEllipsoidAE(datum, a, e2);
    // PROJ reads its numbers with a point only: a comma would end the value unnoticed.
    return "+proj=somerc +lat_0=" + core::PointFixed(SwissOriginLat, 9) +
           " +lon_0=" + core::PointFixed(SwissCentralMeridian, 9) +
           " +k_0=1 +x_0=600000 +y_0=200000 +a=" + core::PointGeneral(a, 17) + " +es=" + core::PointGeneral(e2, 17);
}

// The ellipsoid is fixed in the text, which is why the routines for this grid take no datum.
constexpr char NzmgDefinition[] =
    "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +a=6378388 +rf=297";

}  // namespace

// Projects, rounds to whole metres, then splits the full coordinates into letters and remainder.
// Easting 530000 and northing 180000 give "TQ" with 30000 and 80000.
bool LatLonToBng(std::string& square, double& easting, double& northing, double lat, double lon,
                 int datum) {
    square = "--";
    double x, y;
    LatLonToTm(x, y, datum, lat, lon, British.originLat, British.centralMeridian,
               British.scaleFactor);
    // Rounding comes before the range test, so -0.4 counts as 0 and is accepted, while 999999.6
    // becomes 1000000 and is refused. Rounding after the split could give 100000 within a square.
    const double e = std::floor(x + British.falseEasting + 0.5);
    const double n = std::floor(y + British.falseNorthing + 0.5);
    // The outer boundary lines belong to no square of the letter tables.
    if (!(e >= 0 && e < BngMaxEasting && n >= 0 && n < BngMaxNorthing)) {
        easting = northing = 0;
        return false;
    }
    // The range test above is a negated "inside", so a NaN is refused too; converting one to int
    // would be undefined.
    const int ie = static_cast<int>(e), in = static_cast<int>(n);
    // For 530000, 180000 the index is 1 + 5 * 0, the letter T.
    square.assign(1, BngMajorLetters[ie / 500000 + 5 * (in / 500000)]);
    // The remainder by 5 gives the place inside the 500 km square: for 530000, 180000 that is 0 +
    // 5 * 1, the letter Q.
    square.push_back(BngMinorLetters[(ie / 100000) % 5 + 5 * ((in / 100000) % 5)]);
    easting = ie % 100000;
    northing = in % 100000;
    return true;
}

bool BngToLatLon(const std::string& square, double& lat, double& lon, double easting,
                 double northing, int datum) {
    // Set first, so each refusal below answers 0, 0.
    lat = lon = 0;
    const std::string letters = core::TrimBlanks(square);
    // 100000 itself is allowed, the far edge of the square, although the forward yields at most
    // 99999. NaN fails the comparisons.
    if (letters.size() != 2 || !(easting >= 0 && easting <= 100000) ||
        !(northing >= 0 && northing <= 100000))
        return false;
    // The explicit length of 25 keeps the table's closing null character out of the search.
    const char* major = std::char_traits<char>::find(BngMajorLetters, 25, letters[0]);
    const char* minor = std::char_traits<char>::find(BngMinorLetters, 25, letters[1]);
    if (!major || !minor) return false;
    const int g = static_cast<int>(major - BngMajorLetters);
    const int h = static_cast<int>(minor - BngMinorLetters);
    // Rebuilds the full coordinate and removes the false origin. "TQ" 30000, 80000 has g = 1 and h
    // = 5, so y = 80000 + 0 + 100000 + 100000 = 280000 and x = 30000 + 500000 + 0 - 400000 =
    // 130000.
    const double y = northing + (g / 5) * 500000.0 + (h / 5) * 100000.0 - British.falseNorthing;
    const double x = easting + (g % 5) * 500000.0 + (h % 5) * 100000.0 - British.falseEasting;
    TmToLatLon(lat, lon, datum, x, y, British.originLat, British.centralMeridian,
               British.scaleFactor);
    return true;
}

// Works like LatLonToBng with a single level of letters. Easting 315000 and northing 234000 give
// row 2, column 3, the letter O, with 15000 and 34000 left.
bool LatLonToIrishGrid(std::string& square, double& easting, double& northing, double lat,
                       double lon, int datum) {
    square = "--";
    double x, y;
    LatLonToTm(x, y, datum, lat, lon, Irish.originLat, Irish.centralMeridian, Irish.scaleFactor);
    const double e = std::floor(x + Irish.falseEasting + 0.5);
    const double n = std::floor(y + Irish.falseNorthing + 0.5);
    if (!(e >= 0 && e < IrishMaxEasting && n >= 0 && n < IrishMaxNorthing)) {
        easting = northing = 0;
        return false;
    }
    const int ie = static_cast<int>(e), in = static_cast<int>(n);
    square.assign(1, IrishRows[in / 100000][ie / 100000]);
    easting = ie % 100000;
    northing = in % 100000;
    return true;
}

bool IrishGridToLatLon(const std::string& square, double& lat, double& lon, double easting,
                       double northing, int datum) {
    lat = lon = 0;
    const std::string letter = core::TrimBlanks(square);
    if (letter.size() != 1 || !(easting >= 0 && easting <= 100000) ||
        !(northing >= 0 && northing <= 100000))
        return false;
    // Searches the same table the forward indexes. "O" is found at row 2, column 3, so 15000,
    // 34000 becomes x = 15000 + 300000 - 200000 = 115000 and y = 34000 + 200000 - 250000 = -16000.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column)
            if (IrishRows[row][column] == letter[0]) {
                TmToLatLon(lat, lon, datum, easting + column * 100000.0 - Irish.falseEasting,
                           northing + row * 100000.0 - Irish.falseNorthing, Irish.originLat,
                           Irish.centralMeridian, Irish.scaleFactor);
                return true;
            }
    return false;
}

void LatLonToSwedishGrid(double& easting, double& northing, int datum, double lat, double lon) {
    TmForward(Swedish, easting, northing, datum, lat, lon);
}

void SwedishGridToLatLon(double& lat, double& lon, int datum, double easting, double northing) {
    TmInverse(Swedish, lat, lon, datum, easting, northing);
}

bool LatLonToFrenchLambertI(double& e, double& n, int datum, double lat, double lon) {
    return FrenchForward(FranceI, e, n, datum, lat, lon);
}
bool LatLonToFrenchLambertII(double& e, double& n, int datum, double lat, double lon) {
    return FrenchForward(FranceII, e, n, datum, lat, lon);
}
bool LatLonToFrenchLambertIII(double& e, double& n, int datum, double lat, double lon) {
    return FrenchForward(FranceIII, e, n, datum, lat, lon);
}
bool LatLonToFrenchLambertIV(double& e, double& n, int datum, double lat, double lon) {
    return FrenchForward(FranceIV, e, n, datum, lat, lon);
}
bool FrenchLambertIToLatLon(double& lat, double& lon, int datum, double e, double n) {
    return FrenchInverse(FranceI, lat, lon, datum, e, n);
}
bool FrenchLambertIIToLatLon(double& lat, double& lon, int datum, double e, double n) {
    return FrenchInverse(FranceII, lat, lon, datum, e, n);
}
bool FrenchLambertIIIToLatLon(double& lat, double& lon, int datum, double e, double n) {
    return FrenchInverse(FranceIII, lat, lon, datum, e, n);
}
bool FrenchLambertIVToLatLon(double& lat, double& lon, int datum, double e, double n) {
    return FrenchInverse(FranceIV, lat, lon, datum, e, n);
}

bool LatLonToSwissGrid(double& easting, double& northing, int datum, double lat, double lon) {
    easting = northing = 0;
    // Both limits are inclusive, and the negated form refuses NaN as well.
    if (!(lon >= 5 && lon <= 20 && lat >= 40 && lat <= 50)) return false;
    double x, y;
    // PROJ takes the longitude first, the reverse of this module's argument order.
    if (!Proj().Transform(SwissDefinition(datum).c_str(), PJ_FWD, lon * NationalGridsDegToRad,
                          lat * NationalGridsDegToRad, x, y))
        return false;
    easting = x;
    northing = y;
    return true;
}

// Applies no area limit of its own, unlike the forward; it fails where PROJ does.
bool SwissGridToLatLon(double& lat, double& lon, int datum, double easting, double northing) {
    double lambda, phi;
    if (!Proj().Transform(SwissDefinition(datum).c_str(), PJ_INV, easting, northing, lambda, phi)) {
        lat = lon = 0;
        return false;
    }
    lat = phi * NationalGridsRadToDeg;
    lon = lambda * NationalGridsRadToDeg;
    return true;
}

bool LatLonToNzmg(double& easting, double& northing, double lat, double lon) {
    easting = northing = 0;
    // Longitudes are expected as -180 to 180, so a point just past the 180th meridian, such as
    // -179, is refused.
    if (lon < 0) return false;
    double x, y;
    if (!Proj().Transform(NzmgDefinition, PJ_FWD, lon * NationalGridsDegToRad, lat * NationalGridsDegToRad, x, y))
        return false;
    easting = x;
    northing = y;
    return true;
}

bool NzmgToLatLon(double& lat, double& lon, double easting, double northing) {
    double lambda, phi;
    if (!Proj().Transform(NzmgDefinition, PJ_INV, easting, northing, lambda, phi)) {
        lat = lon = 0;
        return false;
    }
    lat = phi * NationalGridsRadToDeg;
    lon = lambda * NationalGridsRadToDeg;
    return true;
}

bool LatLonToUserTm(double& easting, double& northing, int datum, double originLat,
                    double centralMeridian, double scaleFactor, double falseEasting,
                    double falseNorthing, double lat, double lon) {
    const TmGrid g{originLat, centralMeridian, scaleFactor, falseEasting, falseNorthing};
    // The unset mark is compared exactly and before projecting; used as a number it would give a
    // plausible but meaningless coordinate.
    if (originLat == core::ParamUnset || centralMeridian == core::ParamUnset || scaleFactor == core::ParamUnset ||
        falseEasting == core::ParamUnset || falseNorthing == core::ParamUnset) {
        easting = northing = 0;
        return false;
    }
    TmForward(g, easting, northing, datum, lat, lon);
    return true;
}

bool UserTmToLatLon(double& lat, double& lon, int datum, double originLat, double centralMeridian,
                    double scaleFactor, double falseEasting, double falseNorthing, double easting,
                    double northing) {
    const TmGrid g{originLat, centralMeridian, scaleFactor, falseEasting, falseNorthing};
    // A zero scale is refused here but not in the forward: it maps every point to the false
    // origin, and that cannot be undone.
    if (originLat == core::ParamUnset || centralMeridian == core::ParamUnset || scaleFactor == core::ParamUnset ||
        falseEasting == core::ParamUnset || falseNorthing == core::ParamUnset || scaleFactor == 0) {
        lat = lon = 0;
        return false;
    }
    TmInverse(g, lat, lon, datum, easting, northing);
    return true;
}

namespace {

// The TM plane of a grid code: false when the code names none.
bool PlaneOfCode(const std::string& code, double centralMeridian, TmGrid& plane) {
    // The cut key must equal a name in full, so "utm32" names no plane. A code shorter than five
    // characters is taken whole.
    const std::string key = code.substr(0, 5);
    if (key == "utm")
        plane = {0.0, centralMeridian, 0.9996, 0, 0};
    else if (key == "bng")
        plane = {British.originLat, British.centralMeridian, British.scaleFactor, 0, 0};
    else if (key == "ig")
        plane = {Irish.originLat, Irish.centralMeridian, Irish.scaleFactor, 0, 0};
    else
        return false;
    return true;
}

}  // namespace

// The plane's offsets are zero, so TmForward returns the bare projection coordinates, which are
// negative west of the meridian or south of the origin.
bool LatLonToTmByCode(const std::string& code, double& x, double& y, double centralMeridian,
                      double lat, double lon, int datum) {
    TmGrid plane;
    if (!PlaneOfCode(code, centralMeridian, plane)) return false;
    TmForward(plane, x, y, datum, lat, lon);
    return true;
}

bool TmByCodeToLatLon(const std::string& code, double& lat, double& lon, double centralMeridian,
                      double x, double y, int datum) {
    TmGrid plane;
    if (!PlaneOfCode(code, centralMeridian, plane)) return false;
    TmInverse(plane, lat, lon, datum, x, y);
    return true;
}

// The transverse Mercator grids have no failure to report and answer true; the result exists to
// match the Lambert grids, which can fail.
bool LatLonToItaly1(double& e, double& n, int datum, double lat, double lon) {
    TmForward(Italy1, e, n, datum, lat, lon);
    return true;
}
bool LatLonToItaly2(double& e, double& n, int datum, double lat, double lon) {
    TmForward(Italy2, e, n, datum, lat, lon);
    return true;
}
bool LatLonToVicmap(double& e, double& n, int datum, double lat, double lon) {
    TmForward(Vicmap, e, n, datum, lat, lon);
    return true;
}
// Passes on the projection's failure, in which case the coordinates are the grid's false origin,
// 2500000 and 4500000, not zero.
bool LatLonToVicgrid(double& e, double& n, int datum, double lat, double lon) {
    return LccForward(Vicgrid, e, n, datum, lat, lon);
}
bool LatLonToMontanaSp(double& e, double& n, int datum, double lat, double lon) {
    return LccForward(Montana, e, n, datum, lat, lon);
}
bool Italy1ToLatLon(double& lat, double& lon, int datum, double e, double n) {
    TmInverse(Italy1, lat, lon, datum, e, n);
    return true;
}
bool Italy2ToLatLon(double& lat, double& lon, int datum, double e, double n) {
    TmInverse(Italy2, lat, lon, datum, e, n);
    return true;
}
bool VicmapToLatLon(double& lat, double& lon, int datum, double e, double n) {
    TmInverse(Vicmap, lat, lon, datum, e, n);
    return true;
}
// A false from the Lambert inverse comes with 0, 0.
bool VicgridToLatLon(double& lat, double& lon, int datum, double e, double n) {
    return LccInverse(Vicgrid, lat, lon, datum, e, n);
}
bool MontanaSpToLatLon(double& lat, double& lon, int datum, double e, double n) {
    return LccInverse(Montana, lat, lon, datum, e, n);
}

}  // namespace geodesy
