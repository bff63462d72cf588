// The grids painted from the kept computation and picture of the last view equal, pixel for
// pixel, the grids computed and painted afresh: on whole and partly repainted views, with
// labels over one another and under the other grid's lines, on a widget inside a window, and
// after the settings, the calibration or the view change.
#include "mapview/ui/grid_overlay.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/map_calibration.h"
#include "geodesy/datums.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

namespace mapview {
namespace {


constexpr int kCanvasW = 400, kCanvasH = 300;

class GridOverlay : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().MapImageWidth = core::TheMapSession().MapImageHeight = 2000;
        core::TheMapSession().ZoomPercent = 100;
        core::TheMapSession().LatLonFormat = "dms";
        // A lat/lon map across the zero meridian (drawn three pixels wide) and two UTM zones.
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        data::Calibration().Fit.CalibrationFitType = '2';
        data::Calibration().Fit.CalLeftEasting = -0.4;
        data::Calibration().Fit.CalTopNorthing = 51.6;
        data::Calibration().Fit.CalEastingPerPixel = 0.0004;
        data::Calibration().Fit.CalNorthingPerPixel = -0.0004;
        BuildGridClipPolygon(false, false);
        core::TLatLonGridSettings& ll = core::TheMapSession().LatLonGridSettings;
        ll.GridOn = true;
        ll.LineInterval = 0.01;
        ll.LabelInterval = 0.05;
        ll.LabelScreenShow = 1;
        core::TOtherGridSettings& gr = core::TheMapSession().OtherGridSettings;
        gr.GridOn = true;
        gr.LineInterval = 1000;
        gr.LabelInterval = 5000;
        gr.LabelScreenShow = 1;
        core::TheMapSession().PositionFormat = "utm";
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
        core::TheMapSession().ZoomPercent = zoom;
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
        const QImage whole = Direct(area);
        ASSERT_NE(whole, Canvas([](QPainter&) {}));  // the view shows some grid
        {
            // The first paint of a view draws it, the next ones draw what they keep.
            GridPainter grids;
            for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(Kept(grids, area), whole) << "paint " << paint;
            for (const QRect& clip : partials) EXPECT_EQ(Kept(grids, area, clip), Direct(area, clip)) << clip.x();
        }
        {
            // Only partial repaints, the kept picture made during one of them.
            GridPainter grids;
            for (const QRect& clip : partials) EXPECT_EQ(Kept(grids, area, clip), Direct(area, clip)) << clip.x();
            EXPECT_EQ(Kept(grids, area), whole);
        }
    }
}

// Labels at every line overlap one another, the other grid's lines and labels cross them:
// each text shows only where the direct drawing leaves it.
TEST_F(GridOverlay, KeptGridsKeepTheOrderOfOverlappingLabelsAndLines)
{
    core::TheMapSession().LatLonGridSettings.LabelInterval = 0.002;
    core::TheMapSession().LatLonGridSettings.LabelBackColour = core::clYellow;
    core::TheMapSession().OtherGridSettings.LineInterval = 200;
    core::TheMapSession().OtherGridSettings.LabelInterval = 400;
    for (const auto& [h, v] : {std::pair{300, 500}, std::pair{0, 0}}) {
        const GridArea area = View(h, v, 100);
        GridPainter grids;
        const QImage whole = Direct(area);
        for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(Kept(grids, area), whole) << "paint " << paint;
        const QRect part(23, 41, 170, 90);
        EXPECT_EQ(Kept(grids, area, part), Direct(area, part));
    }
}

// A box painted by a function, inside a larger window at an offset, as the map's boxes lie
// in the main window.
class PaintedBox : public QWidget {
public:
    PaintedBox(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint))
    {
        setGeometry(37, 23, kCanvasW, kCanvasH);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkGray);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

TEST_F(GridOverlay, KeptGridsEqualTheDirectDrawingOnAWidgetInAWindow)
{
    const GridArea area = View(150, 420, 50);
    auto windowWith = [](std::function<void(QPainter&)> paint) {
        auto window = std::make_unique<QWidget>();
        window->resize(kCanvasW + 80, kCanvasH + 60);
        new PaintedBox(window.get(), std::move(paint));
        return window;
    };
    auto shot = [](QWidget& window, const QRect& part) { return window.grab(part).toImage().convertToFormat(QImage::Format_RGB32); };
    const auto direct = windowWith([&](QPainter& p) { PaintGrids(p, area, false); });
    GridPainter grids;
    const auto kept = windowWith([&](QPainter& p) { grids.Paint(p, area, false); });
    const QRect window(0, 0, kCanvasW + 80, kCanvasH + 60);
    const QImage whole = shot(*direct, window);
    for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(shot(*kept, window), whole) << "paint " << paint;
    // A repaint of part of the box, in window pixels.
    const QRect part(100, 90, 150, 120);
    EXPECT_EQ(shot(*kept, part), whole.copy(part));
}

TEST_F(GridOverlay, KeptGridsFollowWhatTheyDependOn)
{
    int h = 300;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"scroll", [&h] { h += 7; }},
        {"line colour", [] { core::TheMapSession().LatLonGridSettings.SecondLineColour = core::clRed; }},
        {"line interval", [] { core::TheMapSession().OtherGridSettings.LineInterval = 2000; }},
        {"label format",
         [] { core::TheMapSession().LatLonFormat = std::string("d"); }},  // not from the literal: GCC 12 warns wrongly
        {"label font", [] { core::TheMapSession().OtherGridSettings.LabelFontSize = 12; }},
        {"position format", [] { core::TheMapSession().PositionFormat = "mgrs"; }},
        {"calibration", [] { data::Calibration().Fit.CalLeftEasting = -0.37; }},
        {"clip polygon", [] { Grids().GridClipCount = 20; }},  // cut along the diagonal
        {"grid off", [] { core::TheMapSession().LatLonGridSettings.GridOn = false; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        SetUp();
        GridPainter grids;
        const GridArea before = View(h, 500, 100);
        const QImage beforeImage = Kept(grids, before);
        EXPECT_EQ(Kept(grids, before), beforeImage);  // kept as a picture
        change();
        const GridArea after = View(h, 500, 100);
        const QImage afterImage = Direct(after);
        EXPECT_NE(afterImage, beforeImage);  // the change shows
        EXPECT_EQ(Kept(grids, after), afterImage);
        EXPECT_EQ(Kept(grids, after), afterImage);
        EXPECT_EQ(Kept(grids, after, QRect(50, 50, 100, 100)), Direct(after, QRect(50, 50, 100, 100)));
    }
}

}  // namespace
}  // namespace mapview
