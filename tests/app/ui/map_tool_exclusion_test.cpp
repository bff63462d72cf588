// The map tools exclude each other, in the main window on the demo map. The box tools of
// the tool windows (track control "Box" and "Section", point control "Box", the 3D map
// control's section): pressing one ends the main window's click tool and the distance
// line, with their buttons and menu items, and the pressed tool stays down and on. The
// NMEA simulator's "Here" waits for a click without a tool mode of its own, and choosing
// a tool ends that wait. A state a click changes shows on every window's button.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/object_stores.h"
#include "elevation/map_3d_export.h"
#include "navigation/nmea_simulator.h"
#include "tests/support/program_fixture.h"
#include "windows/point_control.h"
#include "windows/track_control.h"

#include <QAbstractButton>
#include <QAction>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using MapToolExclusion = testsupport::DemoMapTest;

// Each tool button of the tool bar: its hint, and the tool mode and map cursor its press
// gives (the cursor numbers of the cursor resources); its release gives mode 0 and the
// default cursor.
TEST_F(MapToolExclusion, ToolButtonsHintModeAndCursor)
{
    const struct {
        const char* button;
        const char* hint;
        int mode, cursor;
    } tools[] = {
        {"bWaypoint", "Position & Set Waypoints on Map", 1, 72},
        {"bMapFeature", "Position & Set Map Features on Map", 2, 75},
        {"bTrackPoint", "Manually create Track Points", 3, 80},
        {"bGPScenter2", "Mark Position on map, Draw Distance Line, Center the Simulated GPS", 4, 71},
        {"bEvent", "Position & Set Events on Map", 5, 90},
        {"bMapComment", "Position & Set Map Comments on Map", 6, 89},
        {"bCreatePoint", "Manually create a Point", 7, 91},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.button);
        QAbstractButton* button = form->Button(tool.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString(tool.hint));
        button->click();
        EXPECT_EQ(core::TheMapSession().MapToolMode, tool.mode);
        EXPECT_EQ(form->Map3Cursor(), tool.cursor);
        button->click();
        EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
        EXPECT_EQ(form->Map3Cursor(), 0);
    }
    // The arrow button is kept hidden; its hint is still the table's.
    QAbstractButton* arrow = form->Button("bSelectArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->toolTip(), QString("Reset Mouse Pointer"));
}

TEST_F(MapToolExclusion, ABoxToolOfAToolWindowEndsTheClickToolAndStaysDown)
{
    const struct {
        const char* open;
        const char* form;
        const char* button;
        std::function<bool()> on;
    } tools[] = {
        {"TrackControl1Click", "fmTrackControl", "bDragPoints", [] { return windows::TrackControl().BoxTool == 1; }},
        {"TrackControl1Click", "fmTrackControl", "bFindSection", [] { return windows::TrackControl().BoxTool == 2; }},
        {"PointControl1Click", "fmPointControl", "bDragPoints",
         [] { return windows::PointControl().PointBoxSelectMode; }},
        {"ElevationControl1Click", "fmElevControl", "bSelect3DmapSection",
         [] { return elevation::Section3D().SectionSelectMode; }},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(std::string(tool.form) + "." + tool.button);
        QWidget* window = core::FindForm(tool.form);
        if (!window || !window->isVisible()) {
            ASSERT_TRUE(core::RunCommand(tool.open));
            window = core::FindForm(tool.form);
        }
        ASSERT_TRUE(window && window->isVisible());
        form->Button("bWaypoint")->click();
        form->Button("bLine")->click();
        ASSERT_EQ(core::TheMapSession().MapToolMode, 1);
        ASSERT_TRUE(core::TheMapSession().CursorLineMode);

        QAbstractButton* box = window->findChild<QAbstractButton*>(tool.button);
        ASSERT_NE(box, nullptr);
        box->click();
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(tool.on());
        EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
        EXPECT_FALSE(form->Button("bWaypoint")->isChecked());
        EXPECT_FALSE(form->Item("Waypoint1")->isChecked());
        EXPECT_FALSE(form->Button("bLine")->isChecked());
        EXPECT_FALSE(core::TheMapSession().CursorLineMode);

        box->click();  // released: off
        EXPECT_FALSE(tool.on());
    }

    // The section tool down when its window closes: off, and the map's cursor normal again.
    QWidget* elevation = core::FindForm("fmElevControl");
    elevation->findChild<QAbstractButton*>("bSelect3DmapSection")->click();
    ASSERT_EQ(form->Map3->cursor().shape(), Qt::CrossCursor);
    elevation->close();
    EXPECT_FALSE(elevation::Section3D().SectionSelectMode);
    EXPECT_NE(form->Map3->cursor().shape(), Qt::CrossCursor);
}

// A create tool of a tool window (track control "Manually create Track Points", point
// control "Manually create a Point") that another click tool takes over is released on
// every window that shows it, so that it cannot be released later into the normal cursor
// while the other tool stays on.
TEST_F(MapToolExclusion, ACreateToolOfAToolWindowIsReleasedWhereverAnotherClickToolTakesOver)
{
    ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
    ASSERT_TRUE(core::RunCommand("PointControl1Click"));
    QWidget* tracks = core::FindForm("fmTrackControl");
    QWidget* points = core::FindForm("fmPointControl");
    ASSERT_TRUE(tracks && points);
    QAbstractButton* trackTool = tracks->findChild<QAbstractButton*>("bTrackPoint");
    QAbstractButton* pointTool = points->findChild<QAbstractButton*>("bpcCreatePoint");
    const struct {
        const char* name;
        QAbstractButton* first;      // the tool window's create tool pressed first
        const char* firstButton;     // its main-window button
        const char* firstItem;       // and menu item
        std::function<void()> takeOver;
        int mode;                    // the tool mode that takes over, with its cursor
        int cursor;
    } cases[] = {
        {"point control after track control", trackTool, "bTrackPoint", "TrackPoint1", [&] { pointTool->click(); }, 7, 91},
        {"track control after point control", pointTool, "bCreatePoint", "CreatePoints", [&] { trackTool->click(); }, 3, 80},
        {"waypoint tool after track control", trackTool, "bTrackPoint", "TrackPoint1",
         [&] { form->Button("bWaypoint")->click(); }, 1, 72},
        {"event menu item after point control", pointTool, "bCreatePoint", "CreatePoints",
         [&] { form->Item("Event1")->trigger(); }, 5, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(core::RunCommand("bSelectArrowClick"));
        c.first->click();
        ASSERT_TRUE(c.first->isChecked());
        ASSERT_TRUE(form->Button(c.firstButton)->isChecked());

        c.takeOver();
        EXPECT_EQ(core::TheMapSession().MapToolMode, c.mode);
        EXPECT_FALSE(c.first->isChecked());
        EXPECT_FALSE(form->Button(c.firstButton)->isChecked());
        EXPECT_FALSE(form->Item(c.firstItem)->isChecked());
        EXPECT_EQ(form->Map3Cursor(), c.cursor);
    }
}

// The create tools of the tool windows are click tools like the main window's: the
// distance line stays on.
TEST_F(MapToolExclusion, TheCreateToolsOfTheToolWindowsLeaveTheDistanceLineOn)
{
    const struct {
        const char* open;
        const char* form;
        const char* button;
        int mode;
    } tools[] = {
        {"TrackControl1Click", "fmTrackControl", "bTrackPoint", 3},
        {"PointControl1Click", "fmPointControl", "bpcCreatePoint", 7},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.form);
        ASSERT_TRUE(core::RunCommand(tool.open));
        QWidget* window = core::FindForm(tool.form);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(core::RunCommand("bSelectArrowClick"));
        if (!form->Button("bLine")->isChecked()) form->Button("bLine")->click();
        ASSERT_TRUE(core::TheMapSession().CursorLineMode);

        window->findChild<QAbstractButton*>(tool.button)->click();
        EXPECT_EQ(core::TheMapSession().MapToolMode, tool.mode);
        EXPECT_TRUE(form->Button("bLine")->isChecked());
        EXPECT_TRUE(core::TheMapSession().CursorLineMode);
    }
}

TEST_F(MapToolExclusion, ChoosingAToolEndsTheSimulatorsWaitForItsStart)
{
    const auto clickImage = [this](int x, int y) {
        const mapview::PaneView view = pane->View();
        const QPoint at(int(std::lround(x * core::TheMapSession().ZoomPercent / 100)) - view.h,
                        int(std::lround(y * core::TheMapSession().ZoomPercent / 100)) - view.v);
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
    };
    ASSERT_TRUE(core::RunCommand("SoftwareSimulator1Click"));
    QWidget* simulator = core::FindForm("fmMMsimulator");
    ASSERT_TRUE(simulator && simulator->isVisible());
    QAbstractButton* here = simulator->findChild<QAbstractButton*>("bStartHere");
    navigation::TSimulatorState& sim = navigation::SimulatorStateOf();

    // "Here", then a click: the start (demo map and receiver both on WGS 84), nothing else.
    here->click();
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
    const int waypoints = data::CountWaypoints();
    clickImage(600, 450);
    EXPECT_FALSE(sim.SimStartPick);
    EXPECT_NEAR(sim.SimLon, -30.0 + 600 / 1200.0, 1e-9);
    EXPECT_NEAR(sim.SimLat, 45.6 - 450 / 900.0 * 0.6, 1e-9);
    EXPECT_EQ(data::CountWaypoints(), waypoints);

    // "Here", then the waypoint tool: the click is the tool's.
    here->click();
    form->Button("bWaypoint")->click();
    EXPECT_FALSE(sim.SimStartPick);
    clickImage(300, 300);
    EXPECT_EQ(data::CountWaypoints(), waypoints + 1);
    EXPECT_NEAR(sim.SimLon, -29.5, 1e-9);
}

// The simulator's "Here" takes its click before Ctrl and before the image bounds: a click
// beside an image zoomed smaller than the window, and a Ctrl+click, are both its start.
TEST_F(MapToolExclusion, TheSimulatorsHereTakesClicksBesideTheImageAndWithCtrl)
{
    form->resize(900, 700);
    ASSERT_TRUE(pane->SelectZoomText("25"));
    pane->ZoomComboChange();
    ASSERT_TRUE(core::RunCommand("SoftwareSimulator1Click"));
    QWidget* simulator = core::FindForm("fmMMsimulator");
    ASSERT_TRUE(simulator && simulator->isVisible());
    QAbstractButton* here = simulator->findChild<QAbstractButton*>("bStartHere");
    navigation::TSimulatorState& sim = navigation::SimulatorStateOf();
    const auto release = [this](QPoint at, Qt::KeyboardModifiers keys) {
        pane->MouseDown(Qt::LeftButton, keys, at);
        pane->MouseUp(Qt::LeftButton, keys, at);
    };
    const mapview::PaneView view = pane->View();
    ASSERT_EQ(view.h, 0);
    ASSERT_EQ(view.v, 0);
    ASSERT_LT(view.hRange + 20, view.clientWidth);  // room beside the image

    // Image pixel = pane pixel x 4 at 25 %; the demo map's calibration extends beyond it.
    const struct {
        QPoint at;
        Qt::KeyboardModifiers keys;
    } clicks[] = {{QPoint(view.hRange + 10, 40), Qt::NoModifier}, {QPoint(100, 60), Qt::ControlModifier}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.at.x());
        here->click();
        ASSERT_TRUE(sim.SimStartPick);
        release(click.at, click.keys);
        EXPECT_FALSE(sim.SimStartPick);
        EXPECT_NEAR(sim.SimLon, -30.0 + click.at.x() * 4 / 1200.0, 1e-9);
        EXPECT_NEAR(sim.SimLat, 45.6 - click.at.y() * 4 / 900.0 * 0.6, 1e-9);
    }
}

// A click that makes a track point or a point shows the tracks or points again: the main
// window's button and menu item and the open tool window's own show button all say so.
TEST_F(MapToolExclusion, AClickThatShowsTracksOrPointsPressesEveryShowButton)
{
    const struct {
        const char* open;
        const char* form;
        const char* windowShow;
        const char* mainShow;
        const char* item;
        const char* tool;
    } kinds[] = {
        {"TrackControl1Click", "fmTrackControl", "bTcShowTrack", "bShowTrack", "MenuShowTrack", "bTrackPoint"},
        {"PointControl1Click", "fmPointControl", "bPcShowPoints", "bShowPoints", "ShowPointsonMap1", "bCreatePoint"},
    };
    int y = 300;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.form);
        ASSERT_TRUE(core::RunCommand(kind.open));
        QWidget* window = core::FindForm(kind.form);
        ASSERT_TRUE(window && window->isVisible());
        QAbstractButton* show = window->findChild<QAbstractButton*>(kind.windowShow);
        if (show->isChecked()) show->click();  // hidden from the tool window
        ASSERT_FALSE(form->Button(kind.mainShow)->isChecked());

        form->Button(kind.tool)->click();
        const mapview::PaneView view = pane->View();
        const QPoint at(int(std::lround(500 * core::TheMapSession().ZoomPercent / 100)) - view.h,
                        int(std::lround((y += 80) * core::TheMapSession().ZoomPercent / 100)) - view.v);
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
        form->Button(kind.tool)->click();
        EXPECT_TRUE(form->Button(kind.mainShow)->isChecked());
        EXPECT_TRUE(form->Item(kind.item)->isChecked());
        EXPECT_TRUE(show->isChecked());
    }
}

}  // namespace
