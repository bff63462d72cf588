// The navigation and track replay windows reached from the main window's menus on the demo
// map: the navigation control window docked in the right-hand panel (its roll-up, its help,
// and the panel hidden when it closes alone), "Set Active Route" asking for a route file
// when none is loaded and loading another, the replay colour kept in the settings and used
// for the replayed path, the tool windows rolled up by their corner button, Find Map's size
// and place kept, Track Move Control's place kept as it closes, and the moving-map control window repainting the map as it shows; Route
// Detail's "Navigate To" on a point without a waypoint; the replayed path broken at segment
// starts, and the replay taking the leg start but no navigation origin.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/color_combo.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "navigation/navigation.h"
#include "navigation/track_replay.h"
#include "navigation/ui/moving_map_control_window.h"
#include "navigation/ui/navigation_windows.h"
#include "navigation/ui/track_replay_window.h"
#include "platform/ui/help_browser.h"
#include "tests/support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTableWidget>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class NavigationWindowsMenu : public testsupport::DemoMapTest {
protected:
    static navigation::TfmNavControl* NavControl()
    {
        return dynamic_cast<navigation::TfmNavControl*>(core::FindForm("fmNavControl"));
    }
    // Acts on the "Set Active Route" window once it shows modally: the route file it may ask
    // for as it opens runs the events before then.
    static void OnSetActiveRoute(std::function<void(navigation::TfmSetActiveRoute&)> act, int tries = 200)
    {
        QTimer::singleShot(10, [act, tries] {
            auto* window = dynamic_cast<navigation::TfmSetActiveRoute*>(QApplication::activeModalWidget());
            if (!window) {
                ASSERT_GT(tries, 0) << "Set Active Route did not show";
                OnSetActiveRoute(act, tries - 1);
                return;
            }
            act(*window);
        });
    }
    static std::vector<std::string> Lines(const QListWidget& list)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text().toStdString());
        return lines;
    }
};

TEST_F(NavigationWindowsMenu, NavigationControlDocksRollsUpAndLeavesThePanelWhenClosedAlone)
{
    ASSERT_TRUE(core::TheSettings().DockControls);  // docked by default
    QWidget* panel = form->RightPanel;
    ASSERT_TRUE(core::RunCommand("NavigationControl1Click"));
    navigation::TfmNavControl* nav = NavControl();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->parentWidget(), panel);
    EXPECT_EQ(nav->pos(), QPoint(0, 0));
    EXPECT_TRUE(panel->isVisible());

    const int full = nav->FullHeight;
    nav->bRoll->click();
    EXPECT_EQ(nav->height(), navigation::RolledControlHeight(*nav));
    nav->bRoll->click();
    EXPECT_EQ(nav->height(), full);

    // Its help page, from the help beside the program.
    ASSERT_TRUE(QDir(dir.path()).mkpath("trovimapper"));
    ASSERT_TRUE(QFile::copy(QString(TROVIM_SOURCE_DIR) + "/resources/help/trovimapper/navigation.html",
                            dir.filePath("trovimapper/navigation.html")));
    nav->bHelp->click();
    ASSERT_NE(platform::HelpWindowPane(), nullptr);
    EXPECT_EQ(QFileInfo(QString::fromStdString(platform::HelpWindowPane()->PageFile())).fileName(), "navigation.html");
    platform::CloseHelpWindows();

    // Closed alone it takes the panel with it.
    ASSERT_TRUE(core::RunCommand("NavigationControl1Click"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(NavControl(), nullptr);
    EXPECT_TRUE(panel->isHidden());

    // Below the moving-map control window, which keeps the panel when the navigation goes.
    ASSERT_TRUE(core::RunCommand("MovingMapControl1Click"));
    const QWidget* movingMap = core::FindForm("fmMovingMapControl");
    ASSERT_NE(movingMap, nullptr);
    ASSERT_TRUE(core::RunCommand("NavigationControl1Click"));
    ASSERT_NE(NavControl(), nullptr);
    EXPECT_EQ(NavControl()->y(), movingMap->height());
    ASSERT_TRUE(core::RunCommand("NavigationControl1Click"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(core::RunCommand("MovingMapControl1Click"));
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(NavigationWindowsMenu, SetActiveRouteAsksForARouteFileWhenNoneIsLoadedAndLoadsAnother)
{
    const std::string routeFile = Path("demo/demo.rte");
    const std::vector<std::string> demoRoute{"001 - Island tour * Harbour to the north cape"};
    // "Load" clears the routes and asks for a file; cancelled, none is left.
    dialogs.CancelFile();
    OnSetActiveRoute([&](navigation::TfmSetActiveRoute& window) {
        EXPECT_EQ(Lines(*window.RouteList), demoRoute);
        window.bLoad->click();
        EXPECT_EQ(Lines(*window.RouteList), std::vector<std::string>{"No Routes are loaded"});
        window.bCancel->click();
    });
    ASSERT_TRUE(core::RunCommand("AlongaRoute1Click"));
    EXPECT_TRUE(dialogs.fileAnswers.empty()) << "the route file was not asked for";
    EXPECT_EQ(data::RouteTable[1].Wprr[1].WaypointNumber, 0);

    // With no route loaded the window asks for a route file as it opens.
    dialogs.AcceptFile(routeFile);
    std::vector<std::string> listed;
    OnSetActiveRoute([&](navigation::TfmSetActiveRoute& window) {
        listed = Lines(*window.RouteList);
        window.bCancel->click();
    });
    ASSERT_TRUE(core::RunCommand("AlongaRoute1Click"));
    EXPECT_TRUE(dialogs.fileAnswers.empty()) << "the route file was not asked for";
    EXPECT_EQ(listed, demoRoute);
    EXPECT_EQ(data::RouteTable[1].Name, "Island tour");

    // "Load" of a file: its routes are listed.
    dialogs.AcceptFile(routeFile);
    OnSetActiveRoute([&](navigation::TfmSetActiveRoute& window) {
        window.bLoad->click();
        listed = Lines(*window.RouteList);
        window.bCancel->click();
    });
    ASSERT_TRUE(core::RunCommand("AlongaRoute1Click"));
    EXPECT_EQ(listed, demoRoute);
}

TEST_F(NavigationWindowsMenu, ReplayColourIsKeptAndDrawsTheReplayedPath)
{
    ASSERT_TRUE(core::RunCommand("TrackReplayControl1Click"));
    auto* replay = dynamic_cast<navigation::TfmTrackReplay*>(core::FindForm("fmTrackReplay"));
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->ReplayColor->GetSelectedColor(), 0xFF0000);  // the default
    constexpr int green = 0x008000;
    int greenIndex = -1;
    for (int i = 0; i < replay->ReplayColor->count(); ++i)
        if (replay->ReplayColor->ItemColor(i) == green) greenIndex = i;
    ASSERT_GE(greenIndex, 0);
    replay->ReplayColor->setCurrentIndex(greenIndex);
    emit replay->ReplayColor->activated(greenIndex);
    EXPECT_EQ(core::ReadIniString("Track Replay", "Color", ""), std::to_string(green));

    // The replayed stretch is drawn in it.
    if (!data::TrackTable[1].Head) {
        data::AddTrackPoint(1, 1, 45000.0, 0, -29.5, 45.3);
        data::AddTrackPoint(1, 0, 45000.1, 0, -29.4, 45.2);
        data::TrackTable[1].PointCount = 2;
        replay->spTrackNo->setValue(2);
        replay->spTrackNo->setValue(1);  // from the head of the track
    }
    replay->bStart->click();
    replay->Timer1Timer();
    replay->Timer1Timer();
    data::TTrackPointRec *first = nullptr, *last = nullptr;
    int colour = 0;
    EXPECT_EQ(pane->Objects().Hooks().ReplayStretch(first, last, colour), 1);
    EXPECT_EQ(colour, green);
    replay->bStart->click();

    Restart();
    replay = dynamic_cast<navigation::TfmTrackReplay*>(core::FindForm("fmTrackReplay"));
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->ReplayColor->GetSelectedColor(), green);
    EXPECT_EQ(navigation::ReplayStateOf().ReplayPenColor, green);
}

// "Navigate To" on a route point that holds no waypoint does nothing: the window stays open
// and the navigation as it was. On a waypoint's row it navigates from there and closes.
TEST_F(NavigationWindowsMenu, RouteDetailNavigateToOnAPointWithoutAWaypointDoesNothing)
{
    data::RouteRecord& tour = data::RouteTable[1];
    ASSERT_EQ(tour.Wprr[2].Name.substr(0, 9), "Lake Camp");
    tour.Wprr[2].WaypointNumber = 0;  // a route point of its own, no waypoint behind it
    core::TheSettings().ActiveRouteNumber = 1;
    ASSERT_TRUE(core::RunCommand("NavigationControl1Click"));
    ASSERT_NE(NavControl(), nullptr);
    NavControl()->bShowRoute->click();
    QPointer<navigation::TfmRouteDetail> detail = NavControl()->findChild<navigation::TfmRouteDetail*>();
    ASSERT_TRUE(detail && detail->isVisible());
    ASSERT_EQ(detail->List->rowCount(), 4);
    ASSERT_EQ(detail->List->item(1, 1)->text(), "0");
    const int target = core::TheSettings().NavTargetWaypoint;

    detail->List->selectRow(1);
    detail->bNavTo->click();
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, target);
    EXPECT_EQ(navigation::NavigationStateOf().RoutePoints[1], 0);
    EXPECT_TRUE(dialogs.Texts().empty());

    detail->List->selectRow(2);  // Summit, waypoint 3
    detail->bNavTo->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(detail.isNull());  // closed and freed
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 3);
    EXPECT_EQ(navigation::NavigationStateOf().RoutePoints[2], 5);  // then North Cape
}

// The replayed path breaks where the track does: no line leads to a point that starts a
// segment.
TEST_F(NavigationWindowsMenu, ReplayedPathDrawsNoLineToASegmentStart)
{
    // Image pixels of the demo map: A-B, then a new segment C-D.
    const auto lon = [](double x) { return -30.0 + x / 1200.0; };
    const auto lat = [](double y) { return 45.6 - y / 900.0 * 0.6; };
    data::ClearTrack(1, false);
    data::AddTrackPoint(1, 1, 45000.0, 0, lon(300), lat(300));
    data::AddTrackPoint(1, 0, 45000.1, 0, lon(400), lat(300));
    data::AddTrackPoint(1, 1, 45000.2, 0, lon(400), lat(400));
    data::AddTrackPoint(1, 0, 45000.3, 0, lon(500), lat(400));
    data::TrackTable[1].PointCount = 4;
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();

    ASSERT_TRUE(core::RunCommand("TrackReplayControl1Click"));
    auto* replay = dynamic_cast<navigation::TfmTrackReplay*>(core::FindForm("fmTrackReplay"));
    ASSERT_NE(replay, nullptr);
    navigation::ReplayStateOf().ReplayPenColor = 0x0000FF;  // red, apart from the dots' blue
    replay->spTrackNo->setValue(2);
    replay->spTrackNo->setValue(1);  // from the head of the track
    replay->bStart->click();
    for (int i = 0; i < 4; ++i) replay->Timer1Timer();
    EXPECT_FALSE(replay->bStart->isChecked());  // the end of the track

    const auto at = [this](int x, int y) {
        const mapview::PaneView v = pane->View();
        const double zoom = core::TheMapSession().ZoomPercent / 100.0;
        return QPoint(int(std::lround(x * zoom)) - v.h, int(std::lround(y * zoom)) - v.v);
    };
    const QImage shown = form->ScrollBox1->viewport()->grab().toImage();
    for (const QPoint& p : {at(300, 300), at(500, 400)}) ASSERT_TRUE(shown.rect().contains(p));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    EXPECT_EQ(shown.pixel(at(350, 300)), red);  // A-B
    EXPECT_EQ(shown.pixel(at(450, 400)), red);  // C-D
    for (int y = 310; y <= 390; y += 10) EXPECT_NE(shown.pixel(at(400, y)), red) << y;  // no B-C
    EXPECT_EQ(shown.pixel(at(300, 300)), blue);

    data::ClearTrack(1, false);
}

// A replay takes the leg start from its first point but starts no navigation of its own:
// the origin stays unset (no "Start" mark), as it does when the target is near.
TEST_F(NavigationWindowsMenu, ReplayTakesTheLegStartButNoNavigationOrigin)
{
    data::ClearTrack(1, false);
    data::AddTrackPoint(1, 1, 45000.0, 0, -29.5, 45.3);
    data::AddTrackPoint(1, 0, 45000.1, 0, -29.4, 45.2);
    data::TrackTable[1].PointCount = 2;
    navigation::StartWaypointNavigation(3);  // Summit, a few kilometres away
    ASSERT_TRUE(core::RunCommand("TrackReplayControl1Click"));
    auto* replay = dynamic_cast<navigation::TfmTrackReplay*>(core::FindForm("fmTrackReplay"));
    ASSERT_NE(replay, nullptr);
    replay->spTrackNo->setValue(2);
    replay->spTrackNo->setValue(1);
    replay->bStart->click();
    replay->Timer1Timer();
    const navigation::TNavigationState& n = navigation::NavigationStateOf();
    EXPECT_DOUBLE_EQ(n.LegStartLat, 45.3);
    EXPECT_DOUBLE_EQ(n.LegStartLon, -29.5);
    EXPECT_EQ(n.OriginLat, 0.0);
    EXPECT_EQ(n.OriginLon, 0.0);
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 3);
    replay->bStart->click();
    data::ClearTrack(1, false);
}

// The tool windows that roll up by the button in their corner, opened as the program opens
// them: rolled up they keep little more than the button, rolled down their full height.
TEST_F(NavigationWindowsMenu, ToolWindowsRollUpByTheirCornerButton)
{
    struct Case {
        const char* command;  // none: the window is shown as the program's Find Map calls show it
        const char* form;
    };
    const Case cases[] = {
        {"TrackReplayControl1Click", "fmTrackReplay"},
        {"TrackMoveControl1Click", "fmTrackMove"},
        {"DistanceDisplay1Click", "fmDistanceDisplay"},
        {"DistanceDisplay1Click", "fmLegDistance"},
        {nullptr, "fmGetMap1"},
        {"RegionalMap1Click", "fmRegMap"},  // the map it asks for is not chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        if (c.command) {
            ASSERT_TRUE(core::RunCommand(c.command));
        } else {
            ASSERT_NE(core::GetForm(c.form), nullptr);
            core::GetForm(c.form)->show();
        }
        QWidget* window = core::FindForm(c.form);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        auto* roll = window->findChild<QToolButton*>("RollButton");
        ASSERT_NE(roll, nullptr);
        EXPECT_TRUE(roll->isVisible());
        const int full = window->height();
        roll->click();
        EXPECT_LT(window->height(), full / 2);
        EXPECT_GE(window->height(), roll->height());
        roll->click();
        EXPECT_EQ(window->height(), full);
    }
}

// Find Map keeps its size and place under "Find map" from one run to the next.
TEST_F(NavigationWindowsMenu, FindMapKeepsItsSizeAndPlace)
{
    QWidget* maps = core::GetForm("fmGetMap1");
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->size(), QSize(321, 222));  // nothing kept yet
    maps->show();
    maps->resize(400, 300);
    maps->move(150, 120);
    const QPoint place = core::FramePlace(*maps);
    maps->close();
    EXPECT_EQ(core::ReadIniInteger("Find map", "Width", -1), 400);
    Restart();
    maps = core::GetForm("fmGetMap1");
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->size(), QSize(400, 300));
    maps->show();
    EXPECT_EQ(core::FramePlace(*maps), place);
    maps->close();
}

// Track Move Control is only hidden when closed: closing it keeps its place at once.
TEST_F(NavigationWindowsMenu, TrackMoveControlKeepsItsPlaceWhenClosed)
{
    ASSERT_TRUE(core::RunCommand("TrackMoveControl1Click"));
    QWidget* move = core::FindForm("fmTrackMove");
    ASSERT_TRUE(move && move->isVisible());
    core::MoveFrameTo(*move, QPoint(170, 130));
    const QPoint place = core::FramePlace(*move);
    move->close();
    EXPECT_EQ(QPoint(core::ReadIniInteger("Track Move", "Left", -1), core::ReadIniInteger("Track Move", "Top", -1)),
              place);
}

// Showing the moving-map control window (undocked, so the map keeps its size) repaints the map.
TEST_F(NavigationWindowsMenu, MovingMapControlRepaintsTheMapWhenShown)
{
    core::TheSettings().DockControls = false;
    QCoreApplication::processEvents();
    struct PaintCount final : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    form->Map3->installEventFilter(&count);
    ASSERT_TRUE(core::RunCommand("MovingMapControl1Click"));
    QWidget* control = core::FindForm("fmMovingMapControl");
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isWindow());
    QCoreApplication::processEvents();
    EXPECT_GT(count.paints, 0);
    form->Map3->removeEventFilter(&count);
    control->close();
}

}  // namespace
