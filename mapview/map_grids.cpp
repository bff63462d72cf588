// Grid lines and labels of the two map grids, clipped to the grid clip polygon and placed in
// map pixels through the loaded map's calibration.
#include "mapview/map_grids.h"

#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/map_pixel.h"
#include "data/polygons.h"
#include "data/line_clipping.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/map_projection.h"
#include "geodesy/national_grids.h"
#include "geodesy/position_text.h"
#include "geodesy/transverse_mercator.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace mapview {

namespace {

// Turns grid settings into line segments and placed labels for one drawing area, without drawing
// them itself. The clip polygon and the datum switch held here come from BuildGridClipPolygon,
// which has to run before a grid is computed and again when the map, its calibration or the datums
// change. ComputeLatLonGrid and ComputeProjectedGrid sample the area's edges for its extent, walk
// the grid lines in short steps and pass each step to a GridBuilder. The builder clips the step to
// the polygon, places it through the calibration and appends to the GridPicture. GridPicturesKey
// packs the inputs of both calculations into one comparable string.
GridState gridState;

// Halves go to the even neighbour, so 1.5 and 2.5 both give 2.
int Round(double value) { return core::RoundHalfEven(value); }

// Labelled lines have no cap of their own; on the screen they end with the 50th label.
constexpr int kNoLimit = 1 << 30;

// Index 0 stands for no separate display datum. Both ToGridDatum and PlacePixel ask here, so
// positions are converted out of the grid datum exactly when they were converted into it.
bool DisplayDatumApplies() { return gridState.GridDatumConversion && core::TheMapSession().DisplayDatumIndex != 0; }

// The datum grid positions are worked out in.
int GridDatum()
{
    return core::TheMapSession().DisplayDatumIndex != 0 ? core::TheMapSession().DisplayDatumIndex
                                                       : core::TheMapSession().SourceDatumIndex;
}

// Converts in place from the map's source datum, which the calibration works in. PlacePixel does
// the reverse before it asks the calibration for a pixel.
void ToGridDatum(double& lat, double& lon)
{
    if (DisplayDatumApplies())
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DisplayDatumIndex, lat,
                              lon);
}

// ---- conversions of the other grid, one row per position format

using GridForward = bool (*)(const std::string& zone, double lat, double lon, double& e, double& n, int datum);
using GridInverse = bool (*)(const std::string& zone, double e, double n, double& lat, double& lon, int datum);

// Parameters of a transverse Mercator grid: degrees for the origin, metres for the false offsets.
// With kBng the origin at 49 N, 2 W gets easting 400000 and northing -100000.
struct TmConstants {
    double originLat, centralMeridian, scale, falseEasting, falseNorthing;
};
constexpr TmConstants kBng{49, -2, 0.9996012717, 400000, -100000};
constexpr TmConstants kIrish{53.5, -8, 1.000035, 200000, 250000};

// The constants are a template argument, so each instance is a plain function with the GridForward
// signature the table needs. The zone is ignored because these grids have a single origin.
template <const TmConstants& C>
bool TmForward(const std::string&, double lat, double lon, double& e, double& n, int datum)
{
    return geodesy::LatLonToUserTm(e, n, datum, C.originLat, C.centralMeridian, C.scale, C.falseEasting,
                                   C.falseNorthing, lat, lon);
}
template <const TmConstants& C>
bool TmInverse(const std::string&, double e, double n, double& lat, double& lon, int datum)
{
    return geodesy::UserTmToLatLon(lat, lon, datum, C.originLat, C.centralMeridian, C.scale, C.falseEasting,
                                   C.falseNorthing, e, n);
}

// The zone is imposed, not worked out from the position. A line that runs over a zone boundary
// therefore keeps one continuous set of eastings; the zone that comes back is dropped.
bool UtmForward(const std::string& zone, double lat, double lon, double& e, double& n, int datum)
{
    std::string zoneOut;
    geodesy::LatLonToUtmInZone(zone, zoneOut, e, lat, lon, n, datum);
    return true;
}
bool UtmInverse(const std::string& zone, double e, double n, double& lat, double& lon, int datum)
{
    geodesy::UtmToLatLon(zone, "", lat, e, n, lon, datum);
    return true;
}

// Reads the user grid parameters from the session on each call, so a change takes effect without
// touching the table. GridPicturesKey has to include these same five values.
bool UserForward(const std::string&, double lat, double lon, double& e, double& n, int datum)
{
    return geodesy::LatLonToUserTm(e, n, datum, core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0,
                                   core::TheMapSession().UserGridK0, core::TheMapSession().UserGridX0,
                                   core::TheMapSession().UserGridY0, lat, lon);
}
bool UserInverse(const std::string&, double e, double n, double& lat, double& lon, int datum)
{
    return geodesy::UserTmToLatLon(lat, lon, datum, core::TheMapSession().UserGridLat0,
                                   core::TheMapSession().UserGridLon0, core::TheMapSession().UserGridK0,
                                   core::TheMapSession().UserGridX0, core::TheMapSession().UserGridY0, e, n);
}

// Adapts a conversion without a zone to the table's signature. The wrapped functions take their
// two outputs first, then the datum, then the inputs; the inverse adapter below follows the same
// order.
template <bool (*F)(double&, double&, int, double, double)>
bool PlaneForward(const std::string&, double lat, double lon, double& e, double& n, int datum)
{
    return F(e, n, datum, lat, lon);
}
template <bool (*F)(double&, double&, int, double, double)>
bool PlaneInverse(const std::string&, double e, double n, double& lat, double& lon, int datum)
{
    return F(lat, lon, datum, e, n);
}

// Neither zone nor datum is passed on: the conversion takes just the position, so the grid datum
// has no influence on this row.
bool NzForward(const std::string&, double lat, double lon, double& e, double& n, int)
{
    return geodesy::LatLonToNzmg(e, n, lat, lon);
}
bool NzInverse(const std::string&, double e, double n, double& lat, double& lon, int)
{
    return geodesy::NzmgToLatLon(lat, lon, e, n);
}
bool SwedishForward(const std::string&, double lat, double lon, double& e, double& n, int datum)
{
    geodesy::LatLonToSwedishGrid(e, n, datum, lat, lon);
    return true;
}
bool SwedishInverse(const std::string&, double e, double n, double& lat, double& lon, int datum)
{
    geodesy::SwedishGridToLatLon(lat, lon, datum, e, n);
    return true;
}

// One position format with its two conversions. Both must describe the same grid, since the extent
// is found with forward and the line ends are brought back with inverse.
struct ProjectedGridEntry {
    const char* code;
    GridForward forward;
    GridInverse inverse;
};

const ProjectedGridEntry kProjectedGrids[] = {
    {"utm", UtmForward, UtmInverse},
    {"mgrs", UtmForward, UtmInverse},
    {"bng", TmForward<kBng>, TmInverse<kBng>},
    {"ig", TmForward<kIrish>, TmInverse<kIrish>},
    {"user", UserForward, UserInverse},
    {"nzg", NzForward, NzInverse},
    {"sg", SwedishForward, SwedishInverse},
    {"sw", PlaneForward<geodesy::LatLonToSwissGrid>, PlaneInverse<geodesy::SwissGridToLatLon>},
    {"f1", PlaneForward<geodesy::LatLonToFrenchLambertI>, PlaneInverse<geodesy::FrenchLambertIToLatLon>},
    {"f2", PlaneForward<geodesy::LatLonToFrenchLambertII>, PlaneInverse<geodesy::FrenchLambertIIToLatLon>},
    {"f3", PlaneForward<geodesy::LatLonToFrenchLambertIII>, PlaneInverse<geodesy::FrenchLambertIIIToLatLon>},
    {"f4", PlaneForward<geodesy::LatLonToFrenchLambertIV>, PlaneInverse<geodesy::FrenchLambertIVToLatLon>},
    {"mtsp2500", PlaneForward<geodesy::LatLonToMontanaSp>, PlaneInverse<geodesy::MontanaSpToLatLon>},
    {"italy1", PlaneForward<geodesy::LatLonToItaly1>, PlaneInverse<geodesy::Italy1ToLatLon>},
    {"italy2", PlaneForward<geodesy::LatLonToItaly2>, PlaneInverse<geodesy::Italy2ToLatLon>},
    {"vicmap", PlaneForward<geodesy::LatLonToVicmap>, PlaneInverse<geodesy::VicmapToLatLon>},
    {"vicgrid", PlaneForward<geodesy::LatLonToVicgrid>, PlaneInverse<geodesy::VicgridToLatLon>},
};

// The match is exact and case-sensitive. A null result means the format has no plane grid here,
// and ProjectedGridForward and ProjectedGridInverse turn it into false.
const ProjectedGridEntry* FindProjectedGrid(const std::string& code)
{
    for (const ProjectedGridEntry& entry : kProjectedGrids)
        if (code == entry.code) return &entry;
    return nullptr;
}

// ---- drawing of one grid

// The last two results of a function of a position: consecutive steps of a line share an
// end, so each point is converted once.
template <typename Result>
class PointMemo {
public:
    // The returned reference points into the memo and may be overwritten by a later call, so
    // callers copy the result before asking again.
    template <typename F>
    const Result& Get(double a, double b, F&& compute)
    {
        // Exact comparison of doubles works because the next step of a walk starts from the very
        // value computed as the end of the previous one. After step A-B, step B-C finds B and
        // computes C.
        for (Entry& e : entries_)
            if (e.valid && e.a == a && e.b == b) return e.result;
        Entry& e = entries_[next_];
        // Switches between slots 0 and 1, so a new result replaces the older of the two. In the
        // walk A, B, C the slot of A is reused and B stays for the next step.
        next_ ^= 1;
        e = {a, b, compute(a, b), true};
        return e.result;
    }

private:
    // valid keeps a fresh entry, whose key is 0, 0, from answering for a real position at 0, 0.
    struct Entry {
        double a = 0, b = 0;
        Result result{};
        bool valid = false;
    };
    Entry entries_[2];
    int next_ = 0;
};

// The failure is remembered along with the pixel, so a position that cannot be placed is not tried
// again for the neighbouring step.
struct PixelResult {
    int x = 0, y = 0;
    bool ok = false;
};

// Collects the segments and labels of one grid. It keeps references to the area, the measure and
// the picture, which must outlive it, and its memos hold for one clip polygon and calibration, so
// a builder serves a single calculation.
class GridBuilder {
public:
    GridBuilder(const GridArea& area, GridTextMeasure& measure, GridPicture& picture, int labelScreenShow)
        : area_(area), measure_(measure), picture_(picture), labelScreenShow_(labelScreenShow)
    {}

    // Where a position in the grid datum lands on the map; false when it cannot be placed.
    bool Pixel(double lat, double lon, int& x, int& y)
    {
        const PixelResult& p = pixels_.Get(lat, lon, [this](double a, double b) {
            PixelResult r;
            r.ok = PlacePixel(a, b, r.x, r.y);
            return r;
        });
        x = p.x;
        y = p.y;
        return p.ok;
    }

    // The conversion behind Pixel, without the memo. lat and lon are copies, so the datum
    // conversion below leaves the caller's values and the memo's keys alone.
    bool PlacePixel(double lat, double lon, int& x, int& y) const
    {
        if (DisplayDatumApplies())
            geodesy::ConvertDatum(core::TheMapSession().DisplayDatumIndex, core::TheMapSession().SourceDatumIndex, lat,
                                  lon);
        // Image modes place at 100 % directly: scaling a zoomed pixel back up would cost
        // up to 100 / zoom pixels.
        if (area_.mode == DrawTarget::Screen)
            data::LatLonToMapPixel(x, y, lat, lon);
        else
            data::LatLonToImagePixel(x, y, lat, lon);
        // One failed coordinate is enough to reject the position; a segment or label with such an
        // end is left out.
        return x != data::kPixelFailed && y != data::kPixelFailed;
    }

    // Appends a straight piece whose ends are already inside the clip polygon or on its border.
    // Coordinates are stored relative to the area's offset.
    void Segment(double lat1, double lon1, double lat2, double lon2, TColor colour, int width)
    {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!Pixel(lat1, lon1, x1, y1) || !Pixel(lat2, lon2, x2, y2)) return;
        // Screen pixels are at the current zoom, so the limits are scaled too: an image 2000
        // pixels wide at 50 % ends at 1000. Pieces outside the image or shrunk to one pixel are
        // dropped; the image modes keep their pieces unclipped.
        if (area_.mode == DrawTarget::Screen) {
            const int right = Round(core::TheMapSession().MapImageWidth * core::TheMapSession().ZoomPercent * 0.01);
            const int bottom = Round(core::TheMapSession().MapImageHeight * core::TheMapSession().ZoomPercent * 0.01);
            if (!data::ClipSegment(x1, y1, x2, y2, 0, 0, right, bottom)) return;
            if (x1 == x2 && y1 == y2) return;
        }
        picture_.segments.push_back(
            {x1 - area_.offsetX, y1 - area_.offsetY, x2 - area_.offsetX, y2 - area_.offsetY, colour, width});
    }

    // Draws the piece of the step (lat1, lon1)-(lat2, lon2) inside the clip polygon.
    void ClippedStep(double lat1, double lon1, double lat2, double lon2, TColor colour, int width)
    {
        // The clip test runs on lat/lon, before any pixel is computed, so a step with both ends
        // outside costs no calibration call and draws nothing.
        const bool in1 = Inside(lat1, lon1), in2 = Inside(lat2, lon2);
        if (in1 && in2) {
            Segment(lat1, lon1, lat2, lon2, colour, width);
        } else if (in1 != in2) {
            // Draws from the inside end to the crossing. The order of the ends is kept, so the
            // piece still runs in the direction of the walk.
            ForEachCrossing(lat1, lon1, lat2, lon2, [&](double lat, double lon) {
                if (in1)
                    Segment(lat1, lon1, lat, lon, colour, width);
                else
                    Segment(lat, lon, lat2, lon2, colour, width);
            });
        }
    }

    // Labels of one step of a labelled line. meridian: the line runs north-south (first end
    // north); otherwise it runs west-east (first end west).
    template <typename Text>
    void LabelStep(double lat1, double lon1, double lat2, double lon2, bool meridian, Text&& makeText)
    {
        std::string text;
        // The text is made on first use, because most steps of a line carry no label and
        // formatting would be wasted on them. Label texts have a space at both ends, so an empty
        // string reliably means not made yet.
        auto label = [&]() -> const std::string& {
            if (text.empty()) text = makeText();
            return text;
        };
        const bool in1 = Inside(lat1, lon1), in2 = Inside(lat2, lon2);
        if (in1 != in2) {
            // The line enters at the top (meridian, lower end inside) or the left border
            // (parallel, eastern end inside) when the second end is inside.
            const bool topOrLeft = in2;
            // Where the line leaves the polygon, at the bottom or right, a label depends on the
            // draw mode and the screen setting. The entry at the top or left is labelled
            // regardless of them.
            if (!topOrLeft && !FarBorderLabels()) return;
            ForEachCrossing(lat1, lon1, lat2, lon2, [&](double lat, double lon) {
                int px = 0, py = 0;
                if (!Pixel(lat, lon, px, py)) return;
                const auto [w, h] = measure_.Extent(label(), picture_.fontSize);
                int x = 0, y = 0;
                // Centres the label on the line and moves it inside the border. With a height of
                // 12 and a crossing at y 100, the top border gives y 103 and the bottom border
                // gives 85, so the text ends 3 pixels above it.
                if (meridian) {
                    x = px - w / 2;
                    y = topOrLeft ? py + 3 : py - h - 3;
                } else {
                    y = py - h / 2;
                    x = topOrLeft ? px + 1 + 4 : px + 1 - w - 4;
                }
                AddLabel(x - area_.offsetX, y - area_.offsetY, w, h, label());
            });
        } else if (in1 && EdgeLabels()) {
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!Pixel(lat1, lon1, x1, y1) || !Pixel(lat2, lon2, x2, y2)) return;
            int ix = 0, iy = 0;
            const bool crosses = meridian ? core::SegmentIntersection(ix, iy, x1, y1, x2, y2, area_.rectLeft,
                                                                     area_.rectTop, area_.rectRight, area_.rectTop)
                                          : core::SegmentIntersection(ix, iy, x1, y1, x2, y2, area_.rectLeft,
                                                                     area_.rectTop, area_.rectLeft, area_.rectBottom);
            if (!crosses) return;
            const auto [w, h] = measure_.Extent(label(), picture_.fontSize);
            if (meridian)
                AddLabel(ix - w / 2 - area_.offsetX, iy + 1 - area_.offsetY, w, h, label());
            else
                AddLabel(ix + 1 - area_.offsetX, iy - h / 2 - area_.offsetY, w, h, label());
        }
    }

private:
    // Memoised because ClippedStep and LabelStep test both ends, and neighbouring steps share one.
    bool Inside(double lat, double lon)
    {
        return inside_.Get(lat, lon, [](double a, double b) {
            return data::PointInPolygon(gridState.GridClipCount, gridState.GridClipLat, gridState.GridClipLon, b, a);
        });
    }

    // Crossings of the step with every edge of the clip polygon, as lat, lon.
    template <typename F>
    static void ForEachCrossing(double lat1, double lon1, double lat2, double lon2, F&& f)
    {
        const int n = gridState.GridClipCount;
        // Solves step and edge as two parametric lines, t along the step and u along the edge. For
        // a step from lat 50 to 52 at lon 1 and an edge at lat 51 from lon 0 to 2, det is -4, t
        // and u are both 0.5, and the crossing is lat 51, lon 1.
        for (int i = 0; i < n; ++i) {
            // The wrap closes the polygon, so it need not repeat its first point at the end.
            const int j = (i + 1) % n;
            const double x3 = gridState.GridClipLon[i], y3 = gridState.GridClipLat[i];
            const double x4 = gridState.GridClipLon[j], y4 = gridState.GridClipLat[j];
            const double dx1 = lon2 - lon1, dy1 = lat2 - lat1, dx2 = x4 - x3, dy2 = y4 - y3;
            const double det = dx1 * dy2 - dy1 * dx2;
            // Skips parallel pairs and the zero-length edges that BuildGridClipPolygon produces by
            // adding each image corner twice. Without this the division below would give
            // infinities or NaN.
            if (det == 0 || !std::isfinite(det)) continue;
            const double t = ((x3 - lon1) * dy2 - (y3 - lat1) * dx2) / det;
            const double u = ((x3 - lon1) * dy1 - (y3 - lat1) * dx1) / det;
            // Written as a negated range test so that a NaN in t or u is rejected as well.
            if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1)) continue;
            f(lat1 + t * dy1, lon1 + t * dx1);
        }
    }

public:
    // Lets the label walks stop early. Outside the screen mode it stays false, and those walks end
    // at the far side of the area.
    bool LabelsFull() const
    {
        return area_.mode == DrawTarget::Screen && int(picture_.labels.size()) >= MaxScreenGridLabels;
    }

private:
    // On the screen, setting 0 adds labels at the bottom and right borders of the map and setting
    // 1 adds them at the window edge instead. Print gets both kinds; the remaining image modes get
    // the edge labels but not these.
    bool FarBorderLabels() const
    {
        return area_.mode == DrawTarget::Print || (area_.mode == DrawTarget::Screen && labelScreenShow_ == 0);
    }
    bool EdgeLabels() const { return area_.mode != DrawTarget::Screen || labelScreenShow_ == 1; }

    // The cap is checked here too, because LabelsFull is asked between lines and one line may add
    // several labels.
    void AddLabel(int x, int y, int w, int h, const std::string& text)
    {
        if (area_.mode == DrawTarget::Screen && int(picture_.labels.size()) >= MaxScreenGridLabels) return;
        picture_.labels.push_back({x, y, w, h, text});
    }

    const GridArea& area_;
    GridTextMeasure& measure_;
    GridPicture& picture_;
    int labelScreenShow_;
    PointMemo<PixelResult> pixels_;
    PointMemo<bool> inside_;
};

// The extremes of the area: the largest northing along the top edge, the smallest along the
// bottom, the smallest easting along the left edge, the largest along the right. The maps are
// taken as north-up. toPlane turns a sampled lat/lon into the plane of the grid.
struct Extent {
    double minX, maxX, minY, maxY;
};

// far must exceed any coordinate of the plane, since it seeds the minima and, negated, the maxima.
// px and py start as lon and lat, so a toPlane that does nothing yields the extent in degrees.
template <typename ToPlane>
Extent SampleExtent(const GridArea& area, double far, ToPlane toPlane)
{
    Extent e{far, -far, far, -far};
    const int W = core::TheMapSession().MapImageWidth, H = core::TheMapSession().MapImageHeight;
    auto sample = [&](int x, int y, double& target, bool largest, bool useY) {
        // The clamp keeps samples past the right or bottom end of the image on its border, where
        // the calibration still applies.
        double lat = data::MapPixelToLat(std::min(x, W), std::min(y, H));
        double lon = data::MapPixelToLon(std::min(x, W), std::min(y, H));
        ToGridDatum(lat, lon);
        double px = lon, py = lat;
        toPlane(lat, lon, px, py);
        const double v = useY ? py : px;
        // With the running value as first argument, a NaN sample leaves it unchanged in both
        // std::max and std::min.
        target = largest ? std::max(target, v) : std::min(target, v);
    };
    const int right = area.left + area.width, bottom = area.top + area.height;
    // The added 1 keeps the step above zero for areas under 10 pixels, where the loops below would
    // not end. A width of 1000 gives steps of 101 and samples from 0 to 1010, eleven in all.
    const int stepX = area.width / 10 + 1, stepY = area.height / 10 + 1;
    // Each edge up to and including its first sample beyond the far end.
    for (int x = area.left;; x += stepX) {
        sample(x, area.top, e.maxY, true, true);
        sample(x, bottom, e.minY, false, true);
        if (x > right) break;
    }
    for (int y = area.top;; y += stepY) {
        sample(area.left, y, e.minX, false, false);
        sample(right, y, e.maxX, true, false);
        if (y > bottom) break;
    }
    return e;
}

// A single interval of 0 switches off just the lines or just the labels; the grid is skipped when
// both are 0.
bool GridSkipped(bool on, double lineInterval, double labelInterval, bool calibrationPanelOpen)
{
    return !on || (lineInterval == 0 && labelInterval == 0) || calibrationPanelOpen;
}

// Label font size for a printout: the first size from 2 up whose digits, scaled back to the
// image, are at least the label height.
int PrintFontSize(const GridArea& area, GridTextMeasure& measure, int size)
{
    if (area.mode != DrawTarget::Print) return size;
    // A configured size that is already tall enough is kept. With a print scale of 4 and a label
    // height of 10, the digits must measure at least 40.
    if (measure.Extent("012345", size).second / area.printScale >= area.labelHeight) return size;
    // Restarts from 2 and does not begin at the configured size. If no size up to 499 is tall
    // enough, the result is 500.
    for (size = 2; size < 500; ++size)
        if (measure.Extent("012345", size).second / area.printScale >= area.labelHeight) break;
    return size;
}

}  // namespace

GridState& Grids() { return gridState; }
// Also empties the clip polygon, so BuildGridClipPolygon has to run again before the next grid.
void ResetGridState() { gridState = GridState{}; }
const platform::StateReset mapGridsReset{"mapview/map_grids", ResetGridState};

// Fills the polygon either from the map's stored border or from the edges of the image, in the
// grid datum. Points past MaxGridClipPoints are dropped.
void BuildGridClipPolygon(bool clipToNeatLine, bool convertDatum)
{
    // Has to be set before the first point is added: add calls ToGridDatum, which reads this
    // switch.
    gridState.GridDatumConversion = convertDatum;
    int& n = gridState.GridClipCount;
    n = 0;
    auto add = [&](double lat, double lon) {
        if (n >= MaxGridClipPoints) return;
        ToGridDatum(lat, lon);
        gridState.GridClipLat[n] = lat;
        gridState.GridClipLon[n] = lon;
        ++n;
    };
    if (clipToNeatLine) {
        // A map without a neat line leaves the polygon with no points, as n was set to 0 above.
        if (data::MapFile().MapBorderX[1] == data::NoNeatLineMarker) return;
        // The border arrays count from 1, the clip arrays from 0.
        for (int i = 1; i <= std::min(data::MapFile().MapBorderPointCount, MaxGridClipPoints); ++i)
            add(data::MapFile().MapBorderLat[i], data::MapFile().MapBorderLon[i]);
        return;
    }
    const int W = core::TheMapSession().MapImageWidth, H = core::TheMapSession().MapImageHeight;
    const int corners[5][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}, {0, 0}};
    // Marks an edge with no change in x, whose slope would need a division by zero. The
    // comparisons with == are exact because the marker is assigned, not computed.
    constexpr double kVertical = 777777;
    for (int edge = 0; edge < 4; ++edge) {
        const int x1 = corners[edge][0], y1 = corners[edge][1];
        const int x2 = corners[edge + 1][0], y2 = corners[edge + 1][1];
        const double slope = x2 == x1 ? kVertical : double(y2 - y1) / double(x2 - x1);
        const double intercept = slope == kVertical ? 0 : y1 - slope * x1;
        auto point = [&](int x, int y) { add(data::MapPixelToLat(x, y), data::MapPixelToLon(x, y)); };
        // Straight image edges are generally curved in lat/lon, so points are added between the
        // corners: tenths 0 to 0.8, then the corner itself. A top edge 1000 pixels wide gives x 0,
        // 100, up to 800, then 1000.
        for (int k = 0; k <= 8; ++k) {
            // Steps along the axis in which the edge is longer. Flat edges step in x and derive y;
            // vertical ones step in y and keep x1.
            if (std::fabs(slope) < 1) {
                const int x = x1 + Round(k * 0.1 * (x2 - x1));
                point(x, Round(x * slope + intercept));
            } else {
                const int y = y1 + Round(k * 0.1 * (y2 - y1));
                point(slope == kVertical ? x1 : Round((y - intercept) / slope), y);
            }
        }
        point(x2, y2);
    }
}

// Two units meet here: left, top, width and height are image pixels at 100 %, while the offsets
// and the rectangle stay in zoomed pixels. A scroll position of 300 at 50 % gives left 600 and
// rectLeft 300. zoomPercent must not be 0.
GridArea ScreenGridArea(int h, int v, int clientWidth, int clientHeight, int hRange, int vRange, double zoomPercent)
{
    GridArea a;
    a.mode = DrawTarget::Screen;
    a.offsetX = h;
    a.offsetY = v;
    a.left = Round(h * 100 / zoomPercent);
    a.top = Round(v * 100 / zoomPercent);
    // The smaller of window and scroll range, so a map smaller than the window is not sampled over
    // the empty space beside it. The rectangle below keeps the full window size.
    a.width = Round(std::min(clientWidth, hRange) * 100 / zoomPercent);
    a.height = Round(std::min(clientHeight, vRange) * 100 / zoomPercent);
    a.rectLeft = h;
    a.rectTop = v;
    a.rectRight = h + clientWidth;
    a.rectBottom = v + clientHeight;
    return a;
}

// At 100 % the offsets, the sampled area and the rectangle share one unit, so they start from the
// same corner. The print scale and label height are not set here; PrintFontSize and the line
// widths need them for a printout.
GridArea ImageGridArea(DrawTarget mode, int left, int top, int width, int height)
{
    GridArea a;
    a.mode = mode;
    a.offsetX = a.left = a.rectLeft = left;
    a.offsetY = a.top = a.rectTop = top;
    a.width = width;
    a.height = height;
    a.rectRight = left + width;
    a.rectBottom = top + height;
    return a;
}

// The grid calculations read the numbers and not the texts, so this has to run after an interval
// text changes.
void ParseGridIntervals(core::TLatLonGridSettings& grid)
{
    grid.LineInterval = core::ParseLatLonGridInterval(core::UpperCaseText(grid.LineIntervalText), grid.AutoScale);
    grid.LabelInterval = core::ParseLatLonLabelInterval(core::UpperCaseText(grid.LabelIntervalText), grid.AutoScale);
}

void ParseGridIntervals(core::TOtherGridSettings& grid)
{
    grid.LineInterval = core::ParseGridInterval(core::UpperCaseText(grid.LineIntervalText), grid.AutoScale);
    grid.LabelInterval = core::ParseGridLabelInterval(core::UpperCaseText(grid.LabelIntervalText), grid.AutoScale);
}

// True when value, rounded to step, is a whole number; step is the tolerance, not the multiple.
// With step 0.0001, 51.00003 rounds to 51 and passes, while 51.25 does not.
bool IsGridMultiple(double value, double step)
{
    const double rounded = core::RoundToStep(value, step);
    // The second rounding absorbs the binary noise left in the fraction, which an exact comparison
    // with 0 would trip over.
    return core::RoundToStep(rounded - std::trunc(rounded), 0.00001) == 0;
}

bool ProjectedGridForward(const std::string& positionFormat, const std::string& zone, double lat, double lon,
                          double& easting, double& northing, int datum)
{
    // Cleared first, so an unknown format gives 0, 0 along with false. ComputeProjectedGrid relies
    // on this to end up with an empty extent.
    easting = northing = 0;
    const ProjectedGridEntry* grid = FindProjectedGrid(positionFormat);
    return grid && grid->forward(zone, lat, lon, easting, northing, datum);
}

bool ProjectedGridInverse(const std::string& positionFormat, const std::string& zone, double easting, double northing,
                          double& lat, double& lon, int datum)
{
    lat = lon = 0;
    const ProjectedGridEntry* grid = FindProjectedGrid(positionFormat);
    return grid && grid->inverse(zone, easting, northing, lat, lon, datum);
}

// Just these four formats have a zone text; for the others the result stays empty, and their
// conversions ignore the argument. The eastings and northings computed on the way are dropped.
std::string ProjectedGridZone(const std::string& positionFormat, double lat, double lon, int datum)
{
    std::string zone;
    double e = 0, n = 0;
    if (positionFormat == "utm" || positionFormat == "mgrs")
        geodesy::LatLonToUtm(zone, e, n, lat, lon, datum);
    else if (positionFormat == "bng")
        geodesy::LatLonToBng(zone, e, n, lat, lon, datum);
    else if (positionFormat == "ig")
        geodesy::LatLonToIrishGrid(zone, e, n, lat, lon, datum);
    return zone;
}

// Examples in utm: 4523000 becomes 4523 with noMetres and 4523* with last3Digits alone, and
// 4523250 becomes 250 with last3Digits. In bng, 523000 is first reduced to 23000.
std::string ProjectedGridLabelText(double value, const std::string& positionFormat, bool noMetres, bool last3Digits)
{
    long long whole = std::llround(value);
    // These formats show positions within their 100 km square.
    if (positionFormat == "bng" || positionFormat == "ig" || positionFormat == "mgrs") whole %= 100000;
    std::string text = std::to_string(whole);
    // Numbers of up to three digits are left whole, so 0 and 500 are not shortened to nothing or
    // to a lone star.
    const bool long3 = text.size() > 3;
    const bool endsIn000 = long3 && text.compare(text.size() - 3, 3, "000") == 0;
    // noMetres is tried first and applies just to full kilometres. A value such as 4523250 falls
    // through to the last-three-digits rule.
    if (noMetres && endsIn000) {
        text.resize(text.size() - 3);
    } else if (last3Digits && long3) {
        text = endsIn000 ? text.substr(0, text.size() - 3) + "*" : text.substr(text.size() - 3);
    }
    return " " + text + " ";
}

namespace {

// The bytes of values and texts one after another, each text with its length first.
class KeyWriter {
public:
    // Writes the values in argument order. The types and their order have to stay the same between
    // two keys that are to be compared.
    template <typename... T>
    void Add(const T&... values)
    {
        (Put(values), ...);
    }
    // Moves the bytes out, so it is meant as the last call on a writer.
    std::string Take() { return std::move(bytes_); }

private:
    // The length in front keeps neighbouring texts apart: "ab", "c" and "a", "bc" would otherwise
    // give the same bytes.
    void Put(const std::string& text)
    {
        Put(text.size());
        bytes_ += text;
    }
    template <std::size_t N>
    void Put(const std::array<double, N>& values)
    {
        for (double v : values) Put(v);
    }
    void Put(const data::TCalPolynomial& p) { Put(p.c); }
    // Restricted to plain numbers and enums, because the raw bytes of a struct could include
    // padding with arbitrary content and make equal inputs look different.
    template <typename T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Put(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes_.append(raw, sizeof(T));
    }
    std::string bytes_;
};

}  // namespace

// Whatever the grid calculations read from the settings, the session or the calibration has to be
// added here too, or two different pictures could share a key. The bytes are for comparison within
// the running program, not for storage.
std::string GridPicturesKey(const GridArea& area, bool calibrationPanelOpen)
{
    KeyWriter key;
    key.Add(area.mode, area.offsetX, area.offsetY, area.left, area.top, area.width, area.height, area.rectLeft,
            area.rectTop, area.rectRight, area.rectBottom, area.printScale, area.labelHeight, calibrationPanelOpen);
    const core::TLatLonGridSettings& ll = core::TheMapSession().LatLonGridSettings;
    key.Add(ll.GridOn, ll.LineInterval, ll.DegreeLineColour, ll.MinuteLineColour, ll.SecondLineColour,
            ll.LabelInterval, ll.LabelTextColour, ll.LabelBackColour, ll.LabelFontSize, ll.LabelScreenShow);
    const core::TOtherGridSettings& gr = core::TheMapSession().OtherGridSettings;
    key.Add(gr.GridOn, gr.LineInterval, gr.KmLineColour, gr.MetreLineColour, gr.LabelInterval, gr.LabelTextColour,
            gr.LabelBackColour, gr.LabelFontSize, gr.LabelScreenShow, gr.LabelNoMetres, gr.LabelLast3Digits);
    // The arrays go in whole, including entries past the count. Leftovers there can make a key
    // differ without a change in the picture, but cannot make two different polygons look alike.
    key.Add(gridState.GridClipCount, gridState.GridClipLat, gridState.GridClipLon, gridState.GridDatumConversion);
    key.Add(core::TheMapSession().ZoomPercent, core::TheMapSession().MapImageWidth,
            core::TheMapSession().MapImageHeight, core::TheMapSession().SourceDatumIndex,
            core::TheMapSession().DisplayDatumIndex, core::TheMapSession().PositionFormat,
            core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0, core::TheMapSession().UserGridK0,
            core::TheMapSession().UserGridX0, core::TheMapSession().UserGridY0);
    // Label texts of both hemispheres, in the format and language they are written in.
    key.Add(geodesy::FormatLatLonValue("lat", 1), geodesy::FormatLatLonValue("lat", -1),
            geodesy::FormatLatLonValue("lon", 1), geodesy::FormatLatLonValue("lon", -1));
    // The calibration: projection, parameters and fit, and for a chart, whose own
    // polynomials keep their state inside the chart reader, where its corners lie.
    const geodesy::MapProjectionParams& p = geodesy::MapProjection();
    key.Add(data::Calibration().MapProjectionName, p.ProjOriginLat, p.ProjCentralMeridian, p.ProjScaleFactor,
            p.ProjFalseEasting, p.ProjFalseNorthing, p.ProjStdParallel1, p.ProjStdParallel2, p.ProjHeight,
            p.ProjSatellite, p.ProjPath, p.MapUtmCentralMeridian);
    const data::CalibrationFit& f = data::Calibration().Fit;
    key.Add(f.CalibrationFitType, f.CalTopNorthing, f.CalLeftEasting, f.CalNorthingPerPixel, f.CalEastingPerPixel,
            f.CalAffineForward, f.CalAffineInverse, f.CalPolyForwardX, f.CalPolyForwardY, f.CalPolyReverseE,
            f.CalPolyReverseN, f.LongitudeBand.west);
    key.Add(core::TheMapSession().MapImageKind, core::TheMapSession().UseChartPolynomial);
    const int W = core::TheMapSession().MapImageWidth, H = core::TheMapSession().MapImageHeight;
    const std::pair<int, int> corners[] = {{0, 0}, {W, 0}, {0, H}, {W, H}, {W / 2, H / 2}};
    // Four corners and the centre are converted to a position and back to a pixel, so a change in
    // either direction of the calibration shows up in the key.
    for (const auto& [x, y] : corners) {
        const double lat = data::MapPixelToLat(x, y), lon = data::MapPixelToLon(x, y);
        int px = 0, py = 0;
        data::LatLonToMapPixel(px, py, lat, lon);
        key.Add(lat, lon, px, py);
    }
    return key.Take();
}

GridPicture ComputeLatLonGrid(const GridArea& area, GridTextMeasure& measure, bool calibrationPanelOpen)
{
    const core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    GridPicture picture;
    if (GridSkipped(g.GridOn, g.LineInterval, g.LabelInterval, calibrationPanelOpen)) return picture;
    // The font size has to be in the picture before labels are made, because the builder measures
    // them with it.
    picture.fontSize = PrintFontSize(area, measure, g.LabelFontSize);
    picture.textColour = g.LabelTextColour;
    picture.backColour = g.LabelBackColour;
    GridBuilder builder(area, measure, picture, g.LabelScreenShow);
    // The plane is lat/lon itself, so the conversion does nothing, and 9999 lies beyond any angle
    // in degrees.
    const Extent e = SampleExtent(area, 9999, [](double, double, double&, double&) {});
    const double dLat = (e.maxY - e.minY) * 0.1, dLon = (e.maxX - e.minX) * 0.1;
    // Also catches NaN. A step of zero or less would keep the walks below from reaching the far
    // side.
    if (!(dLat > 0) || !(dLon > 0)) return picture;

    // Goes from coarse to fine, as a whole degree is also a whole minute and second. 51.25 fails
    // as a degree, but 51.25 * 60 is 3075 and gets the minute colour.
    auto colour = [&](double value) {
        if (IsGridMultiple(value, 0.0001)) return g.DegreeLineColour;
        if (IsGridMultiple(value * 60, 0.01)) return g.MinuteLineColour;
        if (IsGridMultiple(value * 3600, 0.1)) return g.SecondLineColour;
        return GridDefaultLineColour;
    };
    const bool print = area.mode == DrawTarget::Print;
    auto width = [&](double value) {
        if (value == 0) return print ? std::max(1, Round(0.2 * area.printScale)) : 3;
        return print ? std::max(1, Round(0.1 * area.printScale)) : 1;
    };
    // Meridians from the west, parallels from the north; each walked in tenths of the area.
    auto meridians = [&](double interval, int limit, auto&& step) {
        // Truncation goes towards zero. With interval 0.5, a west edge of 2.3 starts at 2.0,
        // outside the area, and -2.3 starts at -2.0, already inside; no line of the area is missed
        // either way.
        const double first = std::trunc(e.minX / interval) * interval;
        for (int k = 0; k < limit && !(limit == kNoLimit && builder.LabelsFull()); ++k) {
            // Multiplied from the first line instead of summed up, so rounding errors do not build
            // up over many lines and IsGridMultiple still recognises whole values.
            const double lon = first + k * interval;
            if (!(lon < e.maxX)) break;
            // Goes north to south because LabelStep takes the first end of a meridian as the
            // northern one. The lines are cut into tenths so that they follow the curvature of the
            // map projection.
            for (double lat = e.maxY; lat > e.minY; lat -= dLat) step(lat, lon, lat - dLat, lon, lon);
        }
    };
    auto parallels = [&](double interval, int limit, auto&& step) {
        const double first = std::trunc(e.maxY / interval) * interval;
        for (int k = 0; k < limit && !(limit == kNoLimit && builder.LabelsFull()); ++k) {
            const double lat = first - k * interval;
            if (!(lat > e.minY)) break;
            // Goes west to east, as LabelStep expects of a parallel.
            for (double lon = e.minX; lon < e.maxX; lon += dLon) step(lat, lon, lat, lon + dLon, lat);
        }
    };
    if (g.LineInterval > 0) {
        auto line = [&](double lat1, double lon1, double lat2, double lon2, double value) {
            builder.ClippedStep(lat1, lon1, lat2, lon2, colour(value), width(value));
        };
        meridians(g.LineInterval, MaxGridLines, line);
        parallels(g.LineInterval, MaxGridLines, line);
    }
    if (g.LabelInterval > 0) {
        // A separate walk, since the label interval may differ from that of the lines. It has no
        // line cap and stops when the screen's labels are full.
        meridians(g.LabelInterval, kNoLimit, [&](double lat1, double lon1, double lat2, double lon2, double lon) {
            builder.LabelStep(lat1, lon1, lat2, lon2, true,
                              [lon] { return " " + geodesy::FormatLatLonValue("lon", lon) + " "; });
        });
        parallels(g.LabelInterval, kNoLimit, [&](double lat1, double lon1, double lat2, double lon2, double lat) {
            builder.LabelStep(lat1, lon1, lat2, lon2, false,
                              [lat] { return " " + geodesy::FormatLatLonValue("lat", lat) + " "; });
        });
    }
    return picture;
}

GridPicture ComputeProjectedGrid(const GridArea& area, GridTextMeasure& measure, bool calibrationPanelOpen)
{
    const core::TOtherGridSettings& g = core::TheMapSession().OtherGridSettings;
    GridPicture picture;
    if (GridSkipped(g.GridOn, g.LineInterval, g.LabelInterval, calibrationPanelOpen)) return picture;
    picture.fontSize = PrintFontSize(area, measure, g.LabelFontSize);
    picture.textColour = g.LabelTextColour;
    picture.backColour = g.LabelBackColour;
    GridBuilder builder(area, measure, picture, g.LabelScreenShow);
    const std::string& format = core::TheMapSession().PositionFormat;
    const int datum = GridDatum();

    // The zone of the middle of the area's top edge fixes the UTM zone of the whole drawing.
    double zLat = data::MapPixelToLat(area.left + area.width / 2, area.top);
    double zLon = data::MapPixelToLon(area.left + area.width / 2, area.top);
    // The zone and the extent have to be worked out in the same datum as the lines, so the
    // position is converted first.
    ToGridDatum(zLat, zLon);
    const std::string zone = ProjectedGridZone(format, zLat, zLon, datum);

    const Extent e = SampleExtent(area, 999999999, [&](double lat, double lon, double& x, double& y) {
        ProjectedGridForward(format, zone, lat, lon, x, y, datum);
    });
    // dN is negative, so adding it walks south from the top edge; dE is positive and walks east.
    const double dN = (e.minY - e.maxY) * 0.1, dE = (e.maxX - e.minX) * 0.1;
    // Position formats without a plane grid end here too: their samples are all 0, 0, so both
    // differences are 0 and the picture stays empty.
    if (!(dN < 0) || !(dE > 0)) return picture;

    // Tests in kilometres first: 5000 gives 5 and the kilometre colour, 5250 gives 5.25 and falls
    // to the metre colour.
    auto colour = [&](double value) {
        if (IsGridMultiple(value * 0.001, 0.0001)) return g.KmLineColour;
        if (IsGridMultiple(value, 1)) return g.MetreLineColour;
        return GridDefaultLineColour;
    };
    const int width = area.mode == DrawTarget::Print ? std::max(1, Round(0.1 * area.printScale)) : 1;
    // Steps in the plane, handed on as lat/lon ends.
    PointMemo<std::pair<double, double>> inverse;
    // Returns a copy of the pair. The second lookup in plane may replace a memo entry, so a
    // reference from the first could change under the caller.
    auto toLatLon = [&](double east, double north) {
        return inverse.Get(east, north, [&](double a, double b) {
            std::pair<double, double> p;
            ProjectedGridInverse(format, zone, a, b, p.first, p.second, datum);
            return p;
        });
    };
    // Converts both ends of a plane step and hands them to step as lat/lon, the form in which the
    // builder clips and places.
    auto plane = [&](double e1, double n1, double e2, double n2, auto&& step) {
        const auto [lat1, lon1] = toLatLon(e1, n1);
        const auto [lat2, lon2] = toLatLon(e2, n2);
        step(lat1, lon1, lat2, lon2);
    };
    // Same walk as the meridians of the other grid, but in metres. A line straight in the plane is
    // curved in lat/lon, so it is converted in tenths of the area's height.
    auto eastings = [&](double interval, int limit, auto&& step) {
        const double first = std::trunc(e.minX / interval) * interval;
        for (int k = 0; k < limit && !(limit == kNoLimit && builder.LabelsFull()); ++k) {
            const double east = first + k * interval;
            if (!(east < e.maxX)) break;
            for (double n = e.maxY; n > e.minY; n += dN)
                plane(east, n, east, n + dN, [&](double a, double b, double c, double d) { step(a, b, c, d, east); });
        }
    };
    // From the north edge downwards, with the steps of each line going from west to east.
    auto northings = [&](double interval, int limit, auto&& step) {
        const double first = std::trunc(e.maxY / interval) * interval;
        for (int k = 0; k < limit && !(limit == kNoLimit && builder.LabelsFull()); ++k) {
            const double north = first - k * interval;
            if (!(north > e.minY)) break;
            for (double east = e.minX; east < e.maxX; east += dE)
                plane(east, north, east + dE, north,
                      [&](double a, double b, double c, double d) { step(a, b, c, d, north); });
        }
    };
    if (g.LineInterval > 0) {
        auto line = [&](double lat1, double lon1, double lat2, double lon2, double value) {
            builder.ClippedStep(lat1, lon1, lat2, lon2, colour(value), width);
        };
        eastings(g.LineInterval, MaxGridLines, line);
        northings(g.LineInterval, MaxGridLines, line);
    }
    if (g.LabelInterval > 0) {
        auto label = [&](bool meridian) {
            // meridian is captured by value because it is a parameter of the outer lambda and is
            // gone once that has returned; the other captures live until the end of the function.
            return [&, meridian](double lat1, double lon1, double lat2, double lon2, double value) {
                builder.LabelStep(lat1, lon1, lat2, lon2, meridian, [&, value] {
                    return ProjectedGridLabelText(value, format, g.LabelNoMetres, g.LabelLast3Digits);
                });
            };
        };
        eastings(g.LabelInterval, kNoLimit, label(true));
        northings(g.LabelInterval, kNoLimit, label(false));
    }
    return picture;
}

}  // namespace mapview
