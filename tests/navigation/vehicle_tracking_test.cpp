// Vehicle tracking on a fake clock: "MultiTrack.ini" read and written back, a new vehicle
// taking its section, daily log files read back by the track file reader, the follow
// step's map-search back-off, and client IDs that try to leave the program folder or to
// add ini sections and keys.
#include "navigation/vehicle_tracking.h"
#include "app/moving_map_link.h"

#include "core/globals.h"
#include "data/map_file.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "platform/profile_file.h"
#include "tests/support/ini_keys.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/navigation_host_stubs.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Records what tracking tells its window: a row per vehicle with its tracking flag, the IDs
// offered as active, and the slots whose symbol changed. The other calls do nothing.
class VehicleTrackingRecordingView final : public navigation::VehicleTrackingView {
public:
    std::vector<std::string> rows, active;
    std::vector<int> symbols;
    // symbols is not cleared here, so it gathers slots over all starts within a test.
    void OpenWindow() override { rows.clear(), active.clear(); }
    void AddVehicleRow(const std::string& id, bool trackIt) override
    {
        rows.push_back(id + (trackIt ? " Yes" : " No"));
    }
    bool AddActiveVehicle(const std::string& id) override
    {
        // The ID is added before the size is compared, so the answer is true for the first vehicle
        // since the window opened and false for later ones.
        active.push_back(id);
        return active.size() == 1;
    }
    void SymbolChanged(int slot) override { symbols.push_back(slot); }
    void CloseWindow() override {}
    void ClearLists() override {}
    void SymbolRemoved(int) override {}
    void PositionSymbols() override {}
    void NarrowStatusPanels() override {}
    void RestoreStatusPanels() override {}
    void ShowTracksOnMap() override {}
};

// A map pane of 200 x 100 pixels that notes each scroll. Its half size, 100 and 50, is what the
// follow test subtracts from the vehicle's pixel.
class FollowingMap final : public testsupport::MapPaneStub {
public:
    std::vector<std::pair<int, int>> scrolls;
    navigation::MapViewGeometry Geometry() override
    {
        navigation::MapViewGeometry g;
        g.clientWidth = 200, g.clientHeight = 100;
        return g;
    }
    void ScrollTo(int h, int v) override { scrolls.emplace_back(h, v); }
};

class VehicleTrackingTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        app::JoinMovingMapEngine();
        ResetTracks();
        core::TheProgramFiles().ProgramFolder = folder.string();
        // With the same datum on both sides, positions can be compared with the reported numbers
        // without a datum shift.
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().NmeaOutputDatumIndex = geodesy::Wgs84DatumIndex;
        navigation::InstallVehicleTrackingView(&view);
        navigation::InstallMapPaneHost(&map);
        // Two clocks are set: ticks counts milliseconds and paces the follow step, while now
        // counts days, with the fraction as time of day, and dates the log files.
        clock.ticks = 100000;
        clock.now = 45000.5;  // 15 March 2023, noon
        clock.utcOffset = 0;
    }
    void TearDown() override
    {
        // Some tests end with tracking still running, so it is stopped here while the view, the
        // map pane and the test folder are still in place.
        navigation::StopMultiTrack();
        navigation::InstallVehicleTrackingView(nullptr);
        navigation::InstallMapPaneHost(nullptr);
        app::LeaveMovingMapEngine();
        ResetTracks();
        ObjectStoreTest::TearDown();
    }
    // Each track is cleared before the table is overwritten, because overwriting first would lose
    // the Head pointers to the point lists. Tracks count from 1.
    static void ResetTracks()
    {
        for (int t = 1; t <= data::TrackCount; ++t) data::ClearTrack(t, false);
        data::TrackTable = {};
    }
    std::string Ini() const { return TempPath("MultiTrack.ini"); }
    // Slots count from 1 in these tests; FindVehicleById uses 0 for an unknown ID.
    const navigation::TMultiTrackVehicleRec& Vehicle(int slot) const
    {
        return navigation::MultiTrackStateOf().Vehicles[std::size_t(slot)];
    }

    VehicleTrackingRecordingView view;
    FollowingMap map;
};

TEST_F(VehicleTrackingTest, IniListIsReadInFileOrderAndWrittenBack)
{
    // Three sections: one with every key, one without ID and one with tracking off. The first
    // symbol name is long on purpose, to show that it is not cut at 30 letters.
    WriteFile(Ini(),
              "[Bus1]\r\nID=Bus1\r\nName=City bus\r\nLat=50.5\r\nLon=10.25\r\nSpeed=12.5\r\nHeading=90.0\r\n"
              "DateTime=45000.25\r\nComment=late\r\nTrackIt=1\r\nSymbol=city bus with the red roof, two doors.bmp\r\n"
              "[NoId]\r\nName=x\r\n"
              "[Truck]\r\nID=Truck\r\nTrackIt=0\r\n");
    navigation::StartMultiTrack();
    navigation::StartMultiTrack();  // running: nothing changes
    // The section without ID still gets a row and uses up slot 2, so Truck is found in slot 3.
    EXPECT_EQ(view.rows, (std::vector<std::string>{"Bus1 Yes", "NoId No", "Truck No"}));
    const auto& bus = Vehicle(1);
    EXPECT_EQ(bus.Name, "City bus");
    EXPECT_DOUBLE_EQ(bus.Lat, 50.5);
    EXPECT_DOUBLE_EQ(bus.Speed, 12.5);
    EXPECT_DOUBLE_EQ(bus.DateTime, 45000.25);
    EXPECT_EQ(bus.SymbolFileName, "city bus with the red roof, two doors.bmp") << "a name of more than 30 letters";
    EXPECT_TRUE(bus.HasSymbol);
    EXPECT_TRUE(Vehicle(2).Id.empty());  // a section without ID is no vehicle
    EXPECT_EQ(Vehicle(3).Id, "Truck");
    EXPECT_FALSE(Vehicle(3).TrackIt);
    EXPECT_FALSE(Vehicle(3).HasSymbol);
    // Since opening the window does not clear symbols, a second load by the repeated start would
    // show up here as another 1.
    EXPECT_EQ(view.symbols, std::vector<int>{1});

    // Stopping writes the list to the ini, so the document is loaded only after this call.
    navigation::StopMultiTrack();
    const platform::ProfileDocument doc = platform::ProfileDocument::Load(Ini());
    // Positions are written with nine decimals, so 50.5 comes back as "50.500000000".
    EXPECT_EQ(doc.ReadString("Bus1", "Lat", ""), "50.500000000");
    EXPECT_EQ(doc.ReadString("Bus1", "Symbol", ""), "city bus with the red roof, two doors.bmp");
    // The default comes back because a vehicle without a symbol gets no Symbol entry.
    EXPECT_EQ(doc.ReadString("Truck", "Symbol", "none"), "none");
    EXPECT_EQ(doc.ReadString("Truck", "TrackIt", ""), "0");
    navigation::StartMultiTrack();
    EXPECT_EQ(Vehicle(1).Name, "City bus");
    EXPECT_DOUBLE_EQ(Vehicle(1).Lon, 10.25);
    EXPECT_EQ(Vehicle(1).Comment, "late");
}

TEST_F(VehicleTrackingTest, NewVehicleTakesItsSectionAndTheReportsPosition)
{
    WriteFile(Ini(), "[V9]\r\nID=V9\r\nName=From file\r\nTrackIt=0\r\n");
    // With the list not loaded at the start, the section of V9 is read only when its first report
    // arrives.
    navigation::MultiTrackStateOf().LoadVehicleList = false;
    navigation::StartMultiTrack();
    // The fields are parted by tabs: ID, name, symbol file, latitude, longitude, speed, heading
    // and comment. Later tests stop after the longitude.
    navigation::UpdateVehicle("V9\tFrom report\tr.bmp\t50\t10\t5\t90\tcomment");
    const auto& v = Vehicle(1);
    EXPECT_EQ(v.Id, "V9");
    // The section wins for the name and the tracking flag, while position, speed and comment come
    // from the report.
    EXPECT_EQ(v.Name, "From file");
    EXPECT_FALSE(v.TrackIt);
    EXPECT_DOUBLE_EQ(v.Lat, 50);
    EXPECT_DOUBLE_EQ(v.Speed, 5);
    EXPECT_EQ(v.Comment, "comment");

    // A report while tracking is stopped is dropped.
    navigation::StopMultiTrack();
    navigation::UpdateVehicle("V10\tx\t\t1\t1");
    EXPECT_EQ(navigation::FindVehicleById("V10"), 0);
}

TEST_F(VehicleTrackingTest, DailyLogIsATrackFileTheReaderTakes)
{
    // With logging to tracks off, the points found in track 7 below can only come from reading the
    // file.
    navigation::MultiTrackStateOf().LogVehiclesToTrack = false;
    navigation::StartMultiTrack();
    navigation::UpdateVehicle("Car\tMy car\t\t50.5\t10.25");
    // One minute is 1/1440 of a day, so the two points lie a minute apart on the same date and
    // share one daily file.
    clock.now += 1.0 / 1440;
    navigation::UpdateVehicle("Car\tMy car\t\t50.75\t10.5");
    const std::string log = TempPath("Mt - Car - 2023-03-15.plt");
    ASSERT_TRUE(std::filesystem::exists(log));
    const std::string text = ReadFile(log);
    // The first line has 40 characters; the 41st is the carriage return, which shows that the line
    // ends there.
    EXPECT_EQ(text.substr(0, 41), "Trovimapper Track Point File Version 2.0\r");
    // A vehicle report carries no altitude: each point says so with one decimal.
    EXPECT_NE(text.find(",1,-777.0,"), std::string::npos) << text;
    ASSERT_TRUE(data::ReadTrackFile(7, log, false));
    const data::TTrackPointRec* p = data::TrackTable[7].Head;
    ASSERT_TRUE(p && p->Next);
    EXPECT_NEAR(p->Lat, 50.5, 1e-6);
    EXPECT_NEAR(p->Lon, 10.25, 1e-6);
    // The first point of the log opens a segment (1) and the next one continues it (0).
    EXPECT_EQ(p->NewSegment, 1);
    EXPECT_NEAR(p->Next->Lat, 50.75, 1e-6);
    EXPECT_EQ(p->Next->NewSegment, 0);
    // The tolerance of 1e-6 day is about 0.09 seconds.
    EXPECT_NEAR(p->Next->Date - p->Date, 1.0 / 1440, 1e-6);
}

TEST_F(VehicleTrackingTest, FollowBacksOffMapSearchesOnTheClock)
{
    // The loaded map covers 49..50 N, 10..11 E; the vehicle is outside.
    ASSERT_TRUE(testsupport::CalibrateLatLonMap());
    // The four corners run from north-west over north-east and south-east to south-west.
    data::MapFile().MapOutlineLat = {50, 50, 49, 49};
    data::MapFile().MapOutlineLon = {10, 11, 11, 10};
    std::vector<std::int64_t> searches;
    // Returning false means that no map was found, which keeps the back-off growing; the tick of
    // each search is noted.
    navigation::MapChange().FindBetterMap = [&](const std::string&, int, double, double, double) {
        searches.push_back(clock.ticks);
        return false;
    };
    navigation::StartMultiTrack();
    // Moves the clock on first and then reports, so afterMs counts from the report before. The
    // default longitude 5 lies west of the map.
    auto report = [&](std::int64_t afterMs, double lat, double lon = 5) {
        clock.ticks += afterMs;
        navigation::UpdateVehicle("Van\tvan\t\t" + std::to_string(lat) + "\t" + std::to_string(lon));
    };
    report(0, 5);  // first search at once, then 15 s
    EXPECT_EQ(navigation::MultiTrackStateOf().VehicleMapSearchBackoff, 15);
    report(3000, 5);   // followed, but no search yet
    report(13000, 5);  // 16 s after the search: 30 s next
    report(31000, 5);  // 60 s next
    report(61000, 5);  // stays at 60
    // The first five reports come at 100, 103, 116, 147 and 208 seconds of ticks. The one at 103
    // falls within the 15-second wait; the others are 16, 31 and 61 seconds apart, just past the
    // waits of 15, 30 and 60.
    EXPECT_EQ(searches.size(), 4u);
    EXPECT_EQ(navigation::MultiTrackStateOf().VehicleMapSearchBackoff, 60);
    report(1000, 5);  // inside the follow interval: nothing
    // Following and searching are paced apart: all five reports scrolled the map, though only four
    // searched. The sixth came one second after the fifth and did neither.
    EXPECT_EQ(map.scrolls.size(), 5u);
    report(2000, 49.5, 10.5);  // back on the map, at image pixel (500, 400)
    EXPECT_EQ(navigation::MultiTrackStateOf().VehicleMapSearchBackoff, 0);
    // Half the view is taken from the vehicle's pixel to centre it, which gives (400, 350).
    EXPECT_EQ(map.scrolls.back(), std::make_pair(500 - 100, 400 - 50));
}

TEST_F(VehicleTrackingTest, UnsafeIdsStayInsideTheFolderAndTheirSections)
{
    navigation::StartMultiTrack();
    // Each character that could leave the folder or break the ini becomes an underscore, so "../x"
    // turns into "___x" and "x\r\nk=v" into "x__k_v". In the name and symbol, line breaks are
    // dropped instead.
    for (const char* id : {"../x", "a/b", "[s]", "x\r\nk=v"})
        navigation::UpdateVehicle(std::string(id) + "\tname\r\nx=1\tcar.bmp\r\n[y]\t50\t10");
    // The raw ID has to be cleaned before the lookup; otherwise this report would add a fifth
    // vehicle.
    navigation::UpdateVehicle("a/b\tagain\t\t51\t11");  // the same client ID is the same vehicle
    navigation::StopMultiTrack();

    const platform::ProfileDocument doc = platform::ProfileDocument::Load(Ini());
    EXPECT_EQ(doc.ReadSections(), (std::vector<std::string>{"___x", "a_b", "_s_", "x__k_v"}));
    for (const std::string& section : doc.ReadSections()) {
        EXPECT_EQ(doc.ReadString(section, "ID", ""), section);
        // The ten keys are ID, Name, Lat, Lon, Speed, Heading, DateTime, Comment, TrackIt and
        // Symbol. A line break kept in a value would add another.
        EXPECT_EQ(testsupport::IniKeys(ReadFile(Ini()), section).size(), 10u) << section;  // no key slipped in
        EXPECT_EQ(doc.ReadString(section, "Name", ""), "namex=1");
        EXPECT_EQ(doc.ReadString(section, "Symbol", ""), "car.bmp[y]");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "x - 2023-03-15.plt"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared;
    // an underscore sorts before small letters.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Mt - ___x - 2023-03-15.plt", "Mt - _s_ - 2023-03-15.plt",
                                               "Mt - a_b - 2023-03-15.plt", "Mt - x__k_v - 2023-03-15.plt",
                                               "MultiTrack.ini", "System Files"}));  // the map search's index

    // A section name written by hand is made safe when it is read.
    WriteFile(Ini(), "[../up]\r\nID=x\r\n");
    navigation::StartMultiTrack();
    // The vehicle's ID is taken from the cleaned section name and not from the ID key, which says
    // "x".
    EXPECT_EQ(Vehicle(1).Id, "___up");
}

}  // namespace
