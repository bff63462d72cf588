// The foreign-file commands under their menu handler names: each one reaches its file
// dialog (cancelled, nothing changes), and the GDM exchange goes through the clipboard.
#include "app/program_state.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "app/foreign_file_commands.h"
#include "app/ui/foreign_file_command_handlers.h"
#include "data/text_exchange_file.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/store_window_stand_ins.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs commands by handler name against scripted dialogs and the global stores, checking what was
// asked or what ended up in a track. SetUp and TearDown both reset the program state, tracks and
// command registry, because these are shared by the whole process and would otherwise carry over
// between tests.
struct ForeignFileCommandsTest : ::testing::Test {
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    void SetUp() override
    {
        // The reset comes first, since it would undo the settings made below.
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().GpsDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = core::TheMapSession().RoutesSaved =
            true;
        core::ClearCommands();
        app::RegisterForeignFileCommands();
        testsupport::JoinStoresWithoutWindows();
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        testsupport::LeaveStoresWithoutWindows();
        // The hooks are global too; a confirming hook left behind would answer for a later test.
        data::TextFileWindowHooks() = {};
        core::ClearCommands();
        app::ResetAllState();
    }
};

TEST_F(ForeignFileCommandsTest, EveryCommandAsksForItsFile)
{
    for (const app::ForeignFileCommand& c : app::ForeignFileCommands()) {
        SCOPED_TRACE(c.handler);
        // The text exports ask their option window first: confirm it.
        data::TextFileWindowHooks().ShowExportWp = data::TextFileWindowHooks().ShowExportTrack = [] {
            data::TextFileState().TextExportConfirmed = true;
        };
        // Without this, a dialog from an earlier command would satisfy the checks below.
        dialogs.asked.clear();
        ASSERT_TRUE(core::RunCommand(c.handler));
        ASSERT_FALSE(dialogs.asked.empty());
        // Only the last dialog has to be the file dialog, so a command may ask something else
        // before it.
        EXPECT_EQ(dialogs.asked.back().kind, "file");
    }
}

TEST_F(ForeignFileCommandsTest, GdmTrackThroughTheClipboard)
{
    // Longitude comes before latitude: 51.508333 is written as N 51 degrees and 0.508333 * 60 =
    // 30.500 minutes.
    data::AddTrackPoint(1, 1, 45000, -777, -0.120833, 51.508333);
    data::AddTrackPoint(1, 0, 45000, -777, 2.5, -33.869583);
    data::TrackTable[1].PointCount = 2;
    ASSERT_TRUE(core::RunCommand("TracktoGDMviaClipboard1Click"));
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith("Plot Trail #\r\n1.  \tLat: N 51\u00B030.500'  \tLon: W 0\u00B007.250'\r\n")) << text.toStdString();

    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(core::RunCommand("TrackfromGDMviaClipboard1Click"));
    // Still 2 and not 4: the import replaced the track's points instead of adding to them.
    ASSERT_EQ(data::TrackTable[1].PointCount, 2);
    // Minutes with three decimals round by at most 0.0005, about 0.0000083 degrees, which stays
    // within the tolerance.
    EXPECT_NEAR(data::TrackTable[1].Tail->Lat, -33.869583, 1e-5);
    EXPECT_NEAR(data::TrackTable[1].Tail->Lon, 2.5, 1e-5);
}

}  // namespace
