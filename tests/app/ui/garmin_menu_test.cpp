// The Garmin menu of the main window as a user meets it: make "garmin", the simulated
// receiver's pseudo-terminal as port 1, the menu commands run by name; with "Use PVT"
// the moving map's fix follows the receiver's position stream; getting a track from a
// WP+ text file turns off track 1's active points first.
#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "mapview/ui/map_objects_layer.h"
#include "gps/garmin_link.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/com_ports.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/garmin_pty_server.h"
#include "tests/support/event_waits.h"
#include "core/string_helpers.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct GarminMenuTest : testsupport::ProgramTest {
    sim::GarminPtyServer receiver{sim::ModernProduct()};

    // The program's pauses and the position stream run on the receiver's clock: no real
    // waits, and a time-out means the receiver stayed silent.
    void SetUp() override
    {
        platform::InstallClock(&receiver.UseFakeClock());
        ProgramTest::SetUp();
        // Waits move the fake clock instead of the event loop's real time, which the fake
        // clock would never see pass.
        core::SetWaitHook(nullptr);
        core::TheSettings().GpsMake = "garmin";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().SerialDriver = 1;
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, receiver.DevicePath());
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;  // a map is open
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        ProgramTest::TearDown();
        platform::InstallClock(nullptr);
    }
};

TEST_F(GarminMenuTest, WaypointCommandsAndProtocolInfoReachTheReceiver)
{
    receiver.WithReceiver([](sim::GarminReceiver& r) {
        r.waypoints = {{35, sim::D108("CAMP", 45.5, -122.25, "by the lake", 18, 0, 100)}};
    });
    ASSERT_TRUE(core::RunCommand("GetWaypointsfromGPS1Click"));
    EXPECT_EQ(data::WaypointTable[1].Name, "CAMP");
    EXPECT_EQ(form->StatusText(0), "Waypoints Received");
    EXPECT_FALSE(gps::GpsPortIsOpen());

    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    ASSERT_TRUE(core::RunCommand("SendWaypointstoGPS1Click"));
    std::size_t uploads = 0;
    receiver.WithReceiver([&](sim::GarminReceiver& r) { uploads = r.uploads.size(); });
    EXPECT_EQ(uploads, 3u);
    EXPECT_EQ(form->StatusText(0), "Waypoints Sent");

    ASSERT_TRUE(core::RunCommand("ShowProtocolInfo1Click"));
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back().rfind("Sim Modern\r\nVersion : 300\r\nID : 1000", 0), 0u);
}

TEST_F(GarminMenuTest, PvtModeMovesTheFix)
{
    core::TheSettings().UsePvt = true;
    receiver.SetPvtRecord(sim::D800(3, 45.5, -122.25, 1, 1, 100, -20));
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    EXPECT_TRUE(dialogs.Texts().empty());
    // Each record reaches the moving map's per-fix routine, which blinks its mark.
    gps::FixStateOf().LastCourse = 0;
    ASSERT_TRUE(testsupport::ProcessOnClockUntil(
        platform::GetClock(), [&] { return form->StatusText(0) == "Moving map is On  <+>"; },
        [&] { return form->StatusText(0); })) << form->StatusText(0);
    EXPECT_NEAR(gps::FixStateOf().LastCourse, 45, 1e-6);
    EXPECT_EQ(gps::FixStateOf().AltitudeFt, 262.0f);  // (100 - 20) m
    ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    bool streaming = true;
    const auto stopped = [&] {
        receiver.WithReceiver([&](sim::GarminReceiver& r) { streaming = r.pvtOn; });
        return !streaming;
    };
    ASSERT_TRUE(testsupport::ProcessOnClockUntil(platform::GetClock(), stopped, stopped));
}

}  // namespace

namespace {

// A receiver with three track logs fills tracks 1 to 3. The two that got points are marked
// changed, so that Quit asks about each; the third log brought none, and its track is the
// emptied one it was. Track 4 was not touched.
TEST_F(GarminMenuTest, GetTrackMarksEveryTrackThatGotPointsChanged)
{
    receiver.WithReceiver([](sim::GarminReceiver& r) {
        r.tracks = {{99, sim::D310("MORNING")}, {34, sim::D301(45.2, -29.5, 86400, 10, true)},
                    {34, sim::D301(45.3, -29.5, 86460, 10, false)}, {99, sim::D310("AFTERNOON")},
                    {34, sim::D301(45.4, -29.5, 90000, 10, true)}, {99, sim::D310("EVENING")}};
    });
    data::AddTrackPoint(3, 1, 45000, -777, -29.5, 45.1);
    data::TrackTable[3].PointCount = 1;  // held and saved: emptying it asks nothing
    ASSERT_TRUE(core::RunCommand("GetTrackfromGPS1Click"));
    EXPECT_EQ(form->StatusText(0), "Track Received");
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(data::TrackTable[2].PointCount, 1);
    EXPECT_EQ(data::TrackTable[2].TrackName, "AFTERNOON");
    EXPECT_EQ(data::TrackTable[3].PointCount, 0);
    const std::vector<bool> saved{data::TrackTable[1].TrackSaved, data::TrackTable[2].TrackSaved,
                                  data::TrackTable[3].TrackSaved, data::TrackTable[4].TrackSaved};
    EXPECT_EQ(saved, (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(dialogs.Texts().empty());
    for (data::TTrackSlot& t : data::TrackTable) t.TrackSaved = true;
    data::ClearAllTracks(false);
}

// "Get Track from WP+ Text File" turns off track 1's active points before it asks anything:
// also when the user then keeps the track, no point of it stays active.
TEST_F(GarminMenuTest, GetTrackFromTextFileTurnsOffTheActivePointsFirst)
{
    data::TTrackPointRec* point = data::AddTrackPoint(1, 1, 45000, -777, -29.5, 45.3);
    ASSERT_NE(point, nullptr);
    data::TrackTable[1].PointCount = 1;
    pane->Objects().CreateTrackPointControl(point, "visible");
    ASSERT_NE(point->Control, nullptr);
    auto* tracks = qobject_cast<QWidget*>(core::GetForm("fmTrackControl"));
    ASSERT_NE(tracks, nullptr);
    auto* noPoints = tracks->findChild<QAbstractButton*>("bNoPoints");
    ASSERT_NE(noPoints, nullptr);
    ASSERT_FALSE(noPoints->isChecked());

    dialogs.messageAnswers.push_back(platform::ModalResult::No);  // keep track 1
    ASSERT_TRUE(core::RunCommand("LoadTrackTextFile1Click"));
    EXPECT_TRUE(noPoints->isChecked());
    EXPECT_EQ(point->Control, nullptr);
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    data::ClearTrack(1, false);
}

}  // namespace

namespace {

// A WP+ text file that cannot be opened ends the command with a message before anything
// is cleared; one that fails part way (a folder opens but cannot be read) is not called
// loaded. Neither says "... Loaded".
TEST_F(GarminMenuTest, ATextFileThatCannotBeReadIsReportedNotLoaded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string missing = folder.path().toStdString() + "/missing.txt";
    const std::string unreadable = folder.path().toStdString() + "/folder.txt";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(unreadable)));
    struct Case {
        const char* command;
        std::string path;
        std::string message;
        const char* loaded;
    };
    const Case cases[] = {
        {"ImportWaypointTextfile1Click", missing, "Cannot open file " + platform::PathInMessage(missing),
         "Waypoints Loaded"},
        {"ImportWaypointTextfile1Click", unreadable, "Cannot read file " + platform::PathInMessage(unreadable),
         "Waypoints Loaded"},
        {"LoadTrackTextFile1Click", missing, "Cannot open file " + platform::PathInMessage(missing),
         "Track Points Loaded"},
        {"LoadTrackTextFile1Click", unreadable, "Cannot read file " + platform::PathInMessage(unreadable),
         "Track Points Loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.path);
        data::WaypointTable[1].Name = "KEEP";
        data::WaypointTable[1].Lat = 45.5;
        data::WaypointTable[1].Lon = -122.25;
        form->SetStatusText(0, "");
        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);  // clear the waypoints (asked first)
        dialogs.AcceptFile(c.path);
        ASSERT_TRUE(core::RunCommand(c.command));
        const std::vector<std::string> texts = dialogs.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << testing::PrintToString(texts);
        EXPECT_NE(form->StatusText(0), c.loaded);
        if (c.path == missing) {
            EXPECT_EQ(data::WaypointTable[1].Name, "KEEP");
        }
        dialogs.messageAnswers.clear();
    }
}

}  // namespace
