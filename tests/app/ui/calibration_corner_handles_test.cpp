// The map's corner handles while a calibration is checked: the panel's "Corners" button
// shows four hatched 60 x 60 squares centred on border points 1 to 4, each with a red L
// whose arms run along the map's edges from its corner, and a handle dragged moves its
// border point.
#include "app/ui/main_form.h"
#include "core/globals.h"
#include "data/map_file.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"
#include "tests/support/refresh_spies.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

#include <array>

namespace {

class CalibrationCornerHandles : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        form->resize(900, 700);
        ASSERT_TRUE(pane->SelectZoomText("100"));
        pane->ZoomComboChange();
        pane->ScrollMapTo(0, 0);
    }
    // The overlay as the pane paints it, on white.
    QImage Overlay() const
    {
        const mapview::MapViewState state = pane->ViewState();
        QImage overlay(state.view.clientWidth, state.view.clientHeight, QImage::Format_RGB32);
        overlay.fill(Qt::white);
        QPainter painter(&overlay);
        pane->Renderer().PaintOverlays(painter, state);
        return overlay;
    }
    QPoint PanePixel(int imageX, int imageY) const
    {
        const mapview::PaneView view = pane->View();
        return {imageX - view.h, imageY - view.v};
    }
};

TEST_F(CalibrationCornerHandles, HatchedSquaresWithARedLAtEachCornerTheirWholeSquareTakesTheMouse)
{
    // Border points inside the window, clear of the map's objects near them.
    const QPoint corners[] = {{100, 250}, {450, 250}, {450, 480}, {100, 480}};
    for (std::size_t k = 1; k <= 4; ++k) {
        data::MapFile().MapBorderX[k] = corners[k - 1].x();
        data::MapFile().MapBorderY[k] = corners[k - 1].y();
    }
    form->Item("CheckCalibration1")->trigger();
    auto* button = qobject_cast<QPushButton*>(mapmaking::CalibrationPanel()->Control("bCnrMarkers"));
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(mapmaking::CalibrationMode().CornerMarkersShown);
    EXPECT_EQ(Overlay().pixel(PanePixel(115, 250)), qRgb(255, 255, 255)) << "no handle before the button";
    button->click();

    const QImage overlay = Overlay();
    const QRgb red = qRgb(255, 0, 0);
    // Per corner: the two directions of its arms (into the map), as (dx, dy) unit steps.
    const struct {
        QPoint corner, along1, along2;
        mapview::CornerMark mark;
    } handles[] = {
        {corners[0], {1, 0}, {0, 1}, mapview::CornerMark::TopLeft},
        {corners[1], {-1, 0}, {0, 1}, mapview::CornerMark::TopRight},
        {corners[2], {-1, 0}, {0, -1}, mapview::CornerMark::BottomRight},
        {corners[3], {1, 0}, {0, -1}, mapview::CornerMark::BottomLeft},
    };
    for (const auto& h : handles) {
        SCOPED_TRACE(static_cast<int>(h.mark));
        const QPoint c = PanePixel(h.corner.x(), h.corner.y());
        for (const QPoint along : {h.along1, h.along2}) {
            EXPECT_EQ(overlay.pixel(c + along * 20), red);                // the arm
            EXPECT_NE(overlay.pixel(c - along * 20), red);                // nothing outward
            EXPECT_EQ(overlay.pixel(c + along * 20 + QPoint(along.y(), along.x())), red);  // 3 pixels wide
        }
        // The black frame of the 60 x 60 square about the corner.
        EXPECT_EQ(overlay.pixel(c + QPoint(-30, 10)), qRgb(0, 0, 0));
        EXPECT_EQ(overlay.pixel(c + QPoint(29, 10)), qRgb(0, 0, 0));
        EXPECT_EQ(overlay.pixel(c + QPoint(31, 10)), qRgb(255, 255, 255));

        // The mouse finds the handle over the square it draws, and not beside it.
        for (const QPoint inside : {QPoint(-30, -30), QPoint(29, 29), QPoint(-30, 29)})
            EXPECT_EQ(pane->Objects().HitTest(c + inside).Corner, h.mark) << inside.x() << "," << inside.y();
        for (const QPoint outside : {QPoint(-31, 0), QPoint(30, 0), QPoint(0, 30)})
            EXPECT_NE(pane->Objects().HitTest(c + outside).Corner, h.mark) << outside.x() << "," << outside.y();
    }

    // A handle drags as it is (no Shift), carried by its centre: grabbed beside border
    // point 3 and let go 40, 30 further on, the point lands where the mouse is let go and
    // the others stay.
    const QPoint grab = PanePixel(450 - 10, 480 - 10);
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, grab);
    pane->MouseMove(Qt::LeftButton, Qt::NoModifier, grab + QPoint(20, 15));
    pane->MouseMove(Qt::LeftButton, Qt::NoModifier, grab + QPoint(40, 30));
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, grab + QPoint(40, 30));
    EXPECT_EQ(data::MapFile().MapBorderX[3], 480);
    EXPECT_EQ(data::MapFile().MapBorderY[3], 500);
    EXPECT_EQ(data::MapFile().MapBorderX[2], 450);
    EXPECT_EQ(data::MapFile().MapBorderY[4], 480);

    // Off again: no handle is drawn or found.
    button->click();
    EXPECT_NE(Overlay().pixel(PanePixel(470, 510)), red);
    EXPECT_EQ(pane->Objects().HitTest(PanePixel(490, 510)).Corner, mapview::CornerMark::None);
    mapmaking::CalibrationPanel()->bCalibrateCancel->click();
}

// A handle let go on the map moves its border point, and the overview and the simulated
// receiver's screen are redrawn with it.
TEST_F(CalibrationCornerHandles, ADroppedHandleRefreshesTheOverviewAndTheSimulatedReceiver)
{
    const QPoint corners[] = {{100, 250}, {450, 250}, {450, 480}, {100, 480}};
    for (std::size_t k = 1; k <= 4; ++k) {
        data::MapFile().MapBorderX[k] = corners[k - 1].x();
        data::MapFile().MapBorderY[k] = corners[k - 1].y();
    }
    form->Item("CheckCalibration1")->trigger();
    auto* button = qobject_cast<QPushButton*>(mapmaking::CalibrationPanel()->Control("bCnrMarkers"));
    ASSERT_NE(button, nullptr);
    button->click();
    const QPoint grab = PanePixel(100 + 5, 250 + 5);
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, grab);
    pane->MouseMove(Qt::LeftButton, Qt::NoModifier, grab + QPoint(20, 10));
    pane->MouseMove(Qt::LeftButton, Qt::NoModifier, grab + QPoint(30, 20));
    {
        testsupport::RefreshSpies spies;
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, grab + QPoint(30, 20));
        EXPECT_EQ(data::MapFile().MapBorderX[1], 135);  // where the mouse was let go
        EXPECT_EQ(data::MapFile().MapBorderY[1], 275);
        EXPECT_GE(spies.overview.refreshes, 1);
        EXPECT_GE(spies.simulator.refreshes, 1);
    }
    button->click();
    mapmaking::CalibrationPanel()->bCalibrateCancel->click();
}

// A new image's handles start at its own corners, not at the previous map's border.
TEST_F(CalibrationCornerHandles, ANewImageStartsWithItsOwnCorners)
{
    const std::array<int, 5> before{0, 100, 1100, 1100, 100};
    for (std::size_t k = 1; k <= 4; ++k) data::MapFile().MapBorderX[k] = before[k];
    QImage picture(600, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const std::string image = Path("scan.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(image)));
    dialogs.AcceptFile(image);
    form->Item("LoadBitmap1")->trigger();
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    const QPoint expected[] = {{0, 0}, {600, 0}, {600, 500}, {0, 500}};
    for (std::size_t k = 1; k <= 4; ++k) {
        EXPECT_EQ(data::MapFile().MapBorderX[k], expected[k - 1].x()) << k;
        EXPECT_EQ(data::MapFile().MapBorderY[k], expected[k - 1].y()) << k;
    }
    mapmaking::CalibrationPanel()->bCalibrateCancel->click();
}

}  // namespace
