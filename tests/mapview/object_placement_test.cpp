// Placement arithmetic of on-map objects, filled-polygon gathering and area (checked
// against PROJ's UTM), and the distance tool's captions and label.
#include "mapview/object_placement.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <vector>

#include "core/globals.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"
#include "mapview/distance_tool.h"
#include "mapview/track_polygons.h"

namespace mapview {
namespace {

// Checks the arithmetic that places captions, symbols, dropped objects and labels on a zoomed map,
// then polygon area and the distance tool. The placement functions take plain numbers, so literal
// results are enough, many of them chosen at rounding halves and limits. The polygon tests build
// linked track points, gather them into polygons and pass these to the area function, which also
// reads the global calibration in the case that crosses zones. The distance tool keeps its origin
// and total between calls and reports through hooks, so its test clears the state first and
// removes the hooks last.
TEST(ObjectPlacement, CaptionPositionByFormatAndPointer)
{
    // Control 17 x 17 at (100, 200); caption 31 x 15.
    const Box control{100, 200, 17, 17};
    struct Case {
        int format, pointer;
        int left, top;
        bool visible;
    };
    // Centred: left 100 + 8 - 15 = 93, top 200 - (15 - 17) / 2 = 201.
    for (const Case c : {Case{0, 3, 93, 201, true}, Case{2, 0, 93, 201, true}, Case{5, 0, -50, 0, false},
                         Case{4, 0, 93, 185, true}, Case{3, 1, 93, 217, true}, Case{6, 2, 117, 201, true},
                         Case{8, 3, 69, 201, true}, Case{256, 0, 7, 9, true}}) {
        const CaptionPlace p = CaptionPosition(c.format, c.pointer, true, control, 31, 15, 7, 9);
        EXPECT_EQ(p.left, c.left) << c.format << "/" << c.pointer;
        EXPECT_EQ(p.top, c.top) << c.format << "/" << c.pointer;
        EXPECT_EQ(p.visible, c.visible) << c.format;
    }
    // The third argument overrules the format: format 4 is visible in the table above, but not
    // when this is false.
    EXPECT_FALSE(CaptionPosition(4, 0, false, control, 31, 15, 0, 0).visible);
}

TEST(ObjectPlacement, CaptionSizeIsOddAndAtLeast13)
{
    int w = 0, h = 0;
    // The text gets 6 pixels more width and 2 more height before the odd rule: 20 + 6 = 26 and 12
    // + 2 = 14.
    MeasureCaption(20, 12, w, h);
    EXPECT_EQ(w, 27);  // 26 made odd
    EXPECT_EQ(h, 15);  // 14 made odd
    // 3 + 6 = 9 is raised to the minimum of 13, while 11 + 2 = 13 is already odd and large enough.
    MeasureCaption(3, 11, w, h);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 13);
}

TEST(ObjectPlacement, CaptionTextByFormat)
{
    const std::string description(45, 'd');
    EXPECT_EQ(WaypointCaptionText(7, 0, " Home ", ""), "7");
    EXPECT_EQ(WaypointCaptionText(7, 5, " Home ", ""), "7");
    EXPECT_EQ(WaypointCaptionText(7, 2, "Home", ""), "7  :  Home");
    // The description is trimmed before it is cut: had the two leading blanks counted, only 36 of
    // the 45 letters would be left.
    EXPECT_EQ(WaypointCaptionText(7, 6, "Home", "  " + description), std::string(38, 'd'));
    EXPECT_EQ(WaypointCaptionText(7, 4, " Home ", ""), "Home");
}

TEST(ObjectPlacement, ParkingBeyond32000)
{
    // The pixel is moved by the scroll offset and by half the control: 500 - 100 - 8 = 392 and 400
    // - 50 - 8 = 342.
    const Placement near = CentreOnPixel(500, 400, 17, 17, 100, 50, true);
    EXPECT_EQ(near.left, 392);
    EXPECT_EQ(near.top, 342);
    EXPECT_FALSE(near.parked);
    // One coordinate beyond the limit parks both, although y = 10 alone would be in range.
    const Placement far = CentreOnPixel(40000, 10, 17, 17, 0, 0, true);
    EXPECT_TRUE(far.parked);
    EXPECT_EQ(far.left, ParkedPosition);
    EXPECT_EQ(far.top, ParkedPosition);
    // The last argument permits parking; without it the same far pixel is not parked.
    EXPECT_FALSE(CentreOnPixel(40000, 10, 17, 17, 0, 0, false).parked);
}

TEST(ObjectPlacement, FeatureSymbolScaling)
{
    const SymbolFit wide = FeatureSymbolFit(34, 17);  // 17 x round(8.5) = 17 x 8, 4 down
    EXPECT_TRUE(wide.scaled);
    EXPECT_EQ(wide.width, 17);
    EXPECT_EQ(wide.height, 8);
    EXPECT_EQ(wide.top, 4);
    EXPECT_EQ(wide.left, 0);
    const SymbolFit tall = FeatureSymbolFit(20, 40);  // round(8.5) x 17
    EXPECT_EQ(tall.width, 8);
    EXPECT_EQ(tall.left, 4);
    // One pixel over the 17-pixel cell is tolerated, so an 18 x 18 symbol keeps its size.
    EXPECT_FALSE(FeatureSymbolFit(18, 18).scaled);
    // Symbol cells: 34 pixels take each cell twice, 8 pixels every other one.
    EXPECT_EQ(SymbolCell(33, 34), 16);
    // 3 x 17 / 8 = 6.375, cell 6.
    EXPECT_EQ(SymbolCell(3, 8), 6);
    EXPECT_EQ(CanvasSymbolCell(33, 34), 16);
}

TEST(ObjectPlacement, DragThreshold)
{
    // Three pixels either way is still a click; the fourth on one axis alone starts a drag, and
    // the sign does not matter.
    EXPECT_FALSE(DragThresholdPassed(3, -3));
    EXPECT_TRUE(DragThresholdPassed(4, 0));
    EXPECT_TRUE(DragThresholdPassed(0, -4));
}

TEST(ObjectPlacement, DroppedPixelByKind)
{
    const Box r{200, 100, 17, 17};
    int x = 0, y = 0;
    // Zoom 200 shows an image pixel as two map pixels, so (200, 100) becomes (100, 50).
    DroppedImagePixel(DropKind::MapComment, r, 200, x, y);  // top-left, halved
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // Half of 17 is taken as 8, so the centre is 200 + 8 = 208 and 100 + 8 = 108.
    DroppedImagePixel(DropKind::Waypoint, r, 100, x, y);  // centre
    EXPECT_EQ(x, 208);
    EXPECT_EQ(y, 108);
    DroppedImagePixel(DropKind::TrackPoint, Box{200, 100, 5, 5}, 100, x, y);
    EXPECT_EQ(x, 202);
    // The centre is found in map pixels before the zoom is undone: (200 + 4) x 100 / 50 = 408 and
    // (100 + 4) x 2 = 208.
    DroppedImagePixel(DropKind::Point, Box{200, 100, 9, 9}, 50, x, y);
    EXPECT_EQ(x, 408);
    EXPECT_EQ(y, 208);
    // 100 / 300 x 5 = 1.67 -> 2; 100 / 300 x 4.5 is no pixel: halves to even (1.5 -> 2).
    EXPECT_EQ(MapToImagePixel(5, 300), 2);
    EXPECT_EQ(MapToImagePixel(3, 200), 2);   // 1.5 -> 2
    EXPECT_EQ(MapToImagePixel(5, 200), 2);   // 2.5 -> 2
}

TEST(ObjectPlacement, CornerMarkStaysOnTheImage)
{
    int x = 0, y = 0;
    // The centre counts, not the box's corner: -30 + 5 = -25 is pulled back to 0, while 40 + 5 =
    // 45 stays.
    DroppedCornerPixel(Box{-30, 40, 11, 11}, 100, 1000, 800, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 45);
    // At 50 % the same rule holds in image pixels.
    DroppedCornerPixel(Box{600, 500, 11, 11}, 50, 1000, 800, x, y);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 800);
    DroppedCornerPixel(Box{95, 20, 11, 11}, 50, 1000, 800, x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 50);
}

TEST(ObjectPlacement, ProximityRadius)
{
    // With either mile unit the number counts feet, 1000 x 0.3048 = 304.8; with kilometres it is
    // already metres.
    EXPECT_DOUBLE_EQ(ProximityMetres(1000, "Miles"), 304.8);
    EXPECT_DOUBLE_EQ(ProximityMetres(1000, "Nautical Miles"), 304.8);
    EXPECT_DOUBLE_EQ(ProximityMetres(1000, "Kilometers"), 1000);
    // 304.8 metres at 2 metres a pixel is 152.4, shown as 152; half the zoom gives 76.2, shown as
    // 76.
    EXPECT_EQ(ProximityRadius(304.8, 2.0, 100), 152);
    EXPECT_EQ(ProximityRadius(304.8, 2.0, 50), 76);
    // A scale of 0 metres a pixel gives radius 0 instead of a division by zero.
    EXPECT_EQ(ProximityRadius(304.8, 0.0, 50), 0);
}

TEST(ObjectPlacement, RotatedLabelSizeAndPlace)
{
    EXPECT_EQ(RotatedLabelFontSize(25, false), 8);
    EXPECT_EQ(RotatedLabelFontSize(100, false), 10);
    EXPECT_EQ(RotatedLabelFontSize(10, false), 5);
    EXPECT_EQ(RotatedLabelFontSize(100, true), 8);
    // A vertical line gets no label, although its 80 pixels are longer than the 40-pixel text.
    EXPECT_FALSE(DistanceLabelPlacement(10, 10, 10, 90, 40).draw);
    // A horizontal line to the right: t = 0 -> 360; x = 50 - 20 - 5, y = 10 + 5.
    LabelPlace p = DistanceLabelPlacement(0, 10, 100, 10, 40);
    EXPECT_TRUE(p.draw);
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 15);
    EXPECT_DOUBLE_EQ(p.angle, 360);
    // Up and to the right at 45 degrees (dy < 0): t = -45 -> 45; the label moves back
    // along the line by half its width: 50 - 0.7071 x 20 = 35.86 -> 36, + 5.
    p = DistanceLabelPlacement(0, 100, 100, 0, 40);
    EXPECT_EQ(p.x, 41);
    EXPECT_EQ(p.y, 50 + 14 + 5);
    EXPECT_NEAR(p.angle, 45, 1e-9);
}

class TrackPolygons : public testing::Test {
protected:
    void TearDown() override
    {
        // The fixture owns the points that Chain allocates. The fit type and zoom are globals that
        // the area test changes, so they go back to '0' and 100 here, even when a test stops
        // early.
        for (auto* p : points) delete p;
        data::Calibration().Fit.CalibrationFitType = '0';
        core::TheMapSession().ZoomPercent = 100;
    }
    // Links new points both ways in the given order and returns the first, or null for an empty
    // list. The indexes in starts get NewSegment 1. For a test's first chain, points[i] is also
    // the i-th point of the track, which lets tests alter single points afterwards.
    data::TTrackPointRec* Chain(const std::vector<std::pair<double, double>>& latLon, std::vector<int> starts = {})
    {
        data::TTrackPointRec* prev = nullptr;
        data::TTrackPointRec* head = nullptr;
        for (std::size_t i = 0; i < latLon.size(); ++i) {
            auto* p = new data::TTrackPointRec;
            points.push_back(p);
            p->Lat = latLon[i].first;
            p->Lon = latLon[i].second;
            for (int s : starts)
                if (static_cast<std::size_t>(s) == i) p->NewSegment = 1;
            p->Prev = prev;
            if (prev) prev->Next = p;
            else head = p;
            prev = p;
        }
        return head;
    }
    std::vector<data::TTrackPointRec*> points;
};

TEST_F(TrackPolygons, SegmentStartsCloseAPolygonAndTheLimitEndsTheTrack)
{
    std::vector<std::pair<double, double>> ll(10, {1.0, 1.0});
    // Starts at 0 and 4, and the 4 set on point 7, split ten points into 0-3, 4-6 and 7-9. The
    // mark on point 0 makes no empty polygon before it.
    data::TTrackPointRec* head = Chain(ll, {0, 4});
    points[7]->NewSegment = 4;
    points[8]->NewSegment = 2;  // even and not 4: no new polygon
    auto polygons = GatherTrackPolygons(head, 15000);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].size(), 4u);
    EXPECT_EQ(polygons[1].size(), 3u);
    EXPECT_EQ(polygons[2].size(), 3u);
    // A polygon reaching the limit is the last one drawn.
    polygons = GatherTrackPolygons(head, 3);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].size(), 3u);
}

TEST_F(TrackPolygons, AreaInOneZoneMatchesUtmFromProj)
{
    // A 2 km x 1 km rectangle of UTM zone 32 N, turned into positions by PROJ.
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* utm = proj_create_crs_to_crs(ctx, "EPSG:32632", "EPSG:4326", nullptr);
    ASSERT_NE(utm, nullptr);
    std::vector<std::pair<double, double>> ll;
    for (auto [e, n] : {std::pair{500000.0, 5500000.0}, {502000.0, 5500000.0}, {502000.0, 5501000.0},
                        {500000.0, 5501000.0}}) {
        const PJ_COORD c = proj_trans(utm, PJ_FWD, proj_coord(e, n, 0, 0));
        ll.emplace_back(c.v[0], c.v[1]);  // EPSG:4326 is latitude first
    }
    // The transformation goes before the context that it was created in.
    proj_destroy(utm);
    proj_context_destroy(ctx);
    const auto polygons = GatherTrackPolygons(Chain(ll), 15000);
    // Zero metres a pixel would make an area measured in pixels 0, so the expected 2 km x 1 km =
    // 2,000,000 must come from the UTM coordinates. The chain has no segment marks and still gives
    // one polygon.
    EXPECT_NEAR(TrackPolygonArea(polygons, geodesy::Wgs84DatumIndex, 0, 0), 2.0e6, 5.0);
}

TEST_F(TrackPolygons, AreaAcrossZonesUsesFullResolutionPixelsAtAnyZoom)
{
    // Per-axis calibration: 1000 pixels per degree east, 800 per degree south from 50 N 10 E.
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    data::Calibration().Fit.CalibrationFitType = '2';
    data::Calibration().Fit.CalLeftEasting = 10;
    data::Calibration().Fit.CalTopNorthing = 50;
    data::Calibration().Fit.CalEastingPerPixel = 0.001;
    // Negative because rows run south while northings grow north; 0.00125 degrees a pixel is 800
    // pixels a degree. Latitude 49.9 thus falls on row 80 and 49.8 on row 160.
    data::Calibration().Fit.CalNorthingPerPixel = -0.00125;
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    core::TheMapSession().MapImageKind = "normal";
    // 11.95 .. 12.05 E crosses the zone 32/33 boundary: 100 x 80 image pixels.
    const auto polygons =
        GatherTrackPolygons(Chain({{49.9, 11.95}, {49.9, 12.05}, {49.8, 12.05}, {49.8, 11.95}}), 15000);
    // The zoom must cancel out: 100 x 80 = 8000 image pixels at 2 x 3 = 6 square metres give
    // 48,000 each time.
    for (double zoom : {100.0, 25.0, 200.0}) {
        core::TheMapSession().ZoomPercent = zoom;
        EXPECT_NEAR(TrackPolygonArea(polygons, geodesy::Wgs84DatumIndex, 2.0, 3.0), 8000 * 6.0, 1e-6) << zoom;
    }
    // Fewer than 3 points count nothing.
    EXPECT_EQ(TrackPolygonArea(GatherTrackPolygons(Chain({{49.9, 11.95}, {49.9, 12.05}}), 10),
                               geodesy::Wgs84DatumIndex, 2.0, 3.0),
              0.0);
}

TEST(DistanceTool, CaptionsByKind)
{
    // Without a text a "wp" caption repeats its number in the brackets, whereas "mf" below shows
    // its text untrimmed.
    EXPECT_EQ(DistanceCaption("wp", 12, ""), "Distance & Bearing from Wpt 12 [12]");
    EXPECT_EQ(DistanceCaption("mf", 3, "Old mill "), "Distance & Bearing from Mf 3 [Old mill ]");
    EXPECT_EQ(DistanceCaption("ev", 4, ""), "Distance & Bearing from Event 4");
    EXPECT_EQ(DistanceCaption("mc", 4, ""), "Distance & Bearing from Point");
    EXPECT_EQ(DistanceCaption("tp", 4, ""), "Distance & Bearing from Track Point");
    EXPECT_EQ(DistanceCaption("mm", 0, ""), "Distance & Bearing from Position");
    // An unknown kind gives an empty caption rather than the general "Position".
    EXPECT_EQ(DistanceCaption("xx", 0, ""), "");
}

TEST(DistanceTool, OriginsLegsAndAttachedLine)
{
    // The tool is global and adds up its legs, so both origins and the total start empty; a
    // left-over origin would turn the first call below into a leg.
    DistanceTool().DistanceOrigin = DistanceTool().PreviousDistanceOrigin = {};
    DistanceTool().TotalDistance = 0;
    core::TheMapSession().SphericalDistances = true;
    core::TheSettings().DistanceUnit = "Nautical Miles";
    bool visible = true, attached = false;
    std::string caption, total;
    double legMetres = 0;
    DistanceHooks().DistanceDisplayVisible = [&] { return visible; };
    DistanceHooks().CursorLineAttached = [&] { return attached; };
    DistanceHooks().RepaintMap = [] {};  // no map window here to repaint
    // The lambda copies what the tool reports into locals, so the leg can be checked without a
    // window.
    DistanceHooks().ShowLeg = [&](const std::string& c, const std::string& t, double m) {
        caption = c, total = t, legMetres = m;
    };
    SetDistanceBearingOrigin("wp", 1, 0, 1);
    EXPECT_TRUE(caption.empty());  // no leg from nothing
    SetDistanceBearingOrigin("ev", 2, 0, 2);
    EXPECT_EQ(caption, "Distance & Bearing from Event 2");
    EXPECT_NEAR(DistanceTool().TotalDistance, 60, 1e-9);  // one degree on the equator
    // 60 nautical miles x 1852 = 111120: the hook gets metres whatever the distance unit in the
    // settings.
    EXPECT_NEAR(legMetres, 111120, 1e-6);
    EXPECT_EQ(DistanceTool().PreviousDistanceOrigin.Lon, 1);
    // With the cursor line attached, legs are measured from the same origin.
    attached = true;
    SetDistanceBearingOrigin("ev", 3, 0, 3);
    SetDistanceBearingOrigin("ev", 3, 0, 3);
    // Both attached calls measure from longitude 2 to 3 and add 60 to the first leg's 60, so
    // repeating a point counts its leg again.
    EXPECT_NEAR(DistanceTool().TotalDistance, 60 + 60 + 60, 1e-9);
    EXPECT_EQ(DistanceTool().DistanceOrigin.Lon, 2);
    // Label: distance, then the true bearing.
    core::TheSettings().BearingUnit = "True";
    // The degree sign is the single byte B0, not its two-byte UTF-8 form.
    EXPECT_EQ(DistanceLabelText({0, 0}, {0, 1}), " 60.00  90.0\xB0 Tr ");
    // The hooks hold references to this test's locals and must be gone before it returns.
    DistanceHooks() = {};
}

}  // namespace
}  // namespace mapview
