// Tables of the grid codes and projection keys with the routines behind each.
#include "geodesy/grid_dispatch.h"
#include "core/unknown_values.h"
#include "geodesy/map_projection.h"

#include <string_view>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "geodesy/maidenhead.h"
#include "geodesy/mgrs.h"
#include "geodesy/national_grids.h"
#include "geodesy/projection_binding.h"
#include "geodesy/transverse_mercator.h"
#include "platform/ascii.h"

namespace geodesy {

namespace {

// What a grid may need beyond the position: the datum and the user grid / Lambert
// parameters (from the settings, or from the caller of LatLonToGridWithParams).
struct GridParams {
    int datum;
    // LatLonToGridWithParams fills this struct by position, so the order of these fields must
    // match its initializer list. All of them are doubles, and a swap would compile without a
    // warning.
    double originLat, centralMeridian, stdParallel1, stdParallel2, scaleFactor, falseEasting,
        falseNorthing;
};

using GridForward = bool (*)(const GridParams&, std::string& zone, double& e, double& n,
                             double lat, double lon);

// One row ties a grid code to its routine. RunGrid uses code, withParamsOnly and forward, while
// GridCodeToName and GridCodeToMenuCaption use code and name.
struct GridEntry {
    const char* code;
    const char* name;  // nullptr: no display name
    // Such a row is found only through LatLonToGridWithParams; LatLonToGrid passes over it and
    // answers false, because the session has no standard parallels to give.
    bool withParamsOnly;
    GridForward forward;
};

// Grids that give easting and northing only.
template <bool (*Grid)(double&, double&, int, double, double)>
bool Plain(const GridParams& p, std::string&, double& e, double& n, double lat, double lon) {
    // The grid routine is a template argument, so each instance is an ordinary function that fits
    // the GridForward pointer. The zone text is not touched and keeps whatever the caller had in
    // it.
    return Grid(e, n, p.datum, lat, lon);
}

// Gives the Swedish routine the bool result that Plain and GridForwardOf require of their template
// argument. It reports success for every position.
bool SwedishForward(double& e, double& n, int datum, double lat, double lon) {
    LatLonToSwedishGrid(e, n, datum, lat, lon);
    return true;
}

// Lambert grids of the parameter form: a failed projection gives the false origin.
bool WithFalseOrigin(bool ok, double x, double y, const GridParams& p, double& e, double& n) {
    // Clearing x and y keeps a half-computed position out of the result: with a false easting of
    // 400000 a failure leaves e at 400000 and returns false, so callers must look at the result
    // and not at the numbers.
    if (!ok) x = y = 0;
    e = x + p.falseEasting;
    n = y + p.falseNorthing;
    return ok;
}

// Codes are compared exactly, case included, and RunGrid stops at the first match, so a code must
// appear only once. A new grid that users can also type in needs a row in GridInverseTable as
// well.
const GridEntry GridTable[] = {
    {"utm", "UTM", false,
     [](const GridParams& p, std::string& z, double& e, double& n, double lat, double lon) {
         // This row reports success whatever the position, so a range check for UTM has to happen
         // before the call.
         LatLonToUtm(z, e, n, lat, lon, p.datum);
         return true;
     }},
    {"bng", "BNG", false,
     [](const GridParams& p, std::string& z, double& e, double& n, double lat, double lon) {
         return LatLonToBng(z, e, n, lat, lon, p.datum);
     }},
    {"ig", "Irish", false,
     [](const GridParams& p, std::string& z, double& e, double& n, double lat, double lon) {
         return LatLonToIrishGrid(z, e, n, lat, lon, p.datum);
     }},
    {"nzg", "NZG", false,
     [](const GridParams&, std::string&, double& e, double& n, double lat, double lon) {
         // This grid takes no datum, so the one given to LatLonToGrid has no effect on the result.
         return LatLonToNzmg(e, n, lat, lon);
     }},
    {"sg", "Swedish", false, Plain<SwedishForward>},
    {"sw", "Swiss", false, Plain<LatLonToSwissGrid>},
    {"user", "User Grid", false,
     [](const GridParams& p, std::string&, double& e, double& n, double lat, double lon) {
         // The same row serves both entry points: the parameters are the session's user grid when
         // called through LatLonToGrid, and the caller's own through LatLonToGridWithParams.
         return LatLonToUserTm(e, n, p.datum, p.originLat, p.centralMeridian, p.scaleFactor,
                               p.falseEasting, p.falseNorthing, lat, lon);
     }},
    {"f1", "France I", false, Plain<LatLonToFrenchLambertI>},
    {"f2", "France II", false, Plain<LatLonToFrenchLambertII>},
    {"f3", "France III", false, Plain<LatLonToFrenchLambertIII>},
    {"f4", "France IV", false, Plain<LatLonToFrenchLambertIV>},
    {"mgrs", "MGRS", false,
     [](const GridParams& p, std::string& z, double& e, double& n, double lat, double lon) {
         return LatLonToMgrs(z, e, n, lat, lon, p.datum);
     }},
    {"mh", "MH", false,
     [](const GridParams& p, std::string& z, double& e, double& n, double lat, double lon) {
         return LatLonToMaidenhead(z, e, n, lat, lon, p.datum);
     }},
    {"mtsp2500", "Montana", false, Plain<LatLonToMontanaSp>},
    {"italy1", "Italy 1", false, Plain<LatLonToItaly1>},
    {"italy2", "Italy 2", false, Plain<LatLonToItaly2>},
    {"vicmap", "Vicmap", false, Plain<LatLonToVicmap>},
    {"vicgrid", "Vicgrid", false, Plain<LatLonToVicgrid>},
    {"laee", nullptr, true,
     [](const GridParams& p, std::string&, double& e, double& n, double lat, double lon) {
         double x = 0, y = 0;
         // The projection itself knows no false origin; x and y are relative to the projection's
         // own origin until WithFalseOrigin shifts them.
         const bool ok = ProjectForward(Projection::LambertAzimuthal, p.datum, {p.originLat, p.centralMeridian},
                                        lat, lon, x, y);
         return WithFalseOrigin(ok, x, y, p, e, n);
     }},
    {"lamcc", nullptr, true,
     [](const GridParams& p, std::string&, double& e, double& n, double lat, double lon) {
         double x = 0, y = 0;
         // The list is positional: both parallels, the meridian, then the origin latitude. That
         // last value is fixed at 0, so originLat has no effect on this grid and only the false
         // northing moves the northings.
         const bool ok = ProjectForward(Projection::LambertConformalConic, p.datum,
                                        {p.stdParallel1, p.stdParallel2, p.centralMeridian, 0.0}, lat, lon, x, y);
         return WithFalseOrigin(ok, x, y, p, e, n);
     }},
};

bool RunGrid(const std::string& code, bool withParams, const GridParams& p, std::string& zone,
             double& easting, double lat, double lon, double& northing) {
    // An unknown code, or a parameter grid asked for without parameters, falls out of the loop
    // with false and leaves zone, easting and northing as they were.
    for (const GridEntry& entry : GridTable)
        if (code == entry.code && (withParams || !entry.withParamsOnly))
            return entry.forward(p, zone, easting, northing, lat, lon);
    return false;
}

// ---- projections by key


using ProjForward = bool (*)(const MapProjectionParams& p, double& x, double& y, double lat, double lon, int datum);
using ProjInverse = bool (*)(const MapProjectionParams& p, double& lat, double& lon, double x, double y, int datum);
using ProjArgsOf = ProjectionArgs (*)(const MapProjectionParams& p);

}  // namespace

// A grid with routines of its own (forward and inverse), or a projection of the binding
// (projection, with its parameters taken from the map's by args).
struct ProjectionEntry {
    // At most five characters without blanks at the ends, because ProjectionKey cuts the name to
    // five and trims it. A longer key would never match a key made that way.
    const char* key;
    // A row has either both functions or args. With none of them, ProjectionForward would call
    // through a null pointer.
    ProjForward forward = nullptr;
    ProjInverse inverse = nullptr;
    // The projection is centred on ProjCentralMeridian (else on Greenwich or its grid's own).
    bool centredOnParam = false;
    // Read only when args is set; in rows with their own functions the default value here means
    // nothing.
    Projection projection = Projection::LatLon;
    // Being non-null is what marks a row as a projection of the binding. Projections without
    // parameters therefore still need NoArgs rather than nullptr.
    ProjArgsOf args = nullptr;
};

namespace {

// The "(UTM)" plane needs the map's zone meridian; without one it cannot place anything.
bool UtmMeridianSet(const MapProjectionParams& p) { return p.MapUtmCentralMeridian != UtmCentralMeridianUnset; }

// Zeroes both outputs and returns false, so that a caller can write it as a single return
// statement.
bool Failed(double& a, double& b) {
    a = b = 0;
    return false;
}

// Adapts a grid routine to the table's signature: the map parameters are dropped, and the datum
// moves from the last place to the third.
template <bool (*Grid)(double&, double&, int, double, double)>
bool GridForwardOf(const MapProjectionParams&, double& x, double& y, double lat, double lon, int datum) {
    return Grid(x, y, datum, lat, lon);
}
// The grid inverses share the parameter types of the forward routines, so the compiler cannot tell
// the two apart. A forward routine passed here by mistake would compile and give wrong positions.
template <bool (*Grid)(double&, double&, int, double, double)>
bool GridInverseOf(const MapProjectionParams&, double& lat, double& lon, double x, double y, int datum) {
    return Grid(lat, lon, datum, x, y);
}

void SwedishInverse(double& lat, double& lon, int datum, double e, double n) {
    SwedishGridToLatLon(lat, lon, datum, e, n);
}

// The parameters each projection of the binding takes from the map's, in its order.
ProjectionArgs NoArgs(const MapProjectionParams&) { return {}; }
// The functions from here to LandsatArgs are called anew for each conversion, so a changed map
// parameter takes effect on the next point.
ProjectionArgs MeridianArgs(const MapProjectionParams& p) { return {p.ProjCentralMeridian}; }
ProjectionArgs OriginAndMeridianArgs(const MapProjectionParams& p) {
    return {p.ProjOriginLat, p.ProjCentralMeridian};
}
// The conics of the map are drawn from origin latitude 0.
ProjectionArgs ParallelsAndMeridianArgs(const MapProjectionParams& p) {
    return {p.ProjStdParallel1, p.ProjStdParallel2, p.ProjCentralMeridian, 0.0};
}
ProjectionArgs AlbersArgs(const MapProjectionParams& p) {
    // Albers wants the origin latitude first, whereas the other conics take it last. All values
    // are plain numbers, so a wrong order would go unnoticed by the compiler.
    return {p.ProjOriginLat, p.ProjStdParallel1, p.ProjStdParallel2, p.ProjCentralMeridian};
}
ProjectionArgs PerspectiveArgs(const MapProjectionParams& p) {
    // The height leads this list, before the origin latitude and the meridian.
    return {p.ProjHeight, p.ProjOriginLat, p.ProjCentralMeridian};
}
ProjectionArgs LandsatArgs(const MapProjectionParams& p) {
    return {double(p.ProjSatellite), double(p.ProjPath)};
}

// FindProjection compares keys exactly and returns a pointer into this array, so rows stay in
// place for the whole run. Rows with .args go through ProjectForward and ProjectInverse; the
// others bring both directions themselves.
const ProjectionEntry ProjectionTable[] = {
    {.key = "Latit", .projection = Projection::LatLon, .args = NoArgs},
    {"Trans",
     [](const MapProjectionParams& p, double& x, double& y, double lat, double lon, int datum) {
         // These are the map's own projection parameters, not the session's user grid, though the
         // same routine computes both.
         return LatLonToUserTm(x, y, datum, p.ProjOriginLat, p.ProjCentralMeridian,
                               p.ProjScaleFactor, p.ProjFalseEasting,
                               p.ProjFalseNorthing, lat, lon);
     },
     [](const MapProjectionParams& p, double& lat, double& lon, double x, double y, int datum) {
         return UserTmToLatLon(lat, lon, datum, p.ProjOriginLat, p.ProjCentralMeridian,
                               p.ProjScaleFactor, p.ProjFalseEasting,
                               p.ProjFalseNorthing, x, y);
     },
     true},
    {"(UTM)",
     [](const MapProjectionParams& p, double& x, double& y, double lat, double lon, int datum) {
         // Without a meridian the outputs become 0 and the result false, instead of the unset
         // marker being used as a longitude. The inverse below makes the same check.
         if (!UtmMeridianSet(p)) return Failed(x, y);
         return LatLonToTmByCode("utm", x, y, p.MapUtmCentralMeridian, lat, lon, datum);
     },
     [](const MapProjectionParams& p, double& lat, double& lon, double x, double y, int datum) {
         if (!UtmMeridianSet(p)) return Failed(lat, lon);
         return TmByCodeToLatLon("utm", lat, lon, p.MapUtmCentralMeridian, x, y, datum);
     }},
    {"(BNG)",
     [](const MapProjectionParams& p, double& x, double& y, double lat, double lon, int datum) {
         return LatLonToTmByCode("bng", x, y, p.MapUtmCentralMeridian, lat, lon, datum);
     },
     [](const MapProjectionParams& p, double& lat, double& lon, double x, double y, int datum) {
         return TmByCodeToLatLon("bng", lat, lon, p.MapUtmCentralMeridian, x, y, datum);
     }},
    {"(IG)",
     [](const MapProjectionParams& p, double& x, double& y, double lat, double lon, int datum) {
         return LatLonToTmByCode("ig", x, y, p.MapUtmCentralMeridian, lat, lon, datum);
     },
     [](const MapProjectionParams& p, double& lat, double& lon, double x, double y, int datum) {
         return TmByCodeToLatLon("ig", lat, lon, p.MapUtmCentralMeridian, x, y, datum);
     }},
    {"(NZG)",
     [](const MapProjectionParams&, double& x, double& y, double lat, double lon, int) { return LatLonToNzmg(x, y, lat, lon); },
     [](const MapProjectionParams&, double& lat, double& lon, double x, double y, int) { return NzmgToLatLon(lat, lon, x, y); }},
    {"(SG)", GridForwardOf<SwedishForward>,
     [](const MapProjectionParams&, double& lat, double& lon, double x, double y, int datum) {
         // The Swedish inverse gives no verdict to pass on, so this direction reports success for
         // any input.
         SwedishInverse(lat, lon, datum, x, y);
         return true;
     }},
    {"(SUI)", GridForwardOf<LatLonToSwissGrid>, GridInverseOf<SwissGridToLatLon>},
    {.key = "Verti", .centredOnParam = true, .projection = Projection::NearSidePerspective, .args = PerspectiveArgs},
    {.key = "Space", .projection = Projection::SpaceObliqueMercator, .args = LandsatArgs},
    {.key = "(A)La", .centredOnParam = true, .projection = Projection::LambertAzimuthal, .args = OriginAndMeridianArgs},
    {.key = "Bonne", .centredOnParam = true, .projection = Projection::Bonne, .args = OriginAndMeridianArgs},
    {.key = "Van D", .centredOnParam = true, .projection = Projection::VanDerGrinten, .args = MeridianArgs},
    {.key = "(WIV)", .centredOnParam = true, .projection = Projection::WagnerIV, .args = MeridianArgs},
    {.key = "Lambe", .centredOnParam = true, .projection = Projection::LambertConformalConic,
     .args = ParallelsAndMeridianArgs},
    {.key = "(EQC)", .centredOnParam = true, .projection = Projection::EquidistantConic,
     .args = ParallelsAndMeridianArgs},
    {.key = "Alber", .centredOnParam = true, .projection = Projection::Albers, .args = AlbersArgs},
    {.key = "Polyc", .centredOnParam = true, .projection = Projection::Polyconic, .args = MeridianArgs},
    {.key = "Sinus", .centredOnParam = true, .projection = Projection::Sinusoidal, .args = MeridianArgs},
    {.key = "Robin", .centredOnParam = true, .projection = Projection::Robinson, .args = MeridianArgs},
    {.key = "Merca", .projection = Projection::Mercator, .args = NoArgs},
    {"(I) F", GridForwardOf<LatLonToFrenchLambertI>, GridInverseOf<FrenchLambertIToLatLon>},
    {"(II)", GridForwardOf<LatLonToFrenchLambertII>, GridInverseOf<FrenchLambertIIToLatLon>},
    {"(III)", GridForwardOf<LatLonToFrenchLambertIII>, GridInverseOf<FrenchLambertIIIToLatLon>},
    {"(IV)", GridForwardOf<LatLonToFrenchLambertIV>, GridInverseOf<FrenchLambertIVToLatLon>},
    {"(MT0)", GridForwardOf<LatLonToMontanaSp>, GridInverseOf<MontanaSpToLatLon>},
    {"(ITA1", GridForwardOf<LatLonToItaly1>, GridInverseOf<Italy1ToLatLon>},
    {"(ITA2", GridForwardOf<LatLonToItaly2>, GridInverseOf<Italy2ToLatLon>},
    {"(VICM", GridForwardOf<LatLonToVicmap>, GridInverseOf<VicmapToLatLon>},
    {"(VICG", GridForwardOf<LatLonToVicgrid>, GridInverseOf<VicgridToLatLon>},
};

// Grid position -> latitude/longitude, by grid code: zone (or square) and hemisphere
// texts, easting and northing; false when the grid refuses the position.
struct GridInverseEntry {
    // Matched exactly by GridToLatLon; a code without a row here gets false and leaves lat and lon
    // untouched.
    const char* code;
    bool (*inverse)(const std::string& zone, const std::string& hemisphere, double e, double n, int datum,
                    double& lat, double& lon);
};

template <bool (*Grid)(double&, double&, int, double, double)>
bool PlainInverse(const std::string&, const std::string&, double e, double n, int datum, double& lat, double& lon) {
    // For grids whose easting and northing alone fix the position; zone and hemisphere texts are
    // ignored, even when filled in.
    return Grid(lat, lon, datum, e, n);
}

const GridInverseEntry GridInverseTable[] = {
    {"utm",
     [](const std::string& z, const std::string& h, double e, double n, int datum, double& lat, double& lon) {
         // The zone number leads the zone text; a band letter may follow.
         std::size_t digits = 0;
         // Blanks are removed first, since a leading one would make the digit count below zero and
         // refuse a good zone.
         const std::string zone = core::TrimBlanks(z);
         while (digits < zone.size() && platform::IsAsciiDigit(zone[digits])) ++digits;
         // Only the leading digits are converted and checked: "33U" gives 33 and passes, "U33" has
         // no leading digit and "61" is out of range, so both are refused before UtmToLatLon is
         // called.
         int number = 0;
         if (digits == 0 || !core::TryStrToInt(zone.substr(0, digits), number) || number < 1 || number > 60)
             return false;
         // The trimmed zone text is handed on whole, letter included, together with the
         // hemisphere.
         UtmToLatLon(zone, h, lat, e, n, lon, datum);
         return true;
     }},
    {"bng", [](const std::string& z, const std::string&, double e, double n, int datum, double& lat,
               double& lon) { return BngToLatLon(core::TrimBlanks(z), lat, lon, e, n, datum); }},
    {"ig", [](const std::string& z, const std::string&, double e, double n, int datum, double& lat,
              double& lon) { return IrishGridToLatLon(core::TrimBlanks(z), lat, lon, e, n, datum); }},
    {"nzg", [](const std::string&, const std::string&, double e, double n, int, double& lat,
               double& lon) { return NzmgToLatLon(lat, lon, e, n); }},
    {"sg",
     [](const std::string&, const std::string&, double e, double n, int datum, double& lat, double& lon) {
         SwedishGridToLatLon(lat, lon, datum, e, n);
         return true;
     }},
    {"sw", PlainInverse<SwissGridToLatLon>},
    {"user",
     [](const std::string&, const std::string&, double e, double n, int datum, double& lat, double& lon) {
         // The parameters are read from the session at the moment of the call. An easting made by
         // LatLonToGridWithParams with other parameters, or before the user grid was changed, does
         // not convert back to the same position here.
         return UserTmToLatLon(lat, lon, datum, core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0,
                               core::TheMapSession().UserGridK0, core::TheMapSession().UserGridX0,
                               core::TheMapSession().UserGridY0, e, n);
     }},
    {"f1", PlainInverse<FrenchLambertIToLatLon>},
    {"f2", PlainInverse<FrenchLambertIIToLatLon>},
    {"f3", PlainInverse<FrenchLambertIIIToLatLon>},
    {"f4", PlainInverse<FrenchLambertIVToLatLon>},
    {"mgrs", [](const std::string& z, const std::string&, double e, double n, int datum, double& lat,
                double& lon) { return MgrsToLatLon(core::TrimBlanks(z), lat, lon, e, n, datum); }},
    {"mh", [](const std::string& z, const std::string&, double e, double n, int datum, double& lat,
              double& lon) { return MaidenheadToLatLon(core::TrimBlanks(z), lat, lon, e, n, datum); }},
    {"italy1", PlainInverse<Italy1ToLatLon>},
    {"italy2", PlainInverse<Italy2ToLatLon>},
    {"vicmap", PlainInverse<VicmapToLatLon>},
    {"vicgrid", PlainInverse<VicgridToLatLon>},
};

// A linear search through string comparisons. Callers that convert many points can fetch the row
// once through FindProjectionEntry and use the overloads that take a pointer.
const ProjectionEntry* FindProjection(const std::string& key) {
    for (const ProjectionEntry& entry : ProjectionTable)
        if (key == entry.key) return &entry;
    return nullptr;
}

}  // namespace

double ProjectionCentralMeridian(const ProjectionEntry* projection, const MapProjectionParams& params)
{
    if (!projection) return 0.0;
    // An unset meridian is not returned but falls through to 0, so the result is usable as a
    // longitude in every case.
    if (projection->centredOnParam && params.ProjCentralMeridian != core::ParamUnset) return params.ProjCentralMeridian;
    // The key is wrapped in a string_view because comparing two char pointers would compare
    // addresses, not text. UTM has its own test since its meridian is kept in
    // MapUtmCentralMeridian: with 9 set there, the result is 9.
    if (std::string_view(projection->key) == "(UTM)" && UtmMeridianSet(params)) return params.MapUtmCentralMeridian;
    return 0.0;
}

bool LatLonToGrid(const std::string& code, std::string& zone, double& easting, double lat,
                  double lon, double& northing, int datum) {
    // The two unset values stand in the places of the standard parallels. Only the "lamcc" row
    // reads those, and the false passed to RunGrid below keeps that row out of reach.
    const GridParams p{datum,
                       core::TheMapSession().UserGridLat0,
                       core::TheMapSession().UserGridLon0,
                       core::ParamUnset,
                       core::ParamUnset,
                       core::TheMapSession().UserGridK0,
                       core::TheMapSession().UserGridX0,
                       core::TheMapSession().UserGridY0};
    return RunGrid(code, false, p, zone, easting, lat, lon, northing);
}

bool GridToLatLon(const std::string& code, const std::string& zone, const std::string& hemisphere,
                  double easting, double northing, int datum, double& lat, double& lon) {
    // The table's inverse takes the datum before the two outputs, and its verdict is returned as
    // it is.
    for (const GridInverseEntry& entry : GridInverseTable)
        if (code == entry.code) return entry.inverse(zone, hemisphere, easting, northing, datum, lat, lon);
    return false;
}

bool LatLonToGridWithParams(const std::string& code, std::string& zone, double& easting,
                            double lat, double lon, double& northing, int datum,
                            double originLat, double centralMeridian, double stdParallel1,
                            double stdParallel2, double scaleFactor, double falseEasting,
                            double falseNorthing) {
    // Here nothing comes from the session: even the "user" grid is computed with the values given
    // by the caller.
    const GridParams p{datum,        originLat,   centralMeridian, stdParallel1,
                       stdParallel2, scaleFactor, falseEasting,    falseNorthing};
    return RunGrid(code, true, p, zone, easting, lat, lon, northing);
}

bool ProjectionForward(const std::string& key, double& x, double& y, double lat, double lon,
                       int datum) {
    // Looks the key up on each call. An unknown key gives a null row, which the pointer overload
    // turns into false.
    return ProjectionForward(FindProjection(key), x, y, lat, lon, datum);
}

bool ProjectionInverse(const std::string& key, double& lat, double& lon, double x, double y,
                       int datum) {
    return ProjectionInverse(FindProjection(key), lat, lon, x, y, datum);
}

const ProjectionEntry* FindProjectionEntry(const std::string& key) { return FindProjection(key); }

bool ProjectionForward(const ProjectionEntry* projection, double& x, double& y, double lat, double lon, int datum) {
    // The parameters are those MapProjection() answers at the time of the call; the overload with
    // params serves callers that bring their own set.
    return ProjectionForward(projection, MapProjection(), x, y, lat, lon, datum);
}

bool ProjectionInverse(const ProjectionEntry* projection, double& lat, double& lon, double x, double y, int datum) {
    return ProjectionInverse(projection, MapProjection(), lat, lon, x, y, datum);
}

bool ProjectionForward(const ProjectionEntry* projection, const MapProjectionParams& params, double& x, double& y,
                       double lat, double lon, int datum) {
    // A null row is a normal input, the result of a failed lookup, and returns false with x and y
    // untouched.
    if (!projection) return false;
    // args is tested before forward because rows of the binding leave forward null.
    if (projection->args)
        return ProjectForward(projection->projection, datum, projection->args(params), lat, lon, x, y);
    return projection->forward(params, x, y, lat, lon, datum);
}

bool ProjectionInverse(const ProjectionEntry* projection, const MapProjectionParams& params, double& lat, double& lon,
                       double x, double y, int datum) {
    if (!projection) return false;
    // The same choice as in ProjectionForward; both must test the same field, or a row would be
    // computed by different routines in the two directions.
    if (projection->args)
        return ProjectInverse(projection->projection, datum, projection->args(params), x, y, lat, lon);
    return projection->inverse(params, lat, lon, x, y, datum);
}

std::string ProjectionKey(const std::string& projectionName) {
    // "Lambert Conformal Conic" becomes "Lambe", and "(II) France Zone II" is cut to "(II) " and
    // trimmed to "(II)". Names shorter than five characters, and an empty one, are taken whole.
    return core::TrimBlanks(projectionName.substr(0, 5));
}

namespace {
// The first five characters of each name, trimmed, must equal a key in ProjectionTable and differ
// from those of the other names. Rewording the start of a name therefore breaks its lookup, while
// the rest is free text.
const char* const kProjectionNames[] = {
    "Latitude/Longitude",
    "Mercator",
    "Transverse Mercator",
    "(UTM) Universal Transverse Mercator",
    "(BNG) British National Grid",
    "(IG) Irish Grid",
    "(NZG) New Zealand Grid",
    "(SG) Swedish Grid",
    "(SUI) Swiss Grid",
    "(I) France Zone I",
    "(II) France Zone II",
    "(III) France Zone III",
    "(IV) France Zone IV",
    "Lambert Conformal Conic",
    "(A)Lambert Azimuthual Equal Area",
    "(EQC) Equidistant Conic",
    "Sinusoidal",
    "Polyconic (American)",
    "Albers Equal Area",
    "Van Der Grinten",
    "Vertical Near-Sided Perspective",
    "(WIV) Wagner IV",
    "Bonne",
    "(MT0) Montana State Plane Zone 2500",
    "(ITA1) Italy Grid Zone 1",
    "(ITA2) Italy Grid Zone 2",
    "(VICMAP-TM) Victoria Aust.(pseudo AMG)",
    "(VICGRID) Victoria Australia",
};
}  // namespace

// The span refers to the static array, so it stays valid for the whole run and its length follows
// the array.
std::span<const char* const> ProjectionNames() { return kProjectionNames; }

// Restores the listed spelling of a name written in another case. This matters because
// ProjectionKey keeps the case and keys are compared exactly: "mercator" would give "merca", which
// no row has. An unlisted name comes back unchanged.
std::string KnownProjectionName(const std::string& name) {
    const std::string upper = core::UpperCaseText(name);
    for (const char* known : kProjectionNames)
        if (core::UpperCaseText(known) == upper) return known;
    return name;
}

std::string GridCodeToName(const std::string& code) {
    // Rows without a display name are passed over, so "laee" and "lamcc" answer the question marks
    // just as an unknown code does.
    for (const GridEntry& entry : GridTable)
        if (entry.name && code == entry.code) return entry.name;
    return "???";
}

std::string GridCodeToMenuCaption(const std::string& code) {
    std::string name;
    for (const GridEntry& entry : GridTable)
        if (entry.name && code == entry.code) name = entry.name;
    // Only the two surrounding phrases go through ResourceString; the grid's name is inserted as
    // the table has it.
    return core::ResourceString("Display Position in the") + " " + name + " " +
           core::ResourceString("Grid");
}

}  // namespace geodesy
