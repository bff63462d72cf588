// The demo map's waypoints and track written in every foreign format and read back, as a
// user would try them, with gpsbabel reading the IGC and USR files it knows.
#include "core/globals.h"
#include "data/gdm_text.h"
#include "data/igc_file.h"
#include "data/lowrance_data_file.h"
#include "data/lowrance_usr_file.h"
#include "data/object_tables.h"
#include "data/pcx5_file.h"
#include "data/text_exchange_file.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"
#include "geodesy/datums.h"
#include "tests/support/gpsbabel.h"
#include "tests/support/object_store_fixture.h"

#include <vector>

namespace {

using data::TrackTable;
using data::WaypointTable;

struct Position {
    double lat, lon;
};

class DemoDataTest : public testsupport::ObjectStoreTest {
protected:
    // The demo waypoints and track are loaded from the source tree before each test, and their
    // positions are kept as the first baseline.
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        // All three datum indexes are equal, so that no datum shift enters the comparisons and
        // only the formats' own rounding is measured.
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().GpsDatumIndex =
            core::TheMapSession().DataFileDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheSettings().WaypointCapacity = core::TheSettings().EventCapacity = 1000;
        core::TheSettings().NumRoutes = 20, core::TheSettings().NumRouteWaypoints = 50,
        core::TheSettings().GpsTrackCount = 1, core::TheSettings().WaypointNameLength = 10;
        // Every bit is set, so no character is ruled out of a waypoint name.
        core::TheSettings().WaypointNameChars.set();
        data::ClearAllTracks(false);
        data::ReadWaypointFile(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.wpt");
        data::ReadTrackFile(1, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.plt", false);
        // Freshly read demo data counts as unchanged. Unsaved changes can raise a question before
        // a read, as with event files, and no answer is queued for one at this point.
        core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = core::TheMapSession().RoutesSaved =
            true;
        Snapshot();
    }
    // What the stores hold before the next format goes out.
    void Snapshot()
    {
        // Both lists are refilled from the stores, so each format is measured against what the one
        // before it left. Otherwise the rounding of IGC, up to about 1e-5 degrees, would break the
        // 1e-7 allowed for PCX5.
        waypoints.clear(), track.clear();
        // Slots are numbered from 1. Unused ones are passed over, so the list holds the order of
        // the waypoints and not their slot numbers.
        for (int i = 1; i <= data::WaypointSlots; ++i)
            if (data::IsUsedSlot(WaypointTable[std::size_t(i)])) waypoints.push_back({WaypointTable[i].Lat, WaypointTable[i].Lon});
        for (const data::TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) track.push_back({p->Lat, p->Lon});
    }
    void TearDown() override
    {
        // The text test installs lambdas in shared hooks, which are emptied here so that they do
        // not outlive the test.
        data::TextFileWindowHooks() = {};
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
    // Waypoints are matched by their order among the used slots. A reader may therefore close gaps
    // in the numbering, but it may not change the order.
    void ExpectWaypoints(double tolerance, const char* format)
    {
        SCOPED_TRACE(format);
        std::vector<Position> now;
        for (int i = 1; i <= data::WaypointSlots; ++i)
            if (data::IsUsedSlot(WaypointTable[std::size_t(i)])) now.push_back({WaypointTable[i].Lat, WaypointTable[i].Lon});
        // The sizes must agree before the loop indexes the baseline. A failure here leaves only
        // this helper, and the test goes on with the next format.
        ASSERT_EQ(now.size(), waypoints.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i].lat, waypoints[i].lat, tolerance) << i;
            EXPECT_NEAR(now[i].lon, waypoints[i].lon, tolerance) << i;
        }
    }
    void ExpectTrack(double tolerance, const char* format)
    {
        SCOPED_TRACE(format);
        // The stored count is checked against the baseline first; the walk along the list then
        // compares point by point.
        ASSERT_EQ(TrackTable[1].PointCount, int(track.size()));
        std::size_t i = 0;
        for (const data::TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next, ++i) {
            EXPECT_NEAR(p->Lat, track[i].lat, tolerance) << i;
            EXPECT_NEAR(p->Lon, track[i].lon, tolerance) << i;
        }
    }
    std::vector<Position> waypoints, track;
};

TEST_F(DemoDataTest, EveryFormatWritesWhatItReadsBack)
{
    // Without this check an empty demo file would let the waypoint comparisons pass with nothing
    // compared.
    ASSERT_FALSE(waypoints.empty());
    ASSERT_EQ(track.size(), 120u);

    const std::string igc = TempPath("demo.igc");
    // A file name is given before every command, once for the write and again for the read.
    dialogs.AcceptFile(igc);
    ASSERT_TRUE(data::WriteIgcTrackFile(1));
    dialogs.AcceptFile(igc);
    ASSERT_TRUE(data::ReadIgcTrackFile(1));
    // The format keeps thousandths of a minute, so the tolerance is 0.001 / 60, about 1.7e-5
    // degrees or just under 2 m of latitude. An IGC file holds no waypoints, so only the track is
    // compared.
    ExpectTrack(1e-3 / 60, "IGC");

    Snapshot();
    const std::string usr = TempPath("demo.usr");
    dialogs.AcceptFile(usr);
    ASSERT_TRUE(data::WriteLowranceUsrFile());
    dialogs.AcceptFile(usr);
    ASSERT_TRUE(data::ReadLowranceUsrFile());
    // One USR file carries waypoints and track together, so both are checked after a single read.
    ExpectWaypoints(2e-5, "USR");
    ExpectTrack(2e-5, "USR");

    Snapshot();
    // PCX5 needs two files, one for waypoints and one for the track. It is held to 1e-7 degrees,
    // about a centimetre.
    dialogs.AcceptFile(TempPath("demo.wpt"));
    ASSERT_TRUE(data::WritePcx5WaypointFile());
    dialogs.AcceptFile(TempPath("demo.wpt"));
    ASSERT_TRUE(data::ReadPcx5WaypointFile());
    ExpectWaypoints(1e-7, "PCX5");
    dialogs.AcceptFile(TempPath("demo.trk"));
    ASSERT_TRUE(data::WritePcx5TrackFile());
    dialogs.AcceptFile(TempPath("demo.trk"));
    ASSERT_TRUE(data::ReadPcx5TrackFile());
    ExpectTrack(1e-7, "PCX5");

    Snapshot();
    // The copied text goes straight into the reader, without a real clipboard. Yes agrees to
    // replace the track already loaded.
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(data::ReadGdmTrackFromClipboard(data::CopyTrackToGdmClipboard()));
    // The text has three decimals of a minute, so rounding costs at most 0.0005 / 60 = 8.3e-6
    // degrees, just inside the tolerance.
    ExpectTrack(1e-5, "GDM");

    Snapshot();
    const std::string lwr = TempPath("demo.lwr");
    // The export is given a file that already exists, so one filled with zero bytes is laid down
    // first.
    WriteFile(lwr, std::string(14000, '\0'));
    dialogs.AcceptFile(lwr);
    ASSERT_TRUE(data::ExportLowranceWaypointFile());
    dialogs.AcceptFile(lwr);
    ASSERT_TRUE(data::ImportLowranceWaypointFile());
    ExpectWaypoints(1e-3 / 60, "Lowrance data");

    Snapshot();
    // The hooks stand in for the option windows: they set the format and confirm at once. One
    // lambda serves both exports.
    data::TextFileWindowHooks().ShowExportWp = data::TextFileWindowHooks().ShowExportTrack = [] {
        data::TextFileState().TextFileFormat = "(UTM) Univ";
        data::TextFileState().TextExportConfirmed = true;
    };
    data::TextFileWindowHooks().ShowImportWp = [](bool) {
        // Replace keeps the number of waypoints as it was; adding them to those loaded would fail
        // the size check in ExpectWaypoints.
        data::TextFileState().TextImportMode = "replace";
        data::TextFileState().TextImportConfirmed = true;
    };
    dialogs.AcceptFile(TempPath("w.txt"));
    data::ExportWaypointsToTextFile();
    dialogs.AcceptFile(TempPath("w.txt"));
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    data::ImportWaypointsFromTextFile();
    ExpectWaypoints(2e-5, "text");
    dialogs.AcceptFile(TempPath("t.txt"));
    data::ExportTracksToTextFile();
    dialogs.AcceptFile(TempPath("t.txt"));
    data::ImportTrackFromTextFile();
    ExpectTrack(2e-5, "text");

    Snapshot();
    // Placed last, so that without gpsbabel every round trip above has still been checked.
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel not installed";
    // One or two tracks of every fix (gpsbabel keeps a pressure and a GNSS altitude track).
    EXPECT_GE(testsupport::UnicsvRows(testsupport::RunGpsbabel("-t -i igc -f '" + igc + "' -o unicsv -F -")).size(),
              track.size() + 1);
    // One row is the header, so the rows number one more than the waypoints. The count is exact,
    // unlike the IGC check, where a second track may add rows.
    EXPECT_EQ(testsupport::UnicsvRows(testsupport::RunGpsbabel("-w -i lowranceusr -f '" + usr + "' -o unicsv -F -")).size(),
              waypoints.size() + 1);
}

}  // namespace
