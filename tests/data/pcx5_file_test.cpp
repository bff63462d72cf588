// PCX5 files: the written columns against a file laid out by hand from the format's
// table, the coordinate and date forms, the mended reading rules, and the commands.
#include "data/pcx5_file.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"

namespace {

using data::TrackTable;
using data::WaypointTable;
using testsupport::ObjectStoreTest;

// Gives the tests their expected dates as day numbers. A date that EncodeDayNumber refuses fails
// the test at this point instead of passing a wrong number on.
double Day(int y, int m, int d, int hh, int mi, int ss)
{
    double v = 0;
    EXPECT_TRUE(data::EncodeDayNumber(y, m, d, hh, mi, ss, v));
    return v;
}

TEST(Pcx5Coordinate, Forms)
{
    struct Case {
        const char* text;
        double degrees;
    };
    // The count of digits before the decimal point picks the form: two or three are degrees, four
    // are degrees and minutes, six or seven degrees, minutes and seconds. N5130.500 is 51 degrees
    // 30.5 minutes, and E1234530.0 is 123 degrees 45 minutes 30 seconds. Eight digits fit no form
    // and give 0.
    for (const Case& c : {Case{"N05.5000000", 5.5}, Case{"W007.2500000", -7.25}, Case{"N5130.500", 51.5 + 0.5 / 60},
                          Case{"N513030.0", 51.5 + 30.0 / 3600}, Case{"S3352.175", -(33 + 52.175 / 60)},
                          Case{"-12.5", -12.5}, Case{"+12.5", 12.5}, Case{"51.25", 51.25},  // no letter: no digit lost
                          Case{"E12345678.9", 0.0}, Case{"E1234530.0", 123.75 + 30.0 / 3600}, Case{"E12", 12.0}}) {
        EXPECT_NEAR(data::ParsePcx5Coordinate(c.text), c.degrees, 1e-9) << c.text;
    }
}

TEST(Pcx5DateTime, YearsMonthsAndBadPieces)
{
    // Day 45000 at a quarter of the day, that is 06:00.
    const double now = 45000.25;
    // Two-digit years turn over between 49 and 50: 49 becomes 2049, 50 becomes 1950. Four digits
    // are taken as they stand.
    EXPECT_DOUBLE_EQ(data::ParseDateWithMonthName("01-JAN-49", "10:00:00", now), Day(2049, 1, 1, 10, 0, 0));
    EXPECT_DOUBLE_EQ(data::ParseDateWithMonthName("01-JAN-50", "10:00:00", now), Day(1950, 1, 1, 10, 0, 0));
    EXPECT_DOUBLE_EQ(data::ParseDateWithMonthName("21-OCT-2005", "01:02:03", now), Day(2005, 10, 21, 1, 2, 3));
    // The month name counts only in capitals: "Feb" is not taken for February, and the date lands
    // in January.
    EXPECT_DOUBLE_EQ(data::ParseDateWithMonthName("01-Feb-04", "00:00:00", now), Day(2004, 1, 1, 0, 0, 0));
    EXPECT_DOUBLE_EQ(data::ParseDateWithMonthName("31-FEB-04", "06:00:00", now), 45000.25);  // today, 06:00
    // A time that cannot be read, or an hour of 25, gives up the whole stamp: the result is now,
    // and the good date beside it is not kept.
    EXPECT_DOUBLE_EQ(data::ParseDateWithMonthName("01-JAN-04", "xx:00:00", now), now);
    EXPECT_DOUBLE_EQ(data::ParseDateWithMonthName("01-JAN-04", "25:00:00", now), now);
}

class Pcx5FileTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        // With the same datum on both sides no datum shift enters, so the tests can compare
        // positions with the figures in the files directly.
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().GpsDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().WaypointsSaved = true;
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        // The track table is global, so points left here would reach the next test.
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(Pcx5FileTest, WritesTheColumnsOfTheFormat)
{
    // The waypoint sits in slot 4 with the slots before it unused. The clock shows 20 ms
    // afterwards, so unused slots cost no waiting time.
    data::WayPoints& w = WaypointTable[4];
    w.Name = "LONGNAME", w.Lat = 5.5, w.Lon = -7.25, w.Altitude = 328.084f, w.Description = "Bridge over river";
    w.Symbol = 18, w.Date = Day(2004, 2, 1, 13, 5, 9);
    const std::string path = TempPath("w.wpt");
    // Written at the receiver's pace: 20 ms a waypoint, 1 ms a track point.
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::WritePcx5WaypointFile());
    EXPECT_EQ(ReadFile(path), Fixture("pcx5_waypoints.wpt"));
    EXPECT_EQ(clock.ticks, 20);

    // AddTrackPoint takes the longitude before the latitude, and -777 stands for no altitude,
    // which the file shows as -9999.
    ASSERT_NE(data::AddTrackPoint(1, 1, Day(2004, 2, 1, 13, 5, 9), -777, 151.2, -33.5), nullptr);
    ASSERT_NE(data::AddTrackPoint(1, 1, Day(2004, 2, 1, 13, 5, 10), -777, 0, 0), nullptr);  // not written
    ASSERT_NE(data::AddTrackPoint(1, 0, Day(2004, 2, 1, 13, 5, 11), 32.8084f, 151.3, -33.6), nullptr);
    ASSERT_NE(data::AddTrackPoint(1, 1, Day(2004, 2, 1, 13, 5, 12), 32.8084f, 151.4, -33.7), nullptr);
    const std::string track = TempPath("t.trk");
    dialogs.AcceptFile(track);
    ASSERT_TRUE(data::WritePcx5TrackFile());
    EXPECT_EQ(ReadFile(track), Fixture("pcx5_track.trk"));
    // Four points were added but the one at 0/0 is left out, so three are paced at 1 ms each, on
    // top of the 20 ms of the waypoint.
    EXPECT_EQ(clock.ticks, 20 + 3);
}

// A point whose date the calendar cannot show is written with the time of the export.
TEST_F(Pcx5FileTest, AnUndecodableTrackDateIsWrittenAsNow)
{
    clock.utcOffset = 300;  // five hours west: local midnight is 05:00 UTC, as track times are held
    // No number at all, then a day far beyond each end of the calendar.
    for (double date : {std::nan(""), 1.0e7, -2.0e6}) {
        data::ClearTrack(1, false);
        ASSERT_NE(data::AddTrackPoint(1, 1, date, -777, 10.0, 50.0), nullptr);
        const std::string track = TempPath("t.trk");
        dialogs.AcceptFile(track);
        ASSERT_TRUE(data::WritePcx5TrackFile());
        EXPECT_NE(ReadFile(track).find("T  N50.0000000   E010.0000000   15-MAR-23 05:00:00 -9999"), std::string::npos)
            << date;
    }
}

// The window messages run during the paced waits: a track emptied meanwhile does not
// change the file, which holds the points as they were when the export began.
TEST_F(Pcx5FileTest, TrackEmptiedDuringThePaceIsWrittenAsItWas)
{
    ASSERT_NE(data::AddTrackPoint(1, 1, Day(2004, 2, 1, 13, 5, 9), -777, 151.2, -33.5), nullptr);
    ASSERT_NE(data::AddTrackPoint(1, 0, Day(2004, 2, 1, 13, 5, 11), 32.8084f, 151.3, -33.6), nullptr);
    // The hook empties the tracks at each wait and then passes the wait on to the test clock, so
    // that time still advances.
    core::SetWaitHook([this](int milliseconds) {
        data::ClearAllTracks(false);
        clock.Sleep(milliseconds);
    });
    const std::string track = TempPath("t.trk");
    dialogs.AcceptFile(track);
    // The result is kept until the hook is removed, because a failing ASSERT leaves the test at
    // once and the hook would outlive the fixture it captured.
    const bool written = data::WritePcx5TrackFile();
    core::SetWaitHook({});
    ASSERT_TRUE(written);
    const std::string file = ReadFile(track);
    EXPECT_NE(file.find("T  S33.5000000   E151.2000000"), std::string::npos);
    EXPECT_NE(file.find("T  S33.6000000   E151.3000000"), std::string::npos);
    // Shows that the hook did run during the export; without this the test would also pass if no
    // wait had happened.
    EXPECT_EQ(data::TrackTable[1].Head, nullptr);
}

TEST_F(Pcx5FileTest, ReadsWhatItWritesAndOtherLayouts)
{
    const std::string path = TempPath("in.wpt");
    WriteFile(path, Fixture("pcx5_waypoints.wpt") +
                        "W  A B C  N51.5000000   E000.1000000   01-MAR-05 10:00:00 -9999 two words               \r\n");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ReadPcx5WaypointFile());
    // The name column holds six characters, so LONGNAME was cut when it was written.
    EXPECT_EQ(WaypointTable[1].Name, "LONGNA");
    EXPECT_DOUBLE_EQ(WaypointTable[1].Lat, 5.5);
    EXPECT_DOUBLE_EQ(WaypointTable[1].Lon, -7.25);
    EXPECT_EQ(WaypointTable[1].Altitude, 328.0f);  // 100 m, rounded feet
    EXPECT_EQ(WaypointTable[1].Description, "Bridge over river");
    EXPECT_DOUBLE_EQ(WaypointTable[1].Date, Day(2004, 2, 1, 13, 5, 9));
    EXPECT_EQ(WaypointTable[2].Name, "A B C");  // a blank in the name keeps the columns
    EXPECT_DOUBLE_EQ(WaypointTable[2].Lat, 51.5);
    EXPECT_EQ(WaypointTable[2].Altitude, -777.0f);
    EXPECT_EQ(WaypointTable[2].Description, "two words");

    // A longer name from another program runs to its first blank; the table keeps ten characters.
    WriteFile(path, "U  LAT LON DEG\r\nW  LONGERNAME12 N51.5000000   W000.1000000   01-MAR-05 10:00:00 30 pier head\r\n");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ReadPcx5WaypointFile());
    // Slot 1 held LONGNA after the first read: reading a file replaces the waypoints and does not
    // add to them.
    EXPECT_EQ(WaypointTable[1].Name, "LONGERNAME");
    EXPECT_DOUBLE_EQ(WaypointTable[1].Lat, 51.5);
    EXPECT_DOUBLE_EQ(WaypointTable[1].Lon, -0.1);
    EXPECT_EQ(WaypointTable[1].Altitude, 98.0f);  // 30 m
    EXPECT_EQ(WaypointTable[1].Description, "pier head");

    const std::string track = TempPath("in.trk");
    WriteFile(track, Fixture("pcx5_track.trk"));
    dialogs.AcceptFile(track);
    ASSERT_TRUE(data::ReadPcx5TrackFile());
    ASSERT_EQ(TrackTable[1].PointCount, 3);
    const data::TTrackPointRec* p = TrackTable[1].Head;
    EXPECT_EQ(p->NewSegment, 1);
    EXPECT_EQ(p->Next->NewSegment, 0);
    EXPECT_EQ(p->Next->Next->NewSegment, 1);  // two column headers, two segments
    EXPECT_DOUBLE_EQ(p->Next->Lon, 151.3);
    // 32.8084 feet went out as 10 m and come back as whole feet: 33.
    EXPECT_EQ(p->Next->Altitude, 33.0f);
}

TEST_F(Pcx5FileTest, UtmPositionsAndMissingFormat)
{
    const std::string path = TempPath("utm.wpt");
    WriteFile(path, "U  UTM UPS\r\nW  PARIS  31U 448251 5411932 01-JAN-05 12:00:00 35 Tower\r\n");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ReadPcx5WaypointFile());
    // The file gives whole metres, and 1e-5 degrees of latitude is about one metre.
    EXPECT_NEAR(WaypointTable[1].Lat, 48.8581938, 1e-5);
    EXPECT_NEAR(WaypointTable[1].Lon, 2.2944892, 1e-5);

    // AddTrackPoint links the point in but does not count it, so the count is raised by hand to 1,
    // the value that must survive the refused file.
    data::AddTrackPoint(1, 1, 40000, -777, 1, 1);
    ++TrackTable[1].PointCount;
    const std::string bad = TempPath("bad.trk");
    // There is no "U" line, so the position format is unknown and the file is refused before the
    // track in the table is touched.
    WriteFile(bad, "H  LATITUDE\r\nT  N51.0000000   E001.0000000   01-JAN-05 12:00:00 0\r\n");
    dialogs.AcceptFile(bad);
    EXPECT_FALSE(data::ReadPcx5TrackFile());
    EXPECT_EQ(TrackTable[1].PointCount, 1);  // nothing lost
    EXPECT_NE(dialogs.Texts().back().find("Position Format in file must be Lat/Lon or UTM"), std::string::npos);
}

TEST_F(Pcx5FileTest, ALatitudeOffTheEarthIsSkippedAndReported)
{
    const std::string path = TempPath("far.wpt");
    // N530.000000 has three digits before the point and so reads as 530 degrees.
    WriteFile(path, "U  LAT LON DEG\r\nW  FAR    N530.000000   E000.1000000   01-MAR-05 10:00:00 -9999\r\n"
                    "W  NEAR   N51.5000000   E000.1000000   01-MAR-05 10:00:00 -9999\r\n");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ReadPcx5WaypointFile());
    // A skipped line uses up no slot: the next good waypoint takes the first one.
    EXPECT_EQ(WaypointTable[1].Name, "NEAR");
    EXPECT_FALSE(data::IsUsedSlot(WaypointTable[2]));
    const auto& texts = dialogs.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.find("skipped") != t.npos; }),
              1);
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "1 line was skipped in " + path + ": 1 with a position beyond 90 degrees latitude or 180 longitude"),
              texts.end());
}

TEST_F(Pcx5FileTest, StopsAtTheEndOfTheTable)
{
    std::string file = "U  LAT LON DEG\r\n";
    // Slots count from 1 to WaypointSlots, so the last three lines find no room. The modulo keeps
    // the names at five characters or fewer, within the name column.
    for (int i = 0; i < data::WaypointSlots + 3; ++i)
        file += "W  P" + std::to_string(i % 10000) + "  N10.0000000   E010.0000000   01-JAN-05 12:00:00 0 x\r\n";
    const std::string path = TempPath("many.wpt");
    WriteFile(path, file);
    dialogs.AcceptFile(path);
    // A full table is no failure: the read reports success, keeps what fitted and tells the user.
    ASSERT_TRUE(data::ReadPcx5WaypointFile());
    EXPECT_TRUE(data::IsUsedSlot(WaypointTable[data::WaypointSlots]));
    EXPECT_NE(dialogs.Texts().back().find("There are no more free Waypoints to Allocate"), std::string::npos);
}

}  // namespace
