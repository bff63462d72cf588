// The overview window on the demo map: the thumbnail drawn through the renderer, the guide
// box following the main map and dragged to scroll it.
#include "mapview/ui/overview_window.h"

#include "core/units.h"
#include "data/object_tables.h"
#include "tests/support/program_fixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace mapview {
namespace {

class OverviewWindow : public testsupport::DemoMapTest {
protected:
    void Mouse(QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, QPointF(at), overview.mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&overview, &event);
    }
    TfmMapView overview;
};

TEST_F(OverviewWindow, ThumbnailGuideBoxAndDragging)
{
    core::TheMapSession().MapViewSize = "large";
    overview.LoadOverviewImage(core::TheMapSession().MapFileName, core::TheMapSession().MapImageFileName,
                               pane->Renderer());
    ASSERT_EQ(overview.Thumbnail().size(), QSize(300, 225));
    EXPECT_EQ(overview.size(), QSize(300, 225));
    // The thumbnail is the image reduced four times: the grey frame, then the sea.
    EXPECT_EQ(overview.Thumbnail().pixel(0, 0), qRgb(110, 110, 110));
    EXPECT_EQ(overview.Thumbnail().pixel(2, 2), qRgb(170, 211, 223));

    pane->ScrollMapTo(0, 0);
    const MapViewState state = pane->ViewState();
    overview.UpdateGuideBox(state);
    const QRect box = overview.GuideRect();
    // 4 image pixels per thumbnail pixel at the pane's zoom.
    const int expectedWidth =
        std::min(300, core::RoundHalfEven(state.view.clientWidth / (4 * state.zoomPercent / 100)));
    EXPECT_EQ(box.left(), 0);
    EXPECT_EQ(box.width(), expectedWidth);

    int scrolledH = -1, scrolledV = -1;
    overview.ScrollMainMap = [&](int h, int v) {
        scrolledH = h;
        scrolledV = v;
    };
    Mouse(QEvent::MouseButtonPress, QPoint(150, 110));
    Mouse(QEvent::MouseMove, QPoint(5, 5));
    Mouse(QEvent::MouseButtonRelease, QPoint(0, 0));
    EXPECT_EQ(scrolledH, 0);
    EXPECT_EQ(scrolledV, 0);

    // A waypoint is a square of its colour with a black outline, at its image pixel / 4.
    data::WayPoints& wp = data::WaypointTable[999];
    wp.Lat = 45.3;  // image pixel (600, 450): thumbnail (150, 112)
    wp.Lon = -29.5;
    wp.BackColor = 0x0000FF;  // red
    const QImage shown = overview.grab().toImage();
    EXPECT_EQ(shown.pixel(149, 111), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(148, 110), qRgb(0, 0, 0));
    wp = data::WayPoints{};

    core::TheMapSession().MapViewSize = "small";
    overview.SetOverviewSize("small");
    EXPECT_EQ(overview.size(), QSize(100, 75));
}

}  // namespace
}  // namespace mapview
