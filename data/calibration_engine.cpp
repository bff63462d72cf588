// The calibration engine: every calibration point is reduced to latitude/longitude on the
// map datum, projected with the map's projection, and the pixels are fitted to the
// projected positions.
#include "data/calibration_engine.h"

#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "geodesy/position_text.h"
#include "data/least_squares.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/longitude_window.h"
#include "geodesy/national_grids.h"
#include "geodesy/transverse_mercator.h"
#include "data/calibration_points.h"
#include "data/map_calibration.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace data {

// Turns a map's calibration points into the coefficients that link image pixels to projected
// coordinates. FitCalibration looks up the projection key in KeyTable, and CollectPoints then
// picks the usable points, converts each to latitude/longitude and projects it. The number of
// points left decides which of the two-point, three-point or least-squares fits runs. A
// CalibrationError thrown by a helper ends in FitCalibration, which turns it into an outcome and a
// message. Results go out through the references in CalibrationSubject, and
// CalculateMapCalibration is the entry that binds them to the loaded map.
bool MapPolyCal = false;
bool MapAutoCalOnly = false;
// Sets both options back to their starting value of false.
const platform::StateReset calibrationEngineReset{"data/calibration_engine", [] { MapPolyCal = MapAutoCalOnly = false; }};

namespace {

using namespace geodesy;
using geodesy::MapProjectionParams;

// Which grid fields a point needs to be complete by grid.
enum class GridGroup { ZoneEastingNorthing, EastingNorthing, None };

// Grid position of a point -> latitude/longitude on the map datum; false on failure.
using GridInverse = bool (*)(const TCalPoint& p, const MapProjectionParams& params, double e, double n, int datum,
                             double& lat, double& lon);

// Answers true whatever the conversion gives, so the finite check in PositionOf is what catches a
// bad result. Swedish works the same way.
bool Utm(const TCalPoint& p, const MapProjectionParams&, double e, double n, int datum, double& lat, double& lon)
{
    UtmToLatLon(p.zone, core::NSKeyword(p.utmns), lat, e, n, lon, datum);
    return true;
}
bool Bng(const TCalPoint& p, const MapProjectionParams&, double e, double n, int datum, double& lat, double& lon)
{
    return BngToLatLon(core::TrimBlanks(p.zone), lat, lon, e, n, datum);
}
bool Irish(const TCalPoint& p, const MapProjectionParams&, double e, double n, int datum, double& lat, double& lon)
{
    return IrishGridToLatLon(core::TrimBlanks(p.zone), lat, lon, e, n, datum);
}
bool UserTm(const TCalPoint&, const MapProjectionParams& m, double e, double n, int datum, double& lat, double& lon)
{
    return UserTmToLatLon(lat, lon, datum, m.ProjOriginLat, m.ProjCentralMeridian, m.ProjScaleFactor,
                          m.ProjFalseEasting, m.ProjFalseNorthing, e, n);
}
bool Nzmg(const TCalPoint&, const MapProjectionParams&, double e, double n, int, double& lat, double& lon)
{
    return NzmgToLatLon(lat, lon, e, n);  // the grid carries its own datum
}
bool Swedish(const TCalPoint&, const MapProjectionParams&, double e, double n, int datum, double& lat, double& lon)
{
    SwedishGridToLatLon(lat, lon, datum, e, n);
    return true;
}
// Adapts the grids whose converters share one parameter list, so that KeyTable can hold them all
// as one function pointer type. The zone and the projection parameters are not passed on.
template <bool (*F)(double&, double&, int, double, double)>
bool Plain(const TCalPoint&, const MapProjectionParams&, double e, double n, int datum, double& lat, double& lon)
{
    return F(lat, lon, datum, e, n);
}

// Says for one projection key which fields make a point complete by grid and which function reads
// them. A null inverse goes with group None: no point then counts as complete by grid, so
// PositionOf never reaches the call.
struct KeyEntry {
    const char* key;
    GridGroup group;
    GridInverse inverse;
};

// The keys are compared whole with what geodesy::ProjectionKey returns. Projections without a grid
// of their own here, such as "Merca" or "Lambe", read grid points as UTM and therefore need a zone
// as well.
const KeyEntry KeyTable[] = {
    {"Latit", GridGroup::ZoneEastingNorthing, Utm},
    {"Merca", GridGroup::ZoneEastingNorthing, Utm},
    {"Trans", GridGroup::EastingNorthing, UserTm},
    {"(UTM)", GridGroup::ZoneEastingNorthing, Utm},
    {"(BNG)", GridGroup::ZoneEastingNorthing, Bng},
    {"(IG)", GridGroup::ZoneEastingNorthing, Irish},
    {"(NZG)", GridGroup::EastingNorthing, Nzmg},
    {"(SG)", GridGroup::EastingNorthing, Swedish},
    {"(SUI)", GridGroup::EastingNorthing, Plain<SwissGridToLatLon>},
    {"(I) F", GridGroup::EastingNorthing, Plain<FrenchLambertIToLatLon>},
    {"(II)", GridGroup::EastingNorthing, Plain<FrenchLambertIIToLatLon>},
    {"(III)", GridGroup::EastingNorthing, Plain<FrenchLambertIIIToLatLon>},
    {"(IV)", GridGroup::EastingNorthing, Plain<FrenchLambertIVToLatLon>},
    {"Lambe", GridGroup::ZoneEastingNorthing, Utm},
    {"(A)La", GridGroup::ZoneEastingNorthing, Utm},
    {"(EQC)", GridGroup::ZoneEastingNorthing, Utm},
    {"Sinus", GridGroup::ZoneEastingNorthing, Utm},
    {"Polyc", GridGroup::ZoneEastingNorthing, Utm},
    {"Alber", GridGroup::ZoneEastingNorthing, Utm},
    {"Van D", GridGroup::ZoneEastingNorthing, Utm},
    {"Verti", GridGroup::ZoneEastingNorthing, Utm},
    {"(WIV)", GridGroup::ZoneEastingNorthing, Utm},
    {"Bonne", GridGroup::ZoneEastingNorthing, Utm},
    {"Robin", GridGroup::ZoneEastingNorthing, Utm},
    {"Space", GridGroup::ZoneEastingNorthing, Utm},
    {"(MT0)", GridGroup::EastingNorthing, Plain<MontanaSpToLatLon>},
    {"(ITA1", GridGroup::EastingNorthing, Plain<Italy1ToLatLon>},
    {"(ITA2", GridGroup::EastingNorthing, Plain<Italy2ToLatLon>},
    {"(VICM", GridGroup::EastingNorthing, Plain<VicmapToLatLon>},
    {"(VICG", GridGroup::EastingNorthing, Plain<VicgridToLatLon>},
};

// A projection outside the table: points by latitude/longitude are taken as on a
// "Latitude/Longitude" map; points given only by grid cannot be placed and are not used.
const KeyEntry UnknownKey{"", GridGroup::None, nullptr};

// The reference points into the static table or at UnknownKey, so callers may keep it.
const KeyEntry& EntryOf(const std::string& key)
{
    for (const KeyEntry& e : KeyTable)
        if (key == e.key) return e;
    return UnknownKey;
}

bool CompleteByLatLon(const TCalPoint& p)
{
    return CalPointCompleteByLatLon(p.latdeg, p.latmin, p.longdeg, p.longmin);
}

bool CompleteByGrid(const TCalPoint& p, GridGroup group)
{
    // Tests for blank fields only. Whether the text can be read as a number shows later, when
    // PositionOf converts it.
    switch (group) {
        case GridGroup::ZoneEastingNorthing:
            return !core::IsBlank(p.zone) && !core::IsBlank(p.easting) && !core::IsBlank(p.northing);
        case GridGroup::EastingNorthing:
            return !core::IsBlank(p.easting) && !core::IsBlank(p.northing);
        case GridGroup::None:
            break;
    }
    return false;
}

// Carries the same text that ShowCalibrationError displays, so the handler has no need to read it
// from the exception.
struct CalibrationError : std::runtime_error {
    CalibrationError() : std::runtime_error(CalibrationErrorText) {}
};

int PixelOf(const std::string& text)
{
    int value = 0;
    // A pixel text that is not an integer fails the whole calibration; the point is not just left
    // out.
    if (!core::TryStrToInt(text, value)) throw CalibrationError();
    return value;
}

// Parallel arrays packed from index 0, of which the first n entries count. Usable points 1, 4 and
// 9 of the table end up at 0, 1 and 2, so the fits must not take an index here for a point number.
struct UsablePoints {
    int n = 0;
    std::array<int, MaxCalPoints> px{}, py{};
    std::array<double, MaxCalPoints> e{}, north{};
};

// A usable point's position on the map datum, read from its latitude/longitude or its grid.
void PositionOf(const CalibrationSubject& map, const KeyEntry& entry, const TCalPoint& p, double& lat, double& lon)
{
    // Latitude/longitude wins when a point has both kinds of position; the grid fields are read
    // only when a degree or minute field is blank.
    if (CompleteByLatLon(p)) {
        try {
            lon = geodesy::DegMinTextToDegrees(core::Axis::Longitude, p.longdeg, p.longmin, p.longew);
            lat = geodesy::DegMinTextToDegrees(core::Axis::Latitude, p.latdeg, p.latmin, p.latns);
        } catch (const std::exception&) {
            throw CalibrationError();
        }
    } else if (!entry.inverse(p, map.params, core::TextToFloat(p.easting), core::TextToFloat(p.northing), map.datum,
                              lat, lon)) {
        throw CalibrationError();
    }
    // Some grid adapters always answer true, so a result that is not a number or is infinite has
    // to be caught here before it enters a fit.
    if (!std::isfinite(lat) || !std::isfinite(lon)) throw CalibrationError();
}

// Steps 3 and 4: the UTM meridian, the band of longitudes and the usable points in the
// projection's plane.
UsablePoints CollectPoints(const CalibrationSubject& map, const CalibrationRules& rules, const std::string& key,
                           const KeyEntry& entry)
{
    MapProjectionParams& params = map.params;
    const TCalPoint& first = map.points[1];
    // A first point at pixel (0, 0) with a zone fixes the UTM meridian, even if it is not included
    // in the fit. Zone 31 gives 6 * 31 - 183 = 3 degrees east. The test is on the text, so "00"
    // does not match.
    if (first.x == "0" && first.y == "0" && !core::IsBlank(first.zone))
        params.MapUtmCentralMeridian = 6.0 * core::TextToFloat(first.zone) - 183.0;
    const geodesy::ProjectionEntry* projection = geodesy::FindProjectionEntry(key);

    UsablePoints pts;
    std::array<double, MaxCalPoints> lat{}, lon{};
    for (int i = 1; i <= MaxCalPoints; ++i) {
        const TCalPoint& p = map.points[static_cast<std::size_t>(i)];
        // Points that are switched off or lack a pixel or a position are passed over silently;
        // only a filled-in point that cannot be converted is an error.
        if (!p.include || core::IsBlank(p.x) || core::IsBlank(p.y)) continue;
        if (!CompleteByLatLon(p) && !CompleteByGrid(p, entry.group)) continue;
        // The count goes up before the conversions. If one of them throws, the half-filled set is
        // lost with the function, so no caller sees it.
        const auto k = static_cast<std::size_t>(pts.n++);
        pts.px[k] = PixelOf(p.x);
        pts.py[k] = PixelOf(p.y);
        PositionOf(map, entry, p, lat[k], lon[k]);
    }
    // Takes the middle of the six-degree zone that holds the first usable longitude: -1.5 gives
    // floor(-0.25) * 6 + 3 = -3. It has to come before the window and the projection below, which
    // both read these parameters. A meridian already set from point 1 is kept.
    if (pts.n > 0 && rules.utmMeridianFromFirstPosition && key == "(UTM)" &&
        params.MapUtmCentralMeridian == geodesy::UtmCentralMeridianUnset)
        params.MapUtmCentralMeridian = std::floor(lon[0] / 6.0) * 6.0 + 3.0;

    const std::span<const double> lons(lon.data(), static_cast<std::size_t>(pts.n));
    // The window depends on all the longitudes together, which is why reading and projecting the
    // points are two separate loops. It is stored in the fit along with the coefficients.
    map.fit.LongitudeBand =
        geodesy::FitLongitudeWindow(lons, geodesy::ProjectionCentralMeridian(projection, params));
    for (std::size_t k = 0; k < lons.size(); ++k) {
        const double unwrapped = geodesy::IntoWindow(lon[k], map.fit.LongitudeBand);
        double e = unwrapped, n = lat[k];
        // For an unknown projection e and n stay the longitude and latitude in degrees, so the fit
        // is made directly in degrees.
        if (entry.group != GridGroup::None &&
            !geodesy::ProjectionForward(projection, params, e, n, lat[k], unwrapped, map.datum))
            throw CalibrationError();
        if (!std::isfinite(e) || !std::isfinite(n)) throw CalibrationError();
        pts.e[k] = e;
        pts.north[k] = n;
    }
    return pts;
}

// Clears the two-point coefficients only; the affine and polynomial ones stay as they were.
void ZeroTwoPointFit(CalibrationFit& fit)
{
    fit.CalTopNorthing = fit.CalLeftEasting = fit.CalNorthingPerPixel = fit.CalEastingPerPixel = 0.0;
}

void ShowCalibrationError()
{
    platform::MessageDlg(core::ResourceString(CalibrationErrorText), platform::MsgDlgType::Error, platform::mbOK);
}

bool FitTwoPoints(const UsablePoints& p, bool acrossDateLine, CalibrationFit& fit)
{
    // Each axis is fitted on its own, so the points must differ in both row and column or a
    // division by zero follows.
    if (p.py[1] == p.py[0] || p.px[1] == p.px[0]) return false;
    // Latitudes 50 at row 100 and 49 at row 300 give -1 / 200 = -0.005 per row, and the top comes
    // out as 50 - 100 * -0.005 = 50.5.
    const double nPer = (p.north[1] - p.north[0]) / (p.py[1] - p.py[0]);
    // A lat/lon map from east of the 180th meridian to west of it spans the meridian
    // eastwards, not the rest of the world westwards.
    const double eastSpan =
        acrossDateLine && p.e[0] > 0 && p.e[1] < 0 ? (180 + p.e[1]) + (180 - p.e[0]) : p.e[1] - p.e[0];
    // With the date line rule, longitudes 170 and -170 span 10 + 10 = 20 degrees instead of -340;
    // over 400 columns that is 0.05 per pixel.
    const double ePer = eastSpan / (p.px[1] - p.px[0]);
    const double top = p.north[0] - p.py[0] * nPer;
    const double left = p.e[0] - p.px[0] * ePer;
    // Nothing is written to the fit until all four values are known to be finite. On failure the
    // caller clears it.
    if (!std::isfinite(nPer) || !std::isfinite(ePer) || !std::isfinite(top) || !std::isfinite(left))
        return false;
    fit.CalNorthingPerPixel = nPer;
    fit.CalEastingPerPixel = ePer;
    fit.CalTopNorthing = top;
    fit.CalLeftEasting = left;
    return true;
}

bool FitThreePoints(const UsablePoints& p, CalibrationFit& fit)
{
    // Fails when the three pixels, or the three projected positions, lie on one line.
    if (SolveThreePointAffine({p.px[0], p.px[1], p.px[2]}, {p.py[0], p.py[1], p.py[2]},
                              {p.e[0], p.e[1], p.e[2]}, {p.north[0], p.north[1], p.north[2]},
                              fit.CalAffineForward, fit.CalAffineInverse))
        return true;
    // No unique transform: a calibration that places nothing, never a division by zero.
    fit.CalAffineForward.fill(0.0);
    fit.CalAffineInverse.fill(0.0);
    return false;
}

bool FitPolynomial(const UsablePoints& p, bool secondOrder, CalibrationFit& fit)
{
    const auto n = static_cast<std::size_t>(p.n);
    const std::span<const int> px(p.px.data(), n), py(p.py.data(), n);
    const std::span<const double> e(p.e.data(), n), north(p.north.data(), n);
    // Both orders fill the same four coefficient arrays, so the fit type must be read along with
    // them to know how to evaluate them.
    const int result = secondOrder ? data::FitQuadraticCalibration(p.n, px, py, e, north, fit.CalPolyReverseE,
                                                                   fit.CalPolyReverseN, fit.CalPolyForwardX,
                                                                   fit.CalPolyForwardY)
                                   : data::FitLinearCalibration(p.n, px, py, e, north, fit.CalPolyReverseE,
                                                                fit.CalPolyReverseN, fit.CalPolyForwardX,
                                                                fit.CalPolyForwardY);
    return result == data::FitOk;
}

}  // namespace

bool CalPointCompleteByLatLon(const std::string& latdeg, const std::string& latmin, const std::string& longdeg,
                              const std::string& longmin)
{
    return !core::IsBlank(latdeg) && !core::IsBlank(latmin) && !core::IsBlank(longdeg) && !core::IsBlank(longmin);
}

bool CalPointCompleteByGrid(const std::string& key, const std::string& zone, const std::string& easting,
                            const std::string& northing)
{
    // Wraps the texts in a temporary point so that callers with loose fields get the same
    // completeness rule as the engine.
    TCalPoint p;
    p.zone = zone;
    p.easting = easting;
    p.northing = northing;
    return CompleteByGrid(p, EntryOf(key).group);
}

CalibrationOutcome FitCalibration(const CalibrationSubject& map, const CalibrationRules& rules)
{
    const std::string key = geodesy::ProjectionKey(map.projectionName);
    const KeyEntry& entry = EntryOf(key);
    CalibrationFit& fit = map.fit;
    // Each run starts without a meridian, so that one from an earlier calibration is not taken for
    // this map's. Type '0' stands until enough points are found.
    map.params.MapUtmCentralMeridian = geodesy::UtmCentralMeridianUnset;
    fit.CalibrationFitType = '0';

    UsablePoints pts;
    try {
        pts = CollectPoints(map, rules, key, entry);
    } catch (const CalibrationError&) {
        // Type '2' goes with coefficients zeroed on the next line, so that those of an earlier
        // two-point fit are not used.
        fit.CalibrationFitType = rules.failedFitPlacesNothing ? '0' : '2';
        ZeroTwoPointFit(fit);
        ShowCalibrationError();
        return CalibrationOutcome::PointsFailed;
    }

    // Six points get '5' even with polyCal on, and seven get '6'. Without polyCal any number from
    // four up gets '5'.
    if (pts.n == 2) fit.CalibrationFitType = '2';
    else if (pts.n == 3) fit.CalibrationFitType = '3';
    else if (pts.n >= 4) fit.CalibrationFitType = map.polyCal && pts.n >= 7 ? '6' : '5';

    bool ok = true;
    switch (fit.CalibrationFitType) {
        case '2':
            ok = FitTwoPoints(pts, rules.twoPointAcrossDateLine, fit);
            if (!ok) ZeroTwoPointFit(fit);
            break;
        case '3': ok = FitThreePoints(pts, fit); break;
        case '5': ok = FitPolynomial(pts, false, fit); break;
        case '6': ok = FitPolynomial(pts, true, fit); break;
        // With no or one usable point the type stays '0' and no message is shown; the caller
        // learns it from the outcome alone.
        default: return CalibrationOutcome::TooFewPoints;
    }
    if (ok) return CalibrationOutcome::Fitted;
    ShowCalibrationError();
    if (rules.failedFitPlacesNothing) fit.CalibrationFitType = '0';
    return CalibrationOutcome::FitFailed;
}

bool CalculateMapCalibration()
{
    // The index must be refreshed first, because the subject built below takes it by value.
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(Calibration().MapDatumName);
    // The subject refers to the live calibration state, so the meridian and coefficients are
    // written straight into it. With the default rules, two points do not span the date line and a
    // failed fit keeps its type.
    const CalibrationOutcome outcome = FitCalibration(
        {Calibration().CalPoints, Calibration().MapProjectionName, core::TheMapSession().SourceDatumIndex, MapPolyCal,
         geodesy::MapProjection(), Calibration().Fit},
        CalibrationRules{});
    // Runs for a "Trans" map once its points were converted, even if there were too few of them or
    // the fit failed.
    if (outcome != CalibrationOutcome::PointsFailed &&
        geodesy::ProjectionKey(Calibration().MapProjectionName) == "Trans")
        CopyMapUserGrid();
    return outcome == CalibrationOutcome::Fitted;
}

}  // namespace data
