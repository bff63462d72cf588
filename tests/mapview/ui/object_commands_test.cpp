// The tool and object commands in the main window with the demo map: tool buttons and
// their menu mirrors, a box drawn in "Select Waypoints" marking the waypoints inside it,
// the object popup's commands on the object under the mouse, night vision switching and
// the zoom box that takes no typing.
#include "core/command_registry.h"
#include "core/globals.h"
#include "app/object_commands.h"
#include "app/ui/main_form.h"
#include "data/map_opening.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "mapview/map_click_actions.h"
#include "mapview/night_vision.h"
#include "app/ui/install_map_window.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/scripted_dialogs.h"
#include "windows/track_control.h"
#include "tests/support/program_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QImage>
#include <QPainter>
#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace mapview {
namespace {

const std::string kDemo = std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map";

// The demo map's calibration: pixel (0, 0) = 45.6 N 30 W, (1200, 900) = 45.0 N 29 W.
QPoint ImagePixel(double lat, double lon)
{
    // One degree of longitude is 1200 pixels and 0.6 degrees of latitude 900. So 45.45 N 29.8 W
    // gives x = 0.2 x 1200 = 240 and y = 0.15 / 0.6 x 900 = 225. Rounding, not truncation, keeps
    // small floating-point errors from moving the result by a pixel.
    return {int(std::lround((lon + 30.0) * 1200.0)), int(std::lround((45.6 - lat) / 0.6 * 900.0))};
}

class ObjectCommandsUi : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        // Empty, saved tracks and saved objects: an object made here must not meet an
        // unsaved-data question.
        data::InitTrackFlags();
        data::ClearAllTracks(false);
        core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = core::TheMapSession().RoutesSaved =
            true;
        core::TheMapSession().KeepMapObjects = false;
        form->resize(900, 700);
        // At 100 % one image pixel is one pane pixel, which PanePoint relies on.
        ASSERT_TRUE(pane->SelectZoomText("100"));
        pane->ZoomComboChange();
    }
    void TearDown() override
    {
        // The night vision flag is global, so a test that stops while it is on would otherwise
        // pass it to the next test. The colours go back while the fixture's window still stands.
        if (NightVisionOn) RestoreNormalColours();
        DemoMapTest::TearDown();
    }
    QPoint PanePoint(QPoint image) const
    {
        // The scroll offsets are read anew on each call. A point worked out before the pane
        // scrolls no longer fits afterwards.
        const PaneView view = pane->View();
        return image - QPoint(view.h, view.v);
    }
    void ClickButton(const char* name)
    {
        QAbstractButton* b = form->Button(name);
        // ASSERT leaves only this helper: a missing button is reported and not clicked, but the
        // calling test runs on.
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    int FirstWaypoint() const
    {
        // Slots count from 1, which leaves 0 free to mean that no waypoint has a control.
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::WaypointTable[std::size_t(n)].Control) return n;
        return 0;
    }

};

TEST_F(ObjectCommandsUi, ToolButtonsAndMirrorItemsKeepOneModeAndItsCursor)
{
    ClickButton("bEvent");
    EXPECT_EQ(core::TheMapSession().MapToolMode, kToolEvent);
    EXPECT_TRUE(form->Item("Event1")->isChecked());
    EXPECT_EQ(form->Map3Cursor(), app::MapToolCursor(kToolEvent));
    // The switch comes through the menu this time, so the buttons have to follow: the old tool's
    // button is released and the new one's pressed.
    form->Item("Waypoint1")->trigger();
    EXPECT_EQ(core::TheMapSession().MapToolMode, kToolWaypoint);
    EXPECT_FALSE(form->Button("bEvent")->isChecked());
    EXPECT_TRUE(form->Button("bWaypoint")->isChecked());
    // Clicking the button of the current tool switches it off, back to mode 0 and cursor 0.
    ClickButton("bWaypoint");
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
    EXPECT_EQ(form->Map3Cursor(), 0);
    EXPECT_FALSE(form->Item("Waypoint1")->isChecked());
}

TEST_F(ObjectCommandsUi, BoxDrawnInSelectWaypointsMarksTheWaypointsInside)
{
    form->Item("MarkWaypoints1")->trigger();
    ASSERT_TRUE(form->Item("MarkWaypoints1")->isChecked());
    std::vector<int> inside, outside;
    // In image pixels the box runs from (240, 225) to (840, 675).
    const double top = 45.45, bottom = 45.15, left = -29.8, right = -29.3;
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
        if (!wp.Control) continue;
        const bool in = wp.Lat < top && wp.Lat > bottom && wp.Lon > left && wp.Lon < right;
        (in ? inside : outside).push_back(n);
    }
    // Without a waypoint on each side of the box, one of the loops below would check nothing and
    // still pass.
    ASSERT_FALSE(inside.empty());
    ASSERT_FALSE(outside.empty());
    // The drag goes from the top left corner to the bottom right. The move with the button held
    // comes before the release, as it would from a real mouse.
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, PanePoint(ImagePixel(top, left)));
    pane->MouseMove(Qt::LeftButton, Qt::NoModifier, PanePoint(ImagePixel(bottom, right)));
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, PanePoint(ImagePixel(bottom, right)));
    for (int n : inside) EXPECT_EQ(data::WaypointTable[std::size_t(n)].Selected, 1) << n;
    for (int n : outside) EXPECT_EQ(data::WaypointTable[std::size_t(n)].Selected, 0) << n;
    EXPECT_EQ(app::MarkedObjectKind, 1);

    // Switching the mode off removes the marks.
    form->Item("MarkWaypoints1")->trigger();
    for (int n : inside) EXPECT_EQ(data::WaypointTable[std::size_t(n)].Selected, 0) << n;
}

TEST_F(ObjectCommandsUi, PopupCommandsActOnTheObjectUnderTheMouse)
{
    const int n = FirstWaypoint();
    ASSERT_GT(n, 0);
    const data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
    const HitResult hit = pane->Objects().HitTest(PanePoint(ImagePixel(wp.Lat, wp.Lon)));
    ASSERT_EQ(hit.Slot, n);
    // The commands run below are given no object; they act on the one stored here, so this has to
    // come first.
    pane->Objects().SetPopupObject(hit);

    // The popup shows the waypoint's items only.
    emit form->GpsObjectMenu->aboutToShow();
    EXPECT_TRUE(form->Item("CreateaMapFeature1")->isVisible());
    EXPECT_FALSE(form->Item("TpCreateWaypoint1")->isVisible());

    // The loop counts down without stopping, so the last slot written is the lowest free one: with
    // 3 and 5 free it ends at 3. A longitude of 0 marks a free slot. The search has to precede the
    // command, which fills that slot.
    int freeFeature = 0;
    for (int f = data::MapFeatureSlots; f >= 1; --f)
        if (data::MapFeatureTable[std::size_t(f)].Lon == 0) freeFeature = f;
    ASSERT_TRUE(core::RunCommand("CreateaMapFeature1Click"));
    const data::MapFeatures& mf = data::MapFeatureTable[std::size_t(freeFeature)];
    // Exact equality holds only if the latitude is copied as it is, not worked out again from a
    // pixel.
    EXPECT_EQ(mf.Lat, wp.Lat);
    EXPECT_NE(mf.Control, nullptr);

    const int points = data::TrackTable[1].PointCount;
    ASSERT_TRUE(core::RunCommand("CreateaTrackPoint1Click"));
    EXPECT_EQ(data::TrackTable[1].PointCount, points + 1);

    ASSERT_TRUE(core::RunCommand("Hide1Click"));
    // The feature and track point made above may still be hit at this pixel, so the check is on
    // the waypoint's slot and not on an empty result.
    EXPECT_FALSE(pane->Objects().HitTest(PanePoint(ImagePixel(wp.Lat, wp.Lon))).Slot == n);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

// "Snap to Closest Track Point" rings the moved point with a 1-pixel pen 8 pixels out,
// "... Track Line" with a 2-pixel pen 9 pixels out, in track 1's colour.
TEST_F(ObjectCommandsUi, SnapCommandsRingThePointWhereItLands)
{
    struct Case {
        const char* command;
        double outerMin, outerMax;  // the ring's outer edge: radius + half the pen
    };
    // The first ring reaches 8 + 0.5 = 8.5 pixels out and the second 9 + 1 = 10. The two ranges do
    // not overlap, so each case also rules out the other command's ring.
    for (const Case& c : {Case{"SnaptoClosestTrackPoint1Click", 7.5, 8.7}, Case{"SnaptoClosestTrackLine1Click", 9.5, 10.5}}) {
        SCOPED_TRACE(c.command);
        // The second pass needs an empty track again, or the count of 3 below would not hold. It
        // also has to show the tracks again, since the first pass ends with them hidden.
        data::ClearAllTracks(false);
        form->Button("bShowTrack")->setChecked(true);
        core::TheMapSession().MapToolMode = kToolTrackPoint;
        windows::TrackControl().NewTpActive = true;  // new points get their controls
        // The first two points make a level line and the third lies 70 pixels below it, so both
        // kinds of snap have somewhere to move it. The nearer of the two points is (600, 400),
        // about 81 pixels away against 92.
        for (QPoint image : {QPoint(600, 400), QPoint(700, 400), QPoint(640, 470)}) {
            pane->MouseDown(Qt::LeftButton, Qt::NoModifier, PanePoint(image));
            pane->MouseUp(Qt::LeftButton, Qt::NoModifier, PanePoint(image));
        }
        ASSERT_EQ(data::TrackTable[1].PointCount, 3);
        core::TheMapSession().MapToolMode = 0;
        // The point clicked last is the track's tail. The pointer is kept because the command
        // moves this record in place, and its new position is read through it below.
        const data::TTrackPointRec* moved = data::TrackTable[1].Tail;
        const HitResult hit = pane->Objects().HitTest(PanePoint(QPoint(640, 470)));
        ASSERT_EQ(hit.TrackPoint.Get(), moved);
        pane->Objects().SetPopupObject(hit);
        ASSERT_TRUE(core::RunCommand(c.command));

        // With the tracks hidden the ring is all that is drawn in the track's colour.
        form->Button("bShowTrack")->setChecked(false);
        // The colour is changed after the command has run, so the ring must take the track's
        // colour when it is painted. Green is the middle byte, so this value reads the same in
        // red-green-blue or blue-green-red order.
        data::TrackTable[1].TrackColor = 0x00FF00;  // lime, found nowhere on the demo map
        const QPoint centre = PanePoint(ImagePixel(moved->Lat, moved->Lon));
        const MapViewState state = pane->ViewState();
        // The overlays are painted on plain white without the map, so no map pixel can be counted
        // as part of the ring.
        QImage overlay(state.view.clientWidth, state.view.clientHeight, QImage::Format_RGB32);
        overlay.fill(Qt::white);
        QPainter painter(&overlay);
        pane->Renderer().PaintOverlays(painter, state);
        painter.end();
        int lime = 0;
        double nearest = 99, farthest = 0;
        // The search reaches 14 pixels each way, beyond the largest allowed radius of 10.5, so a
        // ring that is too big is seen and fails.
        for (int dx = -14; dx <= 14; ++dx)
            for (int dy = -14; dy <= 14; ++dy) {
                const QPoint p = centre + QPoint(dx, dy);
                // Only pure lime counts; pixels blended at a smooth edge are passed over, which is
                // why the limits leave some room.
                if (!overlay.rect().contains(p) || overlay.pixel(p) != qRgb(0, 255, 0)) continue;
                ++lime;
                nearest = std::min(nearest, std::hypot(dx, dy));
                farthest = std::max(farthest, std::hypot(dx, dy));
            }
        // This count is needed because with no lime at all the nearest distance would stay at 99
        // and pass its check. A nearest distance above 6.5 shows that the ring is hollow.
        EXPECT_GT(lime, 30);
        EXPECT_GT(nearest, 6.5);
        EXPECT_GT(farthest, c.outerMin);
        EXPECT_LT(farthest, c.outerMax);
    }
}

TEST_F(ObjectCommandsUi, NightVisionTogglesAndTheZoomBoxTakesNoTyping)
{
    form->Item("NightVisionRed1")->trigger();
    EXPECT_TRUE(NightVisionOn);
    EXPECT_EQ(NightVisionMode, 0);
    // Picking the other colour while night vision is on changes the mode directly; picking the
    // same colour again, below, switches it off.
    form->Item("NightVisionBlue1")->trigger();
    EXPECT_EQ(NightVisionMode, 1);
    EXPECT_FALSE(form->Item("NightVisionRed1")->isChecked());
    form->Item("NightVisionBlue1")->trigger();
    EXPECT_FALSE(NightVisionOn);
    EXPECT_FALSE(form->Item("NightVisionBlue1")->isChecked());

    const QString before = form->ZoomCombo->currentText();
    // A combo box that is not editable has no line edit; the key then goes to the box itself,
    // where Qt would search the list for an entry starting with 3.
    QWidget* editor = form->ZoomCombo->lineEdit() ? static_cast<QWidget*>(form->ZoomCombo->lineEdit()) : form->ZoomCombo;
    for (QWidget* target : {editor, static_cast<QWidget*>(form->ZoomCombo)}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
        // sendEvent delivers at once, so the event can live on the stack and the text can be
        // compared straight after the loop.
        QApplication::sendEvent(target, &press);
    }
    EXPECT_EQ(form->ZoomCombo->currentText(), before);
}

}  // namespace
}  // namespace mapview
