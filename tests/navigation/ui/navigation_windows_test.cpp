// The moving-map windows offscreen: control window values and the docked stack, the
// simulator's buttons and start pick, replay speeds, track move kinds, reverse refusal
// and the track log file name.
#include "app/moving_map_link.h"
#include "app/program_state.h"
#include "navigation/ui/moving_map_control_window.h"
#include "navigation/ui/nmea_simulator_window.h"
#include "navigation/ui/track_replay_window.h"
#include "navigation/ui/track_tool_windows.h"

#include "core/globals.h"
#include "data/track_store.h"
#include "gps/nmea_host.h"
#include "gps/serial_link.h"
#include "mapview/map_click_actions.h"
#include "navigation/moving_map.h"
#include "navigation/nmea_simulator.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/nmea_host_stub.h"
#include "tests/support/store_window_stand_ins.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window's menu items, which these tests do not build: none is checked.
bool NoItemChecked(const std::string&) { return false; }

// Joins the moving-map engine and the track stores to the windows without building the main
// window. The state behind them is global, so each test starts from a reset and the links are
// taken down afterwards.
class NavigationWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that the reset cannot undo the program folder and the links set up after
        // it.
        app::ResetAllState();
        ASSERT_TRUE(folder.isValid());
        core::TheProgramFiles().ProgramFolder = folder.path().toStdString();
        app::JoinMovingMapEngine();
        testsupport::JoinStoresWithoutWindows();
    }
    void TearDown() override
    {
        // The links are taken down in the reverse of the order in which they were joined.
        testsupport::LeaveStoresWithoutWindows();
        app::LeaveMovingMapEngine();
    }
    QTemporaryDir folder;  // the program folder: window places are saved there
    platform::ScriptedDialogs dialogs;
};

TEST_F(NavigationWindows, ControlWindowShowsTheSettings)
{
    struct Case {
        double distance;
        const char* text;
    };
    // The shortest exact text is expected: no decimal point for 50, no padding for 0.5 and no
    // rounding of 0.125.
    for (const Case& c : {Case{50, "50"}, Case{0.5, "0.5"}, Case{100, "100"}, Case{0.125, "0.125"}, Case{0, "0"}})
        EXPECT_EQ(navigation::TfmMovingMapControl::DistanceText(c.distance), c.text) << c.distance;

    core::TheSettings().TrackLogDistance = 0.5;
    core::TheSettings().NmeaUpdateRate = 3;
    core::TheSettings().ScrollMethod = 2;
    navigation::TfmMovingMapControl::MainWindowLinks links;
    // Captured by reference, so it must outlive the control. It stays true throughout, which gives
    // the button its first caption, "Start".
    bool stopped = true;
    links.MovingMapStopped = [&] { return stopped; };
    links.ItemChecked = NoItemChecked;
    auto* control = new navigation::TfmMovingMapControl(std::move(links));
    control->show();
    EXPECT_EQ(control->cbTrackUpdateDistance->currentText(), "0.5");
    EXPECT_EQ(control->NavNMEAupdateRate->value(), 3);
    EXPECT_EQ(control->cbScrollMethod->currentIndex(), 2);
    EXPECT_EQ(control->bStart->text(), "Start");
    // Edits change the values in memory; a new scroll method redraws at the next fix.
    control->cbTrackUpdateDistance->setCurrentText("20");
    EXPECT_EQ(core::TheSettings().TrackLogDistance, 20.0);
    control->cbScrollMethod->setCurrentIndex(1);
    EXPECT_EQ(core::TheSettings().ScrollMethod, 1);
    EXPECT_EQ(navigation::MovingMapStateOf().LastPointerX, 7777);
    // The caption follows the argument: MovingMapStopped still answers true here, yet the button
    // changes to "Stop".
    control->ShowRunning(true);
    EXPECT_EQ(control->bStart->text(), "Stop");
    control->close();
}

TEST_F(NavigationWindows, DockedStackAndRollUp)
{
    QWidget panel;
    // Hidden at the start so that the check after docking proves the control itself showed the
    // panel.
    panel.hide();
    auto* nav = new QWidget(&panel);
    nav->setGeometry(0, 0, 100, 80);
    bool navOpen = true;
    navigation::TfmMovingMapControl::MainWindowLinks links;
    links.DockPanel = &panel;
    // Answers null when no navigation window is open; the control uses this link to find the
    // window it has to stack below itself.
    links.NavigationWindow = [&]() -> QWidget* { return navOpen ? nav : nullptr; };
    links.ItemChecked = NoItemChecked;
    links.MovingMapStopped = [] { return true; };
    auto* control = new navigation::TfmMovingMapControl(std::move(links));
    EXPECT_EQ(control->parentWidget(), &panel);
    EXPECT_EQ(nav->y(), control->height());  // the navigation window sits below
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.width(), control->width());

    // The roll button switches between this height and RolledHeight(), and each switch moves the
    // navigation window to the control's new lower edge.
    const int full = control->FullHeight;
    control->bRollClick();
    EXPECT_EQ(control->height(), control->RolledHeight());
    EXPECT_EQ(nav->y(), control->RolledHeight());
    control->bRollClick();
    EXPECT_EQ(control->height(), full);
    // A height set by hand: the roll button only restacks.
    control->setFixedHeight(full - 7);
    // full - 7 is neither the full nor the rolled height, so there is no state to switch from and
    // the height must survive the click.
    control->bRollClick();
    EXPECT_EQ(control->height(), full - 7);

    // Closing moves the navigation window to the top and keeps the panel.
    control->close();
    EXPECT_EQ(nav->y(), 0);
    EXPECT_FALSE(panel.isHidden());

    navOpen = false;
    navigation::TfmMovingMapControl::MainWindowLinks alone;
    alone.DockPanel = &panel;
    // nav is still a child of the panel, but with no navigation window reported here the panel
    // counts as empty once the control closes.
    alone.NavigationWindow = []() -> QWidget* { return nullptr; };
    alone.ItemChecked = NoItemChecked;
    alone.MovingMapStopped = [] { return true; };
    auto* second = new navigation::TfmMovingMapControl(std::move(alone));
    second->close();
    EXPECT_TRUE(panel.isHidden());  // nothing left in the panel
}

TEST_F(NavigationWindows, SimulatorButtonsAndStartPick)
{
    core::TheSettings().SpeedUnit = "KPH";
    auto* sim = new navigation::TfmMMsimulator;
    // The constructor raises this flag and the destructor lowers it, as the end of the test
    // checks.
    EXPECT_TRUE(navigation::SimulatorStateOf().WindowOpen);
    EXPECT_EQ(sim->Speed->text(), "0 KPH");
    navigation::SimulatorStateOf().SimCourse = 359;
    // Starts just below the wrap: 359 + 1 is shown as 360, not 0, and the next step goes on to 1.
    sim->CourseClick(1);
    EXPECT_EQ(sim->Direction->text(), "360");
    sim->CourseClick(1);
    EXPECT_EQ(sim->Direction->text(), "1");
    // The steps add up from the initial 0: 0 + 20 - 1 = 19.
    sim->SpeedClick(20);
    sim->SpeedClick(-1);
    EXPECT_EQ(sim->Speed->text(), "19 KPH");

    // "Here": the next click on the map is the start; the tool mode stays as it is.
    EXPECT_FALSE(mapview::ClickHooks().SetSimulatedPosition(10, 20));  // no pick yet: ignored
    EXPECT_EQ(navigation::SimulatorStateOf().SimLat, 0.0);
    sim->bStartHereClick();
    EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
    EXPECT_TRUE(navigation::SimulatorStateOf().SimStartPick);
    // The hook returns whether it took the click as a start position. Taking one also ends the
    // pick, so a further click needs "Here" again.
    EXPECT_TRUE(mapview::ClickHooks().SetSimulatedPosition(10, 20));
    EXPECT_EQ(navigation::SimulatorStateOf().SimLat, 10.0);  // both datums WGS 84
    EXPECT_EQ(navigation::SimulatorStateOf().SimLon, 20.0);
    EXPECT_FALSE(navigation::SimulatorStateOf().SimStartPick);

    delete sim;
    EXPECT_FALSE(navigation::SimulatorStateOf().WindowOpen);
    // This tests the hook itself instead of calling it: with the window gone it is empty, so a
    // caller has to check it first.
    EXPECT_FALSE(mapview::ClickHooks().SetSimulatedPosition);
}

TEST_F(NavigationWindows, ReplaySpeedButtons)
{
    navigation::TfmTrackReplay replay;
    EXPECT_EQ(replay.Speed->text(), "10");
    replay.SpeedStep(10);
    replay.SpeedStep(10);
    EXPECT_EQ(replay.Speed->text(), "30");
    // Integer division: 10000 / 164 gives 60 milliseconds.
    EXPECT_EQ(replay.Timer1->interval(), 10000 / 164);
    // Ten more steps from 30 would reach 130, but the speed stops at 100.
    for (int i = 0; i < 10; ++i) replay.SpeedStep(10);
    EXPECT_EQ(replay.Speed->text(), "100");
    EXPECT_EQ(replay.Timer1->interval(), 10);
    // Changing the speed sets the interval only; it must not start the replay.
    EXPECT_FALSE(replay.Timer1->isActive());  // not started
    replay.spTrackNo->setValue(4);
    EXPECT_EQ(navigation::ReplayStateOf().ReplayTrack, 4);
}

TEST_F(NavigationWindows, TrackMoveKindFollowsTheTrack)
{
    navigation::TfmTrackMove move;
    move.cMoveType->setCurrentIndex(1);
    EXPECT_EQ(move.MoveKind, 1);
    // Going from track 1 to track 3 puts the kind back to 0 and locks the choice, so a kind picked
    // for track 1 cannot be applied to the other track.
    move.spTrackNo->setValue(3);
    EXPECT_EQ(move.cMoveType->currentIndex(), 0);
    EXPECT_FALSE(move.cMoveType->isEnabled());
    EXPECT_EQ(move.MoveKind, 0);
    move.spTrackNo->setValue(1);
    EXPECT_TRUE(move.cMoveType->isEnabled());
    move.spDpixel->setValue(10);
    EXPECT_EQ(move.Step, 10);
    // The buttons are numbered from 1 to 8, so slot 0 is not looked at.
    for (int n = 1; n <= 8; ++n) EXPECT_NE(move.SpeedButton[n], nullptr) << n;
}

TEST_F(NavigationWindows, ReverseOntoItselfIsRefused)
{
    data::ClearTrack(5, false);
    data::AddTrackPoint(5, 1, 45000.0, 0, 5.0, 50.0);
    data::AddTrackPoint(5, 0, 45000.1, 0, 5.1, 50.1);
    data::TrackTable[5].PointCount = 2;
    // Source and target are both track 5, the case that has to be refused before anything is
    // changed.
    auto* reverse = new navigation::TfmTrackReverse(5, 5);
    reverse->bApplyClick();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "From Track No and To Track No must be different");
    EXPECT_EQ(data::TrackTable[5].PointCount, 2);  // the track is still there
    reverse->cTrackTo->setValue(6);
    reverse->bApplyClick();
    ASSERT_NE(data::TrackTable[6].Head, nullptr);
    // The second point added, at latitude 50.1, now heads the copy in track 6.
    EXPECT_DOUBLE_EQ(data::TrackTable[6].Head->Lat, 50.1);
    EXPECT_EQ(dialogs.asked.back().text, "     Done.....     ");
    // Clearing comes before the records are blanked: without Head the linked points could no
    // longer be reached.
    data::ClearTrack(5, false);
    data::ClearTrack(6, false);
    data::TrackTable[5] = {};
    data::TrackTable[6] = {};
}

TEST_F(NavigationWindows, TrackLogFileNameIsUnquoted)
{
    core::TheProgramFiles().AutoTrackLogFileName = "/data/old.plt";
    navigation::TfmTrackLogFile cancelled;
    EXPECT_EQ(cancelled.cLogFile->text(), "/data/old.plt");
    cancelled.reject();
    // After a cancel Result holds the old name, so a caller can use it without asking how the
    // dialog ended.
    EXPECT_EQ(cancelled.Result, "/data/old.plt");
    navigation::TfmTrackLogFile changed;
    changed.cLogFile->setText("  \"/data/new log\"  ");
    changed.bChangeClick();
    // The outer spaces and the quotes are removed, while the space inside the name stays.
    EXPECT_EQ(changed.Result, "/data/new log");
}

}  // namespace

namespace {

// The simulator window open, the moving map started: each tick moves the position and
// logs it to track 1, with no port opened.
TEST_F(NavigationWindows, SimulatorDrivesTheMovingMap)
{
    // Reports the engine's own flag as the host's answer, so starting and stopping the moving map
    // decides whether simulated fixes are accepted.
    struct Running final : testsupport::NmeaHostStub {
        bool MovingMapOn() override { return navigation::MovingMapStateOf().MovingMapOn; }
    } decoders;
    gps::InstallNmeaInputHost(&decoders);
    navigation::ConnectMovingMap();
    for (int t = 1; t <= data::TrackCount; ++t) data::ClearTrack(t, false);
    data::TrackTable = {};
    // With a distance of 0 no move is too short to be logged, so each accepted fix gives one
    // point.
    core::TheSettings().TrackLogDistance = 0;
    core::TheSettings().SpeedUnit = "Knots";

    auto* sim = new navigation::TfmMMsimulator;
    navigation::TSimulatorState& state = navigation::SimulatorStateOf();
    state.SimLat = 45.0;
    state.SimLon = 7.0;
    // 3600 knots is one nautical mile a second, and a tick stands for one second. Northwards that
    // is 1/60 degree of latitude.
    state.SimSpeed = 3600;  // a nautical mile a tick
    // The simulator window has to be open already: that is why the simulator is chosen as input
    // and no port is opened.
    ASSERT_TRUE(navigation::StartMovingMap(0));
    ASSERT_EQ(navigation::MovingMapStateOf().Input, navigation::MovingMapInput::Simulator);
    EXPECT_FALSE(gps::GpsPortIsOpen());
    // The timer handler is called directly, so the number of ticks is exact and does not depend on
    // the event loop.
    for (int i = 0; i < 3; ++i) sim->Timer1Timer();
    navigation::StopMovingMap();
    sim->Timer1Timer();  // stopped: no more fixes
    delete sim;
    navigation::DisconnectMovingMap();
    // Removed before decoders goes out of scope, or the input code would keep a pointer to a dead
    // local object.
    gps::InstallNmeaInputHost(nullptr);

    ASSERT_EQ(data::TrackTable[1].PointCount, 3);
    // The position moves before it is logged, so three ticks end three miles from the start, at 45
    // + 3/60 = 45.05. The course is still 0, due north, which leaves the longitude at 7.
    EXPECT_NEAR(data::TrackTable[1].Tail->Lat, 45.0 + 3.0 / 60.0, 1e-5);
    EXPECT_NEAR(data::TrackTable[1].Tail->Lon, 7.0, 1e-9);
    data::ClearTrack(1, false);
    data::TrackTable = {};
}

}  // namespace
