// Lowrance USR files: the byte layout's rules (counts, blocks, symbols, no altitude), the
// refusal of cut files, the read and write commands, and gpsbabel reading our files and
// writing files we read.
#include "data/lowrance_usr_file.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/gpsbabel.h"
#include "tests/support/object_store_fixture.h"

#include <cmath>

namespace {

using data::TrackTable;
using data::WaypointTable;
using testsupport::ObjectStoreTest;

// Fills the shared waypoint, route, event and track stores with small known contents, so each test
// can compare what passes through a USR file with values set here.
class UsrFileTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheSettings().WaypointCapacity = 1000, core::TheSettings().EventCapacity = 1000;
        core::TheSettings().NumRoutes = 20, core::TheSettings().NumRouteWaypoints = 50,
        core::TheSettings().GpsTrackCount = 2;
        // Eight characters and the set below bound an exported waypoint name. The set lacks the
        // underscore, which FillStores uses in two names to show the replacement.
        core::TheSettings().WaypointNameLength = 8;
        core::TheSettings().WaypointNameChars.reset();
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -"))
            core::TheSettings().WaypointNameChars.set((unsigned char)c);
        // With the saved flags true, a read replaces the stores without asking first; the test of
        // the question clears one of them itself.
        core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = core::TheMapSession().RoutesSaved =
            true;
        // Tracks are linked lists in a global table, so they are emptied before and after each
        // test, or points would carry over into the next one.
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
    // Fills slot n directly. The altitude is in feet, with -777 for none, and the date is a day
    // number whose half day shows that the time of day survives too.
    static void Waypoint(int n, const char* name, double lat, double lon, float feet, int symbol)
    {
        data::WayPoints& w = WaypointTable[std::size_t(n)];
        w.Name = name, w.Lat = lat, w.Lon = lon, w.Altitude = feet, w.Symbol = std::int16_t(symbol);
        w.Date = 33604.0 + 0.5;
    }
    // The used slots leave gaps on purpose: waypoints 1 and 3, route 0, event 2. A file holds only
    // the used ones, so reading it back closes the gaps and renumbers them.
    void FillStores()
    {
        Waypoint(1, "Camp_1 north", 45.0, 1.0, 328.084f, 5);
        Waypoint(3, "PEAK", -33.869583, 151.2057, -777.0f, 0);
        data::RouteRecord& r = data::RouteTable[0];
        r.Name = "Route_zero";
        // Point 1 repeats waypoint 3's name and position, so it can be matched again after a read.
        // Point 2 names slot 9, which is empty, so it has nothing to match.
        r.Wprr[1].WaypointNumber = 3, r.Wprr[1].Name = "PEAK", r.Wprr[1].Lat = -33.869583, r.Wprr[1].Lon = 151.2057;
        r.Wprr[2].WaypointNumber = 9, r.Wprr[2].Name = "LOOSE", r.Wprr[2].Lat = 10.5, r.Wprr[2].Lon = -20.25;
        data::EventTable[2].Lat = 12.5, data::EventTable[2].Lon = -3.25, data::EventTable[2].Symbol = 7;
        // Latitude, longitude and new-segment flag. The flags 1, 0, 1, 0 make two segments of two
        // points each.
        const double p[4][3] = {{50.0, 8.0, 1}, {50.001, 8.001, 0}, {50.002, 8.002, 1}, {50.003, 8.003, 0}};
        for (const auto& q : p) {
            data::AddTrackPoint(1, int(q[2]), 45000, -777, q[1], q[0]);
            // AddTrackPoint leaves the count alone, so it is kept in step here.
            ++TrackTable[1].PointCount;
        }
        TrackTable[1].TrackName = "Morning walk";
    }
};

TEST_F(UsrFileTest, StoresGoOutAsTheReceiverTakesThemAndComeBack)
{
    FillStores();
    int cut = 0;
    const std::string bytes = data::FormatUsrFile(data::UsrFileFromStores(cut));
    data::UsrFile f;
    std::string error;
    ASSERT_TRUE(data::ParseUsrFile(bytes, f, error)) << error;
    ASSERT_EQ(f.Waypoints.size(), 2u);
    EXPECT_EQ(f.Waypoints[0].Name, "Camp 1 n");  // cut to 8, '_' not allowed, lower case passes
    // The file's position units are coarser than a double: 45.0 comes back about 0.0000024 degrees
    // lower, some 0.27 m, so the stored value is expected and not the one put in.
    EXPECT_NEAR(f.Waypoints[0].Lat, 44.9999976, 5e-8);
    // The 328.084 feet put in are 100 m, which is compared here after turning back into feet.
    EXPECT_NEAR(f.Waypoints[0].Altitude, 100 * 3.2808398950131233596, 1e-3);
    EXPECT_EQ(f.Waypoints[0].Symbol, 5);
    EXPECT_NEAR(f.Waypoints[0].Date, 33604.5, 1e-9);
    EXPECT_EQ(f.Waypoints[1].Altitude, -777.0f);
    ASSERT_EQ(f.Routes.size(), 1u);
    // Ten characters survive here, so the limit of 8 holds for waypoint names and not for route
    // names.
    EXPECT_EQ(f.Routes[0].Name, "Route zero");
    EXPECT_EQ(f.Routes[0].Points.size(), 2u);
    ASSERT_EQ(f.Events.size(), 1u);
    EXPECT_EQ(f.Events[0].Symbol, 7);
    ASSERT_EQ(f.Tracks.size(), 1u);
    EXPECT_EQ(f.Tracks[0].Name, "Morning walk");
    ASSERT_EQ(f.Tracks[0].Points.size(), 4u);
    EXPECT_EQ(f.Tracks[0].Points[2].NewSegment, 1);  // the second block starts with byte 0
    EXPECT_EQ(f.Tracks[0].Points[3].NewSegment, 0);

    // Read into the stores: route 0 comes back as route 1, its point matched to waypoint 2.
    const std::string path = TempPath("all.usr");
    WriteFile(path, bytes);
    dialogs.AcceptFile(path);
    // The stores are still full from FillStores, so this read also has to replace what they hold.
    ASSERT_TRUE(data::ReadLowranceUsrFile());
    EXPECT_EQ(WaypointTable[1].Name, "Camp 1 n");
    // PEAK moves from slot 3 to slot 2, and the route point that said 3 must follow it.
    EXPECT_EQ(WaypointTable[2].Name, "PEAK");
    EXPECT_EQ(data::RouteTable[1].Wprr[1].WaypointNumber, 2);
    // LOOSE matches no waypoint, so its old number 9 becomes 0 and does not point at an unrelated
    // slot.
    EXPECT_EQ(data::RouteTable[1].Wprr[2].WaypointNumber, 0);
    EXPECT_EQ(data::EventTable[1].Symbol, 7);
    EXPECT_EQ(TrackTable[1].PointCount, 4);
    EXPECT_EQ(TrackTable[1].Head->Next->Next->NewSegment, 1);
}

TEST_F(UsrFileTest, CutOrCorruptFilesChangeNothing)
{
    FillStores();
    int cut = 0;
    const std::string bytes = data::FormatUsrFile(data::UsrFileFromStores(cut));
    data::UsrFile f;
    std::string error;
    // Nothing at all, a few bytes, half the file, and all but the last byte: even one missing byte
    // at the end is refused.
    for (std::size_t n : {std::size_t(0), std::size_t(5), bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_FALSE(data::ParseUsrFile(bytes.substr(0, n), f, error)) << n;
    }
    std::string huge = bytes;
    huge[6 + 14 + 3] = '\x7f';  // the first name's length runs far past the end
    EXPECT_FALSE(data::ParseUsrFile(huge, f, error));

    const std::string path = TempPath("cut.usr");
    WriteFile(path, bytes.substr(0, bytes.size() / 2));
    dialogs.AcceptFile(path);
    EXPECT_FALSE(data::ReadLowranceUsrFile());
    // The underscore shows that nothing was loaded, since the file holds this name as "Camp 1 n".
    EXPECT_EQ(WaypointTable[1].Name, "Camp_1 north");
    EXPECT_EQ(TrackTable[1].PointCount, 4);
    EXPECT_NE(dialogs.Texts().back().find("cut.usr"), std::string::npos);
}

TEST_F(UsrFileTest, UnsavedWaypointsAreOnlyReplacedWhenTheUserAgrees)
{
    FillStores();
    int cut = 0;
    const std::string path = TempPath("q.usr");
    WriteFile(path, data::FormatUsrFile(data::UsrFileFromStores(cut)));
    // Set after the file was written, so this waypoint exists only in the store and shows whether
    // the read replaced it.
    WaypointTable[5].Name = "UNSAVED", WaypointTable[5].Lat = 3, WaypointTable[5].Lon = 4;
    core::TheMapSession().WaypointsSaved = false;
    // Answers are used up one per question; No must stop the read before any store changes.
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    dialogs.AcceptFile(path);
    EXPECT_FALSE(data::ReadLowranceUsrFile());
    EXPECT_EQ(dialogs.Texts().back(),
              "The Waypoints Loaded have changes which have not been Saved\r\nContinue to Load New Waypoint File");
    EXPECT_EQ(WaypointTable[5].Name, "UNSAVED");
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    dialogs.AcceptFile(path);
    EXPECT_TRUE(data::ReadLowranceUsrFile());
    // The loaded file has two waypoints, so slot 5 must have been emptied and not just left over.
    EXPECT_FALSE(data::IsUsedSlot(WaypointTable[5]));
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
}

TEST_F(UsrFileTest, CountsFollowTheCapacities)
{
    FillStores();
    // Slot 3 now lies beyond the capacity, so only waypoint 1 goes out, though the route still
    // refers to PEAK.
    core::TheSettings().WaypointCapacity = 1;
    core::TheSettings().GpsTrackCount = 0;
    int cut = 0;
    const data::UsrFile out = data::UsrFileFromStores(cut);
    EXPECT_EQ(out.Waypoints.size(), 1u);
    EXPECT_TRUE(out.Tracks.empty());
    data::UsrFile f;
    std::string error;
    // The waypoint count must equal the records written. If it still said 2, the parser would read
    // the bytes after the first waypoint as another one.
    ASSERT_TRUE(data::ParseUsrFile(data::FormatUsrFile(out), f, error));
    EXPECT_EQ(f.Waypoints.size(), 1u);
    EXPECT_EQ(f.Routes.size(), 1u);  // not taken for surplus waypoints
}

TEST_F(UsrFileTest, GpsbabelReadsOurFile)
{
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel not installed";
    FillStores();
    const std::string path = TempPath("ours.usr");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::WriteLowranceUsrFile());
    const auto w = testsupport::UnicsvRows(testsupport::RunGpsbabel("-w -i lowranceusr -f '" + path + "' -o unicsv -F -"));
    ASSERT_EQ(w.size(), 4u);  // gpsbabel lists the event mark among the waypoints
    const int name = testsupport::UnicsvColumn(w[0], "Name"), lat = testsupport::UnicsvColumn(w[0], "Latitude"),
              lon = testsupport::UnicsvColumn(w[0], "Longitude");
    // Stops before a column that was not found is used as an index into the rows.
    ASSERT_GE(std::min({name, lat, lon}), 0);
    EXPECT_EQ(w[1][name], "Camp 1 n");
    // The tolerance of 0.00002 degrees, about 2 m of latitude, leaves room for the rounding in the
    // file.
    EXPECT_NEAR(std::stod(w[1][lat]), 45.0, 2e-5);
    EXPECT_NEAR(std::stod(w[1][lon]), 1.0, 2e-5);
    EXPECT_EQ(w[2][name], "PEAK");
    EXPECT_NEAR(std::stod(w[2][lat]), -33.869583, 2e-5);
    EXPECT_NEAR(std::stod(w[2][lon]), 151.2057, 2e-5);
    EXPECT_NEAR(std::stod(w[3][lat]), 12.5, 2e-5);
    EXPECT_NEAR(std::stod(w[3][lon]), -3.25, 2e-5);
    const auto r = testsupport::UnicsvRows(testsupport::RunGpsbabel("-r -i lowranceusr -f '" + path + "' -o unicsv -F -"));
    // One heading row and the route's two points; row 2 is LOOSE, which goes out with its own
    // position although it has no waypoint.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_NEAR(std::stod(r[2][testsupport::UnicsvColumn(r[0], "Latitude")]), 10.5, 2e-5);
    const auto t = testsupport::UnicsvRows(testsupport::RunGpsbabel("-t -i lowranceusr -f '" + path + "' -o unicsv -F -"));
    // One heading row and four points, so both segments arrive; row 4 is the last point of the
    // second.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_NEAR(std::stod(t[4][testsupport::UnicsvColumn(t[0], "Longitude")]), 8.003, 2e-5);
}

TEST_F(UsrFileTest, GpsbabelVersion2FileReadsHere)
{
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel not installed";
    const std::string csv = TempPath("in.csv"), usr = TempPath("babel.usr");
    // One western longitude and one southern latitude, so a lost sign in either coordinate would
    // show.
    WriteFile(csv, "Name,Latitude,Longitude\nALPHA,51.5083333,-0.1208333\nBRAVO,-45.25,170.5\n");
    testsupport::RunGpsbabel("-i unicsv -f '" + csv + "' -o lowranceusr,wversion=2 -F '" + usr + "'");
    data::UsrFile f;
    std::string error;
    ASSERT_TRUE(data::ParseUsrFile(ReadFile(usr), f, error)) << error;
    ASSERT_EQ(f.Waypoints.size(), 2u);
    EXPECT_EQ(f.Waypoints[0].Name, "ALPHA");
    EXPECT_NEAR(f.Waypoints[0].Lat, 51.5083333, 2e-5);
    EXPECT_NEAR(f.Waypoints[0].Lon, -0.1208333, 2e-5);
    EXPECT_EQ(f.Waypoints[1].Name, "BRAVO");
    EXPECT_NEAR(f.Waypoints[1].Lat, -45.25, 2e-5);
    EXPECT_NEAR(f.Waypoints[1].Lon, 170.5, 2e-5);
}

}  // namespace
