// Painting of the navigation and moving-map overlays.
#include "navigation/ui/navigation_overlays.h"

#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "core/globals.h"
#include "core/units.h"
#include "core/string_helpers.h"
#include "core/ui/color_combo.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"
#include "gps/nmea_input.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/object_canvas.h"
#include "navigation/moving_map.h"
#include "navigation/navigation.h"
#include "navigation/ui/compass_rose.h"
#include "navigation/ui/pointer_pictures.h"
#include "platform/ui/qt_text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace navigation {

namespace {

// Paints route legs, navigation marks, the live track tail and the moving-map position, taking
// fixes, settings and navigation state from shared globals. On the main map, positions become map
// pixels through Pixel, the pane offsets hOff and vOff come off last, and a line is dropped when
// either end cannot be placed. The moving-map pointer instead starts from the MapX and MapY
// already held in its state. Leg labels combine LegLabelText for the wording with PlaceLegLabel
// for the geometry. The two overview functions go through mapview::ThumbnailPixel and leave their
// pen changes in the caller's painter.
constexpr int ManOverboardFormat = 7;

// Waypoint numbers count from 1, so a 0 or negative number in a route slot means no waypoint here.
bool IsWaypoint(int n) { return n >= 1 && n <= data::WaypointSlots; }
// Does no range check of its own, so callers test IsWaypoint first.
const data::WayPoints& Waypoint(int n) { return data::WaypointTable[static_cast<std::size_t>(n)]; }
// Only 0/0 counts as unset; a point on the equator or on the zero meridian alone still has a
// position.
bool HasPosition(const data::WayPoints& wp) { return wp.Lat != 0 || wp.Lon != 0; }

bool Pixel(double lat, double lon, int& x, int& y)
{
    return data::PlaceOnMap(lat, lon, x, y);
}

bool ReplayShowing(const OverlayLinks& links) { return links.ReplayWindowVisible(); }

QPen Pen(const QColor& colour, int width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void DrawLegLabel(QPainter& p, int hOff, int vOff, double zoomPercent, const data::WayPoints& from,
                  const data::WayPoints& to, int x1, int y1, int x2, int y2)
{
    // Two ends at the same position have no bearing to print, so the leg gets no label.
    if (from.Lat == to.Lat && from.Lon == to.Lon) return;
    const std::string text = LegLabelText(from.Lat, from.Lon, to.Lat, to.Lon);
    // The width must be measured with the painter's current font before placing, because the label
    // is centred by moving its start back half that width.
    const int width = p.fontMetrics().horizontalAdvance(platform::ToQString(text));
    LegLabelPlace place;
    if (!PlaceLegLabel(x1, y1, x2, y2, width, place)) return;
    // PlaceLegLabel works in map pixels before the offsets, so they come off only here.
    mapview::DrawRotatedLabel(p, place.x - hOff, place.y - vOff, text, place.angle, zoomPercent);
}

// A leg: yellow underneath, the route or active-leg colour over it.
void DrawLeg(QPainter& p, int x1, int y1, int x2, int y2, bool active)
{
    // The yellow line is 4 wide and the coloured one 2, so a yellow edge stays visible on both
    // sides. Swapping the order would hide the colour.
    p.setPen(Pen(core::ColorFromTColor(core::clYellow), 4));
    p.drawLine(x1, y1, x2, y2);
    p.setPen(Pen(
        core::ColorFromTColor(active ? core::TheSettings().ActiveLegLineColor : core::TheSettings().LegLineColor), 2));
    p.drawLine(x1, y1, x2, y2);
}

}  // namespace

std::string LegLabelText(double fromLat, double fromLon, double toLat, double toLon)
{
    const double d = geodesy::DistanceInUnit("", fromLat, fromLon, toLat, toLon);
    const double b = geodesy::BearingDegrees(fromLat, fromLon, toLat, toLon);
    // With the moving map on, the variation comes from the fix. Otherwise the manual value is
    // used, and failing that the one calculated for the start of the leg.
    double variation = gps::FixStateOf().MagVar;
    if (!MovingMapStateOf().MovingMapOn) {
        variation = data::ManualMagneticVariation();
        if (variation == geodesy::kNoMagneticVariation) variation = geodesy::GetMagneticVariation(fromLat, fromLon);
    }
    // NoCourse stays in place when no variation is known, and it makes the label fall back to the
    // true bearing below.
    double m = gps::NoCourse;
    if (variation != geodesy::kNoMagneticVariation) {
        m = std::fmod(b - variation, 360.0);
        // fmod keeps the sign of its first operand: a true bearing of 10 with a variation of 15
        // gives -5, which becomes 355.
        if (m < 0) m += 360.0;
    }
    const bool trueBearing = core::TrueBearings() || m == gps::NoCourse;
    // The degree sign is the single byte B0, as in Latin-1, so this string is not valid UTF-8.
    return " " + core::FormatFixed(d, 10, 2) + "  " + core::FormatFixed(trueBearing ? b : m, 10, 0) + "\xB0" +
           " " + core::ResourceString(trueBearing ? "Tr" : "Mg") + " ";
}

// Starts at the middle of the leg and steps back half the text width along it. For (0,0) to
// (100,100) and a width of 40, the middle is (50,50), the slope 45 degrees and the start (36,36);
// the quadrant step then gives (31,41) at 315 degrees.
bool PlaceLegLabel(int x1, int y1, int x2, int y2, int w, LegLabelPlace& place)
{
    int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const int dx = x2 - x1, dy = y2 - y1;
    double angle = 0;
    // A vertical leg is handled apart because the slope below divides by dx.
    if (dx == 0) {
        angle = 90;
        my = static_cast<int>(std::lround(dy > 0 ? my - w / 2.0 : my + w / 2.0));
    } else if (dy == 0) {
        mx = static_cast<int>(std::lround(mx - w / 2.0));
    } else {
        // atan stays between -90 and 90 whichever way the leg runs, so the text is not turned
        // upside down. The cast keeps dy / dx from being cut to a whole number.
        angle = std::round(std::atan(static_cast<double>(dy) / dx) * 180.0 / std::numbers::pi * 10.0) / 10.0;
        const double c = std::cos(angle * std::numbers::pi / 180.0), s = std::sin(angle * std::numbers::pi / 180.0);
        if (c == 0 || s == 0) return false;
        mx = static_cast<int>(std::lround(mx - c * w / 2.0));
        my = static_cast<int>(std::lround(my - s * w / 2.0));
    }
    // Each branch reverses the sign of the slope, because pixel y grows downwards, and shifts the
    // label 5 pixels each way to the lower side of the line so that it does not sit on it.
    if (dx >= 0 && dy >= 0) {
        angle = 360 - angle;
        mx -= 5;
        my += 5;
    } else if (dx > 0 && dy < 0) {
        angle = -angle;
        mx += 5;
        my += 5;
    } else if (dx < 0 && dy >= 0) {
        angle = 360 - angle;
        mx += 5;
        my += 5;
    } else {
        angle = -angle;
        mx -= 5;
        my += 5;
    }
    place = {mx, my, angle};
    return true;
}

void DrawActiveRouteLeg(QPainter& p, const OverlayLinks& links, int hOff, int vOff, double zoomPercent)
{
    const TNavigationState& n = NavigationStateOf();
    const int target = core::TheSettings().NavTargetWaypoint;
    // While the target waypoint has this display format, the whole route is left out, not just its
    // active leg.
    if (IsWaypoint(target) && Waypoint(target).DisplayFormat == ManOverboardFormat) return;
    p.save();
    // Route slots are counted from 1 here; slot 0 is not read.
    const int first = n.RoutePoints[1];
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (IsWaypoint(first) && HasPosition(Waypoint(first)) && (n.OriginLat != 0 || n.OriginLon != 0) &&
        Pixel(n.OriginLat, n.OriginLon, x1, y1) &&
        Pixel(Waypoint(first).Lat, Waypoint(first).Lon, x2, y2)) {
        // The leg from the starting position has no previous waypoint to compare, so leg number 1
        // together with the target marks it as active.
        DrawLeg(p, x1 - hOff, y1 - vOff, x2 - hOff, y2 - vOff,
                core::TheSettings().ActiveRouteLeg == 1 && target == first);
        if (core::TheSettings().ShowLegDetails) {
            // A temporary waypoint carries the starting position, since DrawLegLabel takes
            // waypoints but reads only their Lat and Lon.
            data::WayPoints origin;
            origin.Lat = n.OriginLat;
            origin.Lon = n.OriginLon;
            DrawLegLabel(p, hOff, vOff, zoomPercent, origin, Waypoint(first), x1, y1, x2, y2);
        }
    }
    // Each pass reads slot i + 1, so stopping below the limit keeps that read within the route
    // slots. Four waypoints give legs 1-2, 2-3 and 3-4; a single one gives none.
    const int limit = std::min(core::TheSettings().NumRouteWaypoints, data::RoutePointSlots);
    for (int i = 1; i < limit; ++i) {
        const int a = n.RoutePoints[static_cast<std::size_t>(i)], b = n.RoutePoints[static_cast<std::size_t>(i + 1)];
        // An unusable point removes the legs on both sides of it; its neighbours are not joined
        // directly.
        if (!IsWaypoint(a) || !IsWaypoint(b) || !HasPosition(Waypoint(a)) || !HasPosition(Waypoint(b))) continue;
        if (links.WaypointDragged(a) || links.WaypointDragged(b)) continue;
        if (!Pixel(Waypoint(a).Lat, Waypoint(a).Lon, x1, y1) ||
            !Pixel(Waypoint(b).Lat, Waypoint(b).Lon, x2, y2))
            continue;
        // Both ends are compared because a waypoint may occur twice: in the route 3, 7, 5, 7 with
        // target 7 and previous waypoint 5, only the leg 5-7 is active.
        DrawLeg(p, x1 - hOff, y1 - vOff, x2 - hOff, y2 - vOff, b == target && a == n.PreviousWaypoint);
        if (core::TheSettings().ShowLegDetails)
            DrawLegLabel(p, hOff, vOff, zoomPercent, Waypoint(a), Waypoint(b), x1, y1, x2, y2);
    }
    p.restore();
}

void DrawNavigationLine(QPainter& p, const OverlayLinks& links, int hOff, int vOff)
{
    const int target = core::TheSettings().NavTargetWaypoint;
    // The IsWaypoint test also guards the table lookup that follows.
    if (data::MapOpening || !core::TheSettings().ShowLineFromPosition ||
        (gps::FixStateOf().Lat == 0 && gps::FixStateOf().Lon == 0) || ReplayShowing(links) || !IsWaypoint(target))
        return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!Pixel(Waypoint(target).Lat, Waypoint(target).Lon, x1, y1) ||
        !Pixel(gps::FixStateOf().Lat, gps::FixStateOf().Lon, x2, y2))
        return;
    p.save();
    p.setPen(QPen(Qt::magenta, 1));
    p.drawLine(x1 - hOff, y1 - vOff, x2 - hOff, y2 - vOff);
    p.restore();
}

void DrawNavigationStartMark(QPainter& p, int hOff, int vOff, double zoomPercent)
{
    const TNavigationState& n = NavigationStateOf();
    if (data::MapOpening || (n.OriginLat == 0 && n.OriginLon == 0) || core::TheSettings().NavTargetWaypoint <= 0)
        return;
    int x = 0, y = 0;
    if (!Pixel(n.OriginLat, n.OriginLon, x, y)) return;
    x -= hOff;
    y -= vOff;
    p.save();
    p.setPen(QPen(Qt::blue, 1));
    p.drawLine(x - 5, y, x + 5, y);
    p.drawLine(x, y - 5, x, y + 5);
    p.setPen(QPen(Qt::blue, 2));
    p.setBrush(Qt::NoBrush);
    // A QRect made from two corner points includes both, so it is 21 pixels wide and centred on
    // the cross.
    p.drawEllipse(QRect(QPoint(x - 10, y - 10), QPoint(x + 10, y + 10)));
    if (core::TheSettings().ShowLegDetails) {
        const int h = p.fontMetrics().height();
        // The 13 pixels put the text clear of the circle, whose radius is 10.
        mapview::DrawRotatedLabel(p, x + 13, y - h / 2, " " + core::ResourceString("Start") + " ", 0, zoomPercent);
    }
    p.restore();
}

// Joins the last logged point of track 1 to the present fix, so the drawn track reaches the
// position between two logged points.
void DrawLiveTrackTail(QPainter& p, const OverlayLinks& links, int hOff, int vOff)
{
    if ((gps::FixStateOf().Lat == 0 && gps::FixStateOf().Lon == 0) || ReplayShowing(links)) return;
    const data::TTrackPointRec* last = data::TrackTable[1].Tail;
    // An empty track has a null Tail, which must be ruled out before its position is read.
    if (!core::TheSettings().AutoLogTrackToMap || !last || core::TheSettings().TrackLogDistance <= 0) return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!Pixel(last->Lat, last->Lon, x1, y1) ||
        !Pixel(gps::FixStateOf().Lat, gps::FixStateOf().Lon, x2, y2))
        return;
    p.save();
    p.setPen(Pen(core::ColorFromTColor(core::TheSettings().TrackColor), core::TheSettings().TrackWidth));
    p.drawLine(x1 - hOff, y1 - vOff, x2 - hOff, y2 - vOff);
    p.restore();
}

// Draws from the bottom up: range rings, compass rose, projected track line and finally the
// pointer, so the pointer lies over the rest.
void DrawMovingMapPosition(QPainter& p, int hOff, int vOff, double zoomPercent)
{
    const TMovingMapState& s = MovingMapStateOf();
    if (data::MapOpening || (gps::FixStateOf().Lat == 0 && gps::FixStateOf().Lon == 0) ||
        (s.MapX == 0 && s.MapY == 0) || !s.PointerBitmap)
        return;
    const int cx = s.MapX - hOff, cy = s.MapY - vOff;
    p.save();
    const core::TRangeRings& rings = core::TheSettings().RangeRings;
    // The scale is a divisor below, so a map without a positive one gets no rings.
    if (rings.On && data::MapFile().MapMetresPerPixelX > 0) {
        p.setPen(QPen(core::ColorFromTColor(rings.Color), rings.Width));
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= rings.Count; ++i) {
            // Multiplying by i before rounding keeps errors from adding up. Rings of 1000 m at 5 m
            // a pixel and 50 percent zoom have radii of 100, 200, 300 pixels.
            const int r = static_cast<int>(
                std::lround(rings.RadiusMetres / data::MapFile().MapMetresPerPixelX * zoomPercent * 0.01 * i));
            p.drawEllipse(QPoint(cx, cy), r, r);
        }
    }
    if (core::TheMapSession().CompassRose.Shown) {
        CompassRosePlace rose;
        rose.mode = "mm";
        rose.offsetX = hOff;
        rose.offsetY = vOff;
        rose.x = cx;
        rose.y = cy;
        rose.course = gps::FixStateOf().LastCourse;
        rose.variation = gps::FixStateOf().MagVar;
        rose.northAngle = s.NorthAngle;
        DrawCompassRose(p, rose);
    }
    if (core::TheMapSession().ProjectTrackLine) {
        p.setPen(QPen(core::ColorFromTColor(core::TheMapSession().ProjectTrackLineColor),
                      core::TheMapSession().ProjectTrackLineWidth, Qt::DotLine));
        // In opaque mode Qt fills the gaps of the dotted line with the background colour, so it
        // shows as colour on white over any map. Transparent mode is put back before the pointer
        // is drawn.
        p.setBackground(Qt::white);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.drawLine(cx, cy, s.ProjectedLineEnd.x - hOff, s.ProjectedLineEnd.y - vOff);
        p.setBackgroundMode(Qt::TransparentMode);
    }
    // The pointer: solid, or ANDed with the map so that the map shows through its colour.
    const int left = cx - s.PointerSize / 2, top = cy - s.PointerSize / 2;
    // The mode also applies to the red circle below and lasts until restore.
    if (!core::TheSettings().PointerSolidColor) p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // Without smoothing an edge pixel is either fully painted or untouched; partly covered pixels
    // would not suit the AND.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The x of the first corner doubles as a marker: with no known course there is no direction to
    // point in, so a ring takes the place of the polygon.
    if (s.PointerPolygon[0].x == CourseUnknownOutline) {
        p.setPen(QPen(Qt::red, 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(cx, cy), 11, 11);
    } else {
        DrawPointerPolygon(p, s.PointerPolygon, left, top, core::ColorFromTColor(core::TheSettings().PointerColor));
    }
    p.restore();
}

// Joins consecutive waypoints without labels or active-leg colour. The painter is not saved, so
// the pen set here remains afterwards.
void DrawOverviewNavigationRoute(QPainter& p, double scaleX, double scaleY)
{
    const TNavigationState& n = NavigationStateOf();
    p.setPen(QPen(core::ColorFromTColor(core::TheSettings().LegLineColor), 1));
    const int limit = std::min(core::TheSettings().NumRouteWaypoints, data::RoutePointSlots);
    for (int i = 1; i < limit; ++i) {
        const int a = n.RoutePoints[static_cast<std::size_t>(i)], b = n.RoutePoints[static_cast<std::size_t>(i + 1)];
        if (!IsWaypoint(a) || !IsWaypoint(b) || !HasPosition(Waypoint(a)) || !HasPosition(Waypoint(b))) continue;
        QPoint from, to;
        if (mapview::ThumbnailPixel(Waypoint(a).Lat, Waypoint(a).Lon, scaleX, scaleY, from) &&
            mapview::ThumbnailPixel(Waypoint(b).Lat, Waypoint(b).Lon, scaleX, scaleY, to))
            p.drawLine(from, to);
    }
}

void DrawOverviewPosition(QPainter& p, double scaleX, double scaleY)
{
    const TMovingMapState& s = MovingMapStateOf();
    const gps::FixState& fix = gps::FixStateOf();
    QPoint at;
    // MapX and MapY serve only to tell that the moving map has a position; the mark itself is
    // placed from the fix.
    if (data::MapOpening || (fix.Lat == 0 && fix.Lon == 0) || (s.MapX == 0 && s.MapY == 0) ||
        !mapview::ThumbnailPixel(fix.Lat, fix.Lon, scaleX, scaleY, at))
        return;
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 5, 5);
    p.drawLine(at.x() - 5, at.y(), at.x() + 5, at.y());
    p.drawLine(at.x(), at.y() - 5, at.x(), at.y() + 5);
}

}  // namespace navigation
