// The grid overlays: line positions checked against PROJ (a UTM grid on a lat/lon map and a
// lat/lon grid on a UTM map), label texts, colours and widths, clipping and label placement.
#include "mapview/map_grids.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <set>

#include "app/program_state.h"
#include "core/globals.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "geodesy/map_projection.h"

namespace mapview {
namespace {


// Six pixels a character, ten a line: enough to place labels.
struct FixedMeasure final : GridTextMeasure {
    std::pair<int, int> Extent(const std::string& text, int) override { return {int(text.size()) * 6, 10}; }
};

// PROJ between WGS 84 lon/lat and UTM zone 32 north.
struct Utm32 {
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create_crs_to_crs(ctx, "+proj=longlat +datum=WGS84 +type=crs",
                                    "+proj=utm +zone=32 +datum=WGS84 +type=crs", nullptr);
    ~Utm32()
    {
        proj_destroy(pj);
        proj_context_destroy(ctx);
    }
    PJ_COORD Forward(double lon, double lat) const { return proj_trans(pj, PJ_FWD, proj_coord(lon, lat, 0, 0)); }
    PJ_COORD Inverse(double e, double n) const { return proj_trans(pj, PJ_INV, proj_coord(e, n, 0, 0)); }
};

class MapGrids : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().MapImageWidth = 2000;
        core::TheMapSession().MapImageHeight = 2000;
        core::TheMapSession().ZoomPercent = 100;
        core::TheMapSession().LatLonFormat = "dm";
    }
    void TearDown() override { app::ResetAllState(); }

    // A lat/lon map: pixel (x, y) at lon = left + x * step, lat = top - y * step.
    static void LatLonMap(double left, double top, double step)
    {
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        data::Calibration().Fit.CalibrationFitType = '2';
        data::Calibration().Fit.CalLeftEasting = left;
        data::Calibration().Fit.CalTopNorthing = top;
        data::Calibration().Fit.CalEastingPerPixel = step;
        data::Calibration().Fit.CalNorthingPerPixel = -step;
        BuildGridClipPolygon(false, true);
    }
    FixedMeasure measure;
};

bool Vertical(const GridSegment& s) { return std::abs(s.y2 - s.y1) > std::abs(s.x2 - s.x1); }

TEST_F(MapGrids, UtmLinesOnLatLonMapAgreeWithProj)
{
    constexpr double kLeft = 8.6, kTop = 48.4, kStep = 0.0004;  // 2000 px: 0.8 degrees
    LatLonMap(kLeft, kTop, kStep);
    core::TheMapSession().PositionFormat = "utm";
    core::TOtherGridSettings& g = core::TheMapSession().OtherGridSettings;
    g.GridOn = true;
    g.LineInterval = 10000;
    const GridPicture picture = ComputeProjectedGrid(ImageGridArea(DrawTarget::Image, 0, 0, 2000, 2000), measure);
    ASSERT_FALSE(picture.segments.empty());

    const Utm32 utm;
    std::set<long> eastings, northings;
    for (const GridSegment& s : picture.segments) {
        EXPECT_EQ(s.colour, g.KmLineColour);
        for (auto [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
            const PJ_COORD c = utm.Forward(kLeft + x * kStep, kTop - y * kStep);
            // One pixel is at most 0.0004 degree of latitude, about 45 m.
            const double value = Vertical(s) ? c.enu.e : c.enu.n;
            const double line = std::round(value / 10000) * 10000;
            EXPECT_NEAR(value, line, 45) << x << "," << y;
            (Vertical(s) ? eastings : northings).insert(long(line));
        }
    }
    // Every line of the extent: the corners span these values in PROJ's UTM.
    const PJ_COORD nw = utm.Forward(kLeft, kTop), se = utm.Forward(kLeft + 0.8, kTop - 0.8);
    const PJ_COORD sw = utm.Forward(kLeft, kTop - 0.8), ne = utm.Forward(kLeft + 0.8, kTop);
    EXPECT_EQ(*eastings.begin(), long(std::ceil(std::min(nw.enu.e, sw.enu.e) / 10000) * 10000));
    EXPECT_EQ(*eastings.rbegin(), long(std::floor(std::max(ne.enu.e, se.enu.e) / 10000) * 10000));
    EXPECT_EQ(*northings.rbegin(), long(std::floor(std::max(nw.enu.n, ne.enu.n) / 10000) * 10000));
    EXPECT_EQ(*northings.begin(), long(std::ceil(std::min(sw.enu.n, se.enu.n) / 10000) * 10000));
}

TEST_F(MapGrids, LatLonLinesOnUtmMapAgreeWithProj)
{
    // A "(UTM)" map: the TM plane without false easting, 50 m pixels, zone 32.
    data::Calibration().MapProjectionName = "(UTM)";
    geodesy::MapProjection().MapUtmCentralMeridian = 9;
    data::Calibration().Fit.CalibrationFitType = '2';
    data::Calibration().Fit.CalLeftEasting = -40000;
    data::Calibration().Fit.CalTopNorthing = 5350000;
    data::Calibration().Fit.CalEastingPerPixel = 50;
    data::Calibration().Fit.CalNorthingPerPixel = -50;
    BuildGridClipPolygon(false, true);
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.GridOn = true;
    g.LineInterval = 0.1;
    const GridPicture picture = ComputeLatLonGrid(ImageGridArea(DrawTarget::Image, 0, 0, 2000, 2000), measure);
    ASSERT_GT(picture.segments.size(), 100u);

    const Utm32 utm;
    for (const GridSegment& s : picture.segments) {
        for (auto [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
            const PJ_COORD c = utm.Inverse(500000 - 40000 + x * 50.0, 5350000 - y * 50.0);
            const double lon = c.lp.lam, lat = c.lp.phi;
            // Distance to the nearest line in pixels.
            const double pxPerDegLat = 111200 / 50.0, pxPerDegLon = pxPerDegLat * std::cos(lat * M_PI / 180);
            const double off = Vertical(s) ? (lon - std::round(lon * 10) / 10) * pxPerDegLon
                                           : (lat - std::round(lat * 10) / 10) * pxPerDegLat;
            EXPECT_LE(std::fabs(off), 1.0) << x << "," << y;
        }
    }
}

TEST_F(MapGrids, ColoursAndZeroLineWidths)
{
    // 0.04 degrees around the prime meridian and the equator, lines every 15 seconds.
    LatLonMap(-0.02, 0.02, 0.00002);
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.GridOn = true;
    g.LineInterval = 15.0 / 3600;
    const GridPicture picture = ComputeLatLonGrid(ImageGridArea(DrawTarget::Image, 0, 0, 2000, 2000), measure);
    struct Case {
        double lon;
        TColor colour;
        int width;
    };
    const Case cases[] = {{0, g.DegreeLineColour, 3},
                          {1.0 / 60, g.MinuteLineColour, 1},
                          {-1.0 / 60, g.MinuteLineColour, 1},
                          {15.0 / 3600, g.SecondLineColour, 1},
                          {-45.0 / 3600, g.SecondLineColour, 1}};
    for (const Case& c : cases) {
        const int x = int(std::lround((c.lon + 0.02) / 0.00002));
        int found = 0;
        for (const GridSegment& s : picture.segments) {
            if (!Vertical(s) || std::abs(s.x1 - x) > 1) continue;
            ++found;
            EXPECT_EQ(s.colour, c.colour) << c.lon;
            EXPECT_EQ(s.width, c.width) << c.lon;
        }
        EXPECT_GT(found, 0) << c.lon;
    }
    // The equator is 3 pixels wide too.
    int equator = 0;
    for (const GridSegment& s : picture.segments)
        if (!Vertical(s) && std::abs(s.y1 - 1000) <= 1) equator += s.width == 3;
    EXPECT_GT(equator, 0);
}

TEST_F(MapGrids, ProjectedLabelTexts)
{
    struct Case {
        double value;
        const char* format;
        bool noMetres, last3;
        const char* text;
    };
    const Case cases[] = {
        {512000, "utm", false, false, " 512000 "}, {512000, "utm", true, false, " 512 "},
        {512000, "utm", false, true, " 512* "},    {512500, "utm", false, true, " 500 "},
        {512500, "utm", true, false, " 512500 "},  {512000, "bng", false, false, " 12000 "},
        {512000, "bng", true, false, " 12 "},      {512000, "bng", false, true, " 12* "},
        {5300000, "mgrs", false, false, " 0 "},    {900, "utm", false, true, " 900 "},
        {1000, "utm", true, false, " 1 "},         {512000, "ig", false, false, " 12000 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectedGridLabelText(c.value, c.format, c.noMetres, c.last3), c.text) << c.value << " " << c.format;
}

TEST_F(MapGrids, NothingWithoutIntervalsOrNeatLine)
{
    LatLonMap(8.6, 48.4, 0.0004);
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.GridOn = true;
    const GridArea area = ImageGridArea(DrawTarget::Image, 0, 0, 2000, 2000);
    EXPECT_TRUE(ComputeLatLonGrid(area, measure).segments.empty());  // both intervals 0
    g.LineInterval = 0.1;
    EXPECT_FALSE(ComputeLatLonGrid(area, measure).segments.empty());
    EXPECT_TRUE(ComputeLatLonGrid(area, measure, true).segments.empty());  // calibration panel open
    g.GridOn = false;
    EXPECT_TRUE(ComputeLatLonGrid(area, measure).segments.empty());
    g.GridOn = true;
    data::MapFile().MapBorderX[1] = data::NoNeatLineMarker;
    BuildGridClipPolygon(true, true);
    EXPECT_TRUE(ComputeLatLonGrid(area, measure).segments.empty());
}

TEST_F(MapGrids, NeatLineClipsLinesAndCarriesBorderLabels)
{
    LatLonMap(8.6, 48.4, 0.0004);
    // A neat line 200 px inside the image edges.
    data::MapFile().MapBorderPointCount = 4;
    const int xs[] = {0, 200, 1800, 1800, 200}, ys[] = {0, 200, 200, 1800, 1800};
    for (int i = 1; i <= 4; ++i) {
        data::MapFile().MapBorderX[i] = xs[i];
        data::MapFile().MapBorderY[i] = ys[i];
        data::MapFile().MapBorderLon[i] = 8.6 + xs[i] * 0.0004;
        data::MapFile().MapBorderLat[i] = 48.4 - ys[i] * 0.0004;
    }
    BuildGridClipPolygon(true, true);
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.GridOn = true;
    g.LineInterval = 0.05;
    g.LabelInterval = 0.1;
    g.LabelScreenShow = 0;
    const GridPicture picture = ComputeLatLonGrid(ImageGridArea(DrawTarget::Print, 0, 0, 2000, 2000), measure);
    ASSERT_FALSE(picture.segments.empty());
    for (const GridSegment& s : picture.segments)
        for (int v : {s.x1, s.y1, s.x2, s.y2}) {
            EXPECT_GE(v, 199);
            EXPECT_LE(v, 1801);
        }
    // Printouts label all four borders: meridian labels 3 px inside the top and bottom border,
    // parallel labels 5 px inside the left border and 4 px inside the right one.
    int top = 0, bottom = 0, left = 0, right = 0;
    for (const GridLabel& l : picture.labels) {
        top += l.y == 203;
        bottom += l.y == 1800 - 10 - 3;
        left += l.x == 205;
        right += l.x + l.width == 1800 + 1 - 4;
    }
    // 8.68 .. 9.32 E inside: meridians 8.7 .. 9.3; 48.32 .. 47.68 N: parallels 48.3 .. 47.7.
    EXPECT_EQ(top, 7);
    EXPECT_EQ(bottom, 7);
    EXPECT_EQ(left, 7);
    EXPECT_EQ(right, 7);
    EXPECT_EQ(picture.labels.size(), 28u);

    // A saved image has no bottom or right border labels; its top and left edge carry them.
    const GridPicture saved = ComputeLatLonGrid(ImageGridArea(DrawTarget::Image, 0, 0, 2000, 2000), measure);
    for (const GridLabel& l : saved.labels) EXPECT_TRUE(l.y == 203 || l.x == 205) << l.text << " " << l.x << "," << l.y;
}

TEST_F(MapGrids, ScreenShowsAtMostFiftyLabelsAtTheWindowEdges)
{
    LatLonMap(8.6, 48.4, 0.0004);
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.GridOn = true;
    g.LabelInterval = 0.01;  // 80 meridians and 80 parallels
    g.LabelScreenShow = 1;
    // The window shows image pixels 500.. at 50 %: the labels sit at its top and left edges.
    core::TheMapSession().ZoomPercent = 50;
    const GridArea area = ScreenGridArea(250, 250, 400, 300, 1000, 1000, 50);
    const GridPicture picture = ComputeLatLonGrid(area, measure);
    EXPECT_EQ(picture.labels.size(), size_t(MaxScreenGridLabels));
    for (const GridLabel& l : picture.labels) EXPECT_TRUE(l.y == 1 || l.x == 1) << l.x << "," << l.y;
}

}  // namespace
}  // namespace mapview
