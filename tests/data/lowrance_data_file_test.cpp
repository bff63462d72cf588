// Lowrance PC software data files: the coordinate bytes, the record layout against bytes
// laid out by hand, untouched areas kept byte for byte, and short files refused.
#include "data/lowrance_data_file.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"

namespace {

using data::WaypointTable;
using testsupport::ObjectStoreTest;

TEST(LowranceCoordinate, BytesAndBack)
{
    struct Case {
        double value;
        std::uint16_t degrees, thousandths;
        double back;
    };
    for (const Case& c : {Case{-0.5, 65535, 30000, -0.5}, Case{51.508333, 51, 30499, 51.5083167},
                          Case{-151.25, 65535 - 151, 15000, -151.25}, Case{0.0, 0, 0, 0.0}}) {
        std::uint16_t d, t;
        data::EncodeLowranceCoordinate(c.value, d, t);
        EXPECT_EQ(d, c.degrees) << c.value;
        EXPECT_EQ(t, c.thousandths) << c.value;
        EXPECT_NEAR(data::DecodeLowranceCoordinate(d, t), c.back, 5e-8) << c.value;
    }
}

class LowranceDataFileTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().GpsDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = true;
    }
    // A file as the maker's software leaves it: every byte numbered, so any byte moved or
    // overwritten outside the record areas shows.
    static std::string MakersFile()
    {
        std::string file(14000, '\0');
        for (std::size_t i = 0; i < file.size(); ++i) file[i] = char(i * 7 + 3);
        return file;
    }
};

TEST_F(LowranceDataFileTest, ExportWritesOnlyTheRecordAreas)
{
    WaypointTable[2].Name = "ABC", WaypointTable[2].Lat = -0.5, WaypointTable[2].Lon = 51.508333;
    WaypointTable[201].Name = "BEYOND", WaypointTable[201].Lat = 1, WaypointTable[201].Lon = 1;
    data::EventTable[1].Lat = 10.25, data::EventTable[1].Lon = -20.5;
    const std::string before = MakersFile();
    const std::string path = TempPath("gps.lwr");
    WriteFile(path, before);
    // Each record takes 20 ms, as the maker's software is given them: 4 s for the
    // waypoints, 10 s for the events.
    const std::int64_t start = clock.ticks;
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ExportLowranceWaypointFile());
    EXPECT_EQ(clock.ticks - start, 200 * 20);
    EXPECT_EQ(hooks.status[0], "WayPoints Exported");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ExportLowranceEventFile());
    EXPECT_EQ(clock.ticks - start, 200 * 20 + 500 * 20);
    const std::string after = ReadFile(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 367), before.substr(0, 367));
    EXPECT_EQ(after.substr(4767, 4100), before.substr(4767, 4100));
    EXPECT_EQ(after.substr(13867), before.substr(13867));
    EXPECT_EQ(after.substr(367, 22), std::string(22, '\0'));  // waypoint 1 is empty
    const std::string record2("\x01\x00\xFF\xFF\x30\x75\x33\x00\x23\x77\x00" "ABC       \x00", 22);
    EXPECT_EQ(after.substr(367 + 22, 22), record2);
    EXPECT_EQ(after.substr(8867, 10), std::string("\x01\x00\x0A\x00\x98\x3A\xEB\xFF\x30\x75", 10));

    // And back: names as stored, a blank name becomes the record's number.
    std::string edited = after;
    edited.replace(367 + 6 * 22, 22, std::string("\x01\x00\x01\x00\x00\x00\x02\x00\x00\x00\x00", 11) +
                                          std::string(10, ' ') + '\0');
    WriteFile(path, edited);
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ImportLowranceWaypointFile());
    EXPECT_EQ(WaypointTable[2].Name, "ABC       ");
    EXPECT_DOUBLE_EQ(WaypointTable[2].Lat, -0.5);
    EXPECT_EQ(WaypointTable[7].Name, "7");
    EXPECT_FALSE(data::IsUsedSlot(WaypointTable[201]));
    // The event import ends as the waypoint import does: the simulated receiver, emptied with
    // the events, is refreshed again after every event was plotted on it.
    struct SimulatorSpy final : data::StoreSimulatorHooks {
        std::vector<std::string> calls;
        void SimGpsRefresh() override { calls.push_back("refresh"); }
        void SimGpsPlotEvent(int event) override { calls.push_back("plot " + std::to_string(event)); }
    } simulator;
    data::StoreSimulatorHooks& realSimulator = data::StoreSimulator();
    data::InstallStoreSimulatorHooks(&simulator);
    dialogs.AcceptFile(path);
    const bool imported = data::ImportLowranceEventFile();
    data::InstallStoreSimulatorHooks(&realSimulator);
    ASSERT_TRUE(imported);
    EXPECT_EQ(simulator.calls, (std::vector<std::string>{"refresh", "plot 1", "refresh"}));
    EXPECT_EQ(hooks.status[0], "Events Loaded");
    EXPECT_DOUBLE_EQ(data::EventTable[1].Lat, 10.25);
    EXPECT_DOUBLE_EQ(data::EventTable[1].Lon, -20.5);
}

TEST_F(LowranceDataFileTest, ShortOrMissingFilesAreRefused)
{
    WaypointTable[1].Name = "KEEP", WaypointTable[1].Lat = 1, WaypointTable[1].Lon = 2;
    const std::string path = TempPath("short.lwr");
    const std::string shortFile = MakersFile().substr(0, 5000);
    WriteFile(path, shortFile);
    dialogs.AcceptFile(path);
    EXPECT_FALSE(data::ExportLowranceEventFile());
    EXPECT_EQ(ReadFile(path), shortFile);
    EXPECT_EQ(clock.ticks, 0);  // refused before any record
    dialogs.AcceptFile(path);
    EXPECT_FALSE(data::ImportLowranceEventFile());
    EXPECT_NE(dialogs.Texts().back().find("short.lwr"), std::string::npos);
    dialogs.AcceptFile(TempPath("absent.lwr"));
    EXPECT_FALSE(data::ExportLowranceWaypointFile());
    EXPECT_EQ(dialogs.Texts().back(), "The Lowrance File must already exist - create file using Lowrance software first");
    EXPECT_FALSE(std::filesystem::exists(TempPath("absent.lwr")));
    EXPECT_EQ(WaypointTable[1].Name, "KEEP");
}

}  // namespace
