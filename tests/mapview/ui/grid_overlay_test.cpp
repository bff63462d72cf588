// The grids painted from the kept computation of the last view equal, pixel for pixel, the
// grids computed and painted afresh: on whole and partly repainted views, and after the
// settings, the calibration or the view change.
#include "mapview/ui/grid_overlay.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/map_calibration.h"
#include "geodesy/datums.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>

namespace mapview {
namespace {

namespace cal = mapmaking;

constexpr int kCanvasW = 400, kCanvasH = 300;

class GridOverlay : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        app::SourceDatumIndex = geodesy::Wgs84DatumIndex;
        app::MapImageWidth = app::MapImageHeight = 2000;
        app::ZoomPercent = 100;
        app::LatLonFormat = "dms";
        // A lat/lon map across the zero meridian (drawn three pixels wide) and two UTM zones.
        cal::MapProjectionName = "Latitude/Longitude";
        cal::CalibrationFitType = '2';
        cal::CalLeftEasting = -0.4;
        cal::CalTopNorthing = 51.6;
        cal::CalEastingPerPixel = 0.0004;
        cal::CalNorthingPerPixel = -0.0004;
        BuildGridClipPolygon(false, false);
        app::TLatLonGridSettings& ll = app::LatLonGridSettings;
        ll.GridOn = true;
        ll.LineInterval = 0.01;
        ll.LabelInterval = 0.05;
        ll.LabelScreenShow = 1;
        app::TOtherGridSettings& gr = app::OtherGridSettings;
        gr.GridOn = true;
        gr.LineInterval = 1000;
        gr.LabelInterval = 5000;
        gr.LabelScreenShow = 1;
        app::PositionFormat = "utm";
    }
    void TearDown() override { app::ResetAllState(); }

    // The canvas after painting, within the clip when one is given.
    static QImage Canvas(const std::function<void(QPainter&)>& paint, const std::optional<QRect>& clip = {})
    {
        QImage image(kCanvasW, kCanvasH, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        if (clip) painter.setClipRect(*clip);
        paint(painter);
        return image;
    }
    static GridArea View(int h, int v, double zoom)
    {
        app::ZoomPercent = zoom;
        const int range = int(2000 * zoom / 100);
        return ScreenGridArea(h, v, kCanvasW, kCanvasH, range, range, zoom);
    }
    static QImage Direct(const GridArea& area, const std::optional<QRect>& clip = {})
    {
        return Canvas([&](QPainter& p) { PaintGrids(p, area, false); }, clip);
    }
    static QImage Kept(GridPainter& grids, const GridArea& area, const std::optional<QRect>& clip = {})
    {
        return Canvas([&](QPainter& p) { grids.Paint(p, area, false); }, clip);
    }
};

TEST_F(GridOverlay, KeptGridsEqualTheDirectDrawingOnWholeAndPartialRepaints)
{
    struct Case {
        int h, v;
        double zoom;
    };
    const QRect partials[] = {{130, 70, 211, 163}, {0, 0, 40, kCanvasH}, {kCanvasW - 25, kCanvasH - 9, 25, 9}};
    for (const Case& c : {Case{0, 0, 100}, Case{150, 420, 50}, Case{1700, 1500, 200}, Case{0, 0, 25}}) {
        SCOPED_TRACE(testing::Message() << "view " << c.h << "," << c.v << " at " << c.zoom << " %");
        const GridArea area = View(c.h, c.v, c.zoom);
        GridPainter grids;
        const QImage whole = Direct(area);
        ASSERT_NE(whole, Canvas([](QPainter&) {}));  // the view shows some grid
        EXPECT_EQ(Kept(grids, area), whole);
        EXPECT_EQ(Kept(grids, area), whole);  // drawn again from what was kept
        for (const QRect& clip : partials) EXPECT_EQ(Kept(grids, area, clip), Direct(area, clip)) << clip.x();
    }
}

TEST_F(GridOverlay, KeptGridsFollowWhatTheyDependOn)
{
    int h = 300;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"scroll", [&h] { h += 7; }},
        {"line colour", [] { app::LatLonGridSettings.SecondLineColour = app::clRed; }},
        {"line interval", [] { app::OtherGridSettings.LineInterval = 2000; }},
        {"label format", [] { app::LatLonFormat = "d"; }},
        {"label font", [] { app::OtherGridSettings.LabelFontSize = 12; }},
        {"position format", [] { app::PositionFormat = "mgrs"; }},
        {"calibration", [] { cal::CalLeftEasting = -0.37; }},
        {"clip polygon", [] { Grids().GridClipCount = 20; }},  // cut along the diagonal
        {"grid off", [] { app::LatLonGridSettings.GridOn = false; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        SetUp();
        GridPainter grids;
        const QImage before = Kept(grids, View(h, 500, 100));
        change();
        const GridArea after = View(h, 500, 100);
        EXPECT_NE(Direct(after), before);  // the change shows
        EXPECT_EQ(Kept(grids, after), Direct(after));
        EXPECT_EQ(Kept(grids, after, QRect(50, 50, 100, 100)), Direct(after, QRect(50, 50, 100, 100)));
    }
}

}  // namespace
}  // namespace mapview
