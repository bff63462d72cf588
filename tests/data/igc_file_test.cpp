// IGC flight logs: the fix record's columns, the reader's date, day-change and altitude
// rules, both commands, and gpsbabel as an independent reader and writer.
#include "data/igc_file.h"

#include "core/globals.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/gpsbabel.h"
#include "tests/support/object_store_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using data::TrackTable;
using testsupport::ObjectStoreTest;

constexpr double Second = 1.0 / 86400.0;
// Tracks hold altitudes in feet and IGC files hold metres, so expected altitudes are written as
// metres times this factor.
constexpr double FeetPerMetre = 3.2808398950131233596;

// Whole days count the date and the fraction is the time of day, so 12:00 adds 0.5. An invalid
// date fails the test through the EXPECT but does not stop it.
double Day(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0)
{
    double v = 0.0;
    EXPECT_TRUE(data::EncodeDayNumber(y, m, d, hh, mi, ss, v));
    return v;
}

TEST(IgcFix, ColumnsOfTheRecord)
{
    struct Case {
        double lat, lon, feet;
        const char* expected;
    };
    const double noon = Day(2026, 7, 17, 9, 5, 7);
    // In the first case 0.123456 * 60 = 7.40736 minutes is written 07407, and the altitude -777,
    // meaning none, gives zeros. In the second 59.999994 minutes round up to 60 and must carry
    // into 11 degrees; 328.084 feet are 100 m. In the third -39.37 feet are -12 m, and the sign
    // takes one of the five columns.
    for (const Case& c : {
             Case{47.123456, -0.25, -777.0, "B0905074707407N00015000WA0000000000"},
             Case{-10.9999999, 179.5, 328.084, "B0905071100000S17930000EA0010000100"},
             Case{0.0, 0.0, -39.37, "B0905070000000N00000000EA-0012-0012"},
         }) {
        EXPECT_EQ(data::FormatIgcFix(noon, c.lat, c.lon, c.feet), c.expected);
    }
}

TEST(IgcParse, DatesAltitudesAndDayChanges)
{
    // A fixed clock, because a date header that cannot be read falls back to today.
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    const std::string file =
        "AXXXsomething\r\n"
        "B0100004700000N00800000EA0100001000\r\n"   // before any date header: day 0
        "HFDTEDATE:311299,01\r\n"
        "B2359304630000S00715000WA0000001500\r\n"   // pressure 00000: the GNSS altitude
        "B0000304630600N00715600EA-001000000\r\n"   // time went back: the next day
        "BXX00304630600N00715600EA0000000000\r\n"   // unreadable time
        "HPDTE320105\r\n"                           // no 32 January: today
        "B1200004630600N00715600EA01000\r\n"        // no GNSS column
        "B12000046306\r\n";
    const data::IgcParse parsed = data::ParseIgcFile(file);
    // The clock is a local object, so it is taken out before the first ASSERT, which could leave
    // the test with the pointer still installed.
    platform::InstallClock(nullptr);
    ASSERT_EQ(parsed.Points.size(), 4u);
    // Of the six B records, the one with letters for a time and the one cut short are counted as
    // bad. The A and H lines are not counted.
    EXPECT_EQ(parsed.BadFixes, 2);
    const auto& p = parsed.Points;
    EXPECT_NEAR(p[0].Date, 1.0 / 24.0, 1e-9);
    EXPECT_EQ(p[0].NewSegment, 1);
    // The pressure altitude is used when it is not zero. The second fix has 00000 there and so
    // takes 1500 from the GNSS column.
    EXPECT_NEAR(p[0].Altitude, 1000 * FeetPerMetre, 1e-2);
    // The two-digit year 99 is read as 1999, so the next fix, half a minute after midnight, falls
    // in the year 2000.
    EXPECT_NEAR(p[1].Date, Day(1999, 12, 31, 23, 59, 30), 1e-9);
    EXPECT_DOUBLE_EQ(p[1].Lat, -46.5);
    EXPECT_DOUBLE_EQ(p[1].Lon, -7.25);
    EXPECT_NEAR(p[1].Altitude, 1500 * FeetPerMetre, 1e-2);
    EXPECT_EQ(p[1].NewSegment, 0);
    EXPECT_NEAR(p[2].Date, Day(2000, 1, 1, 0, 0, 30), 1e-9);
    // The five columns -0010 include the sign. This negative pressure altitude is used as it
    // stands, although the GNSS column holds zero.
    EXPECT_NEAR(p[2].Altitude, -10 * FeetPerMetre, 1e-3);
    // The header with 32 January is rejected, so the fix at 12:00:00 lands on the clock's day plus
    // one half.
    EXPECT_NEAR(p[3].Date, std::floor(clock.now) + 0.5, 1e-9);
    EXPECT_NEAR(p[3].Altitude, 1000 * FeetPerMetre, 1e-2);
}

// Only a time of day that wraps past midnight starts the next day: fixes out of order or
// damaged stay on their day and leave the fixes after them on theirs.
TEST(IgcParse, DayRollsOverOnlyPastMidnight)
{
    struct Fix {
        const char* time;  // hhmmss as written
        int day;           // days after the header's date
        int hh, mi, ss;    // as read
    };
    struct Case {
        const char* what;
        std::vector<Fix> fixes;
    };
    // The expected day can go down as well as up: after 000002 on day 1, a late 235959 returns to
    // day 0 and 000005 is on day 1 again. A small step back, 100010 to 100005, keeps its day, and
    // the unreadable time 990000 becomes 0:00:00 on the same day. In the last case 120000 leads
    // the day forward, so that 235900 stays on day 1 and is not taken for a step back.
    const Case cases[] = {
        {"midnight crossed", {{"235950", 0, 23, 59, 50}, {"000010", 1, 0, 0, 10}, {"000020", 1, 0, 0, 20}}},
        {"time out of range", {{"140000", 0, 14, 0, 0}, {"990000", 0, 0, 0, 0}, {"140005", 0, 14, 0, 5}}},
        {"damaged to midnight", {{"140000", 0, 14, 0, 0}, {"000000", 1, 0, 0, 0}, {"140005", 0, 14, 0, 5}}},
        {"out of order", {{"100010", 0, 10, 0, 10}, {"100005", 0, 10, 0, 5}, {"100020", 0, 10, 0, 20}}},
        {"out of order at midnight",
         {{"235958", 0, 23, 59, 58}, {"000002", 1, 0, 0, 2}, {"235959", 0, 23, 59, 59}, {"000005", 1, 0, 0, 5}}},
        {"two midnights",
         {{"235900", 0, 23, 59, 0}, {"000100", 1, 0, 1, 0}, {"120000", 1, 12, 0, 0}, {"235900", 1, 23, 59, 0},
          {"000100", 2, 0, 1, 0}}},
    };
    for (const Case& c : cases) {
        std::string file = "HFDTE150326\r\n";
        // Position and altitudes are the same in every record, so only the time can decide the
        // day.
        for (const Fix& f : c.fixes) file += std::string("B") + f.time + "4630600N00715600EA0100001000\r\n";
        const data::IgcParse parsed = data::ParseIgcFile(file);
        // Even the fix with time 990000 must be kept, since the loop pairs points and fixes by
        // index.
        ASSERT_EQ(parsed.Points.size(), c.fixes.size()) << c.what;
        for (std::size_t i = 0; i < c.fixes.size(); ++i) {
            const Fix& f = c.fixes[i];
            EXPECT_NEAR(parsed.Points[i].Date, Day(2026, 3, 15 + f.day, f.hh, f.mi, f.ss), 1e-9) << c.what << " fix " << i;
        }
    }
}

class IgcFileTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
    // Takes latitude first, while AddTrackPoint wants longitude first, so the two are swapped in
    // the call. The point count is raised by hand, as the list and the count are separate.
    static void Add(double lat, double lon, double feet, double date, int segment = 0)
    {
        ASSERT_NE(data::AddTrackPoint(1, segment, date, feet, lon, lat), nullptr);
        ++TrackTable[1].PointCount;
    }
};

TEST_F(IgcFileTest, WrittenFileReadsBackHereAndInGpsbabel)
{
    // The track crosses midnight between the second and third fix. The altitudes 328.084 and
    // 3280.84 feet are 100 and 1000 m, and -777 marks the second fix as having none.
    Add(47.123456, -0.25, 328.084, Day(2026, 7, 17, 23, 59, 50), 1);
    Add(-33.869583, 151.2057, -777, Day(2026, 7, 17, 23, 59, 59));
    Add(51.5083333, -0.1208333, 3280.84, Day(2026, 7, 18, 0, 0, 10));
    const std::string path = TempPath("out.igc");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::WriteIgcTrackFile(1));
    const std::string bytes = ReadFile(path);
    // The two header lines are exactly 30 bytes, 17 and 13. The date is that of the first fix,
    // written as day, month and year.
    EXPECT_EQ(bytes.substr(0, 30), "AXXXTrovimapper\r\nHPDTE170726\r\n");

    // Our reader: positions to 0.001 minute, metres, and the day change after midnight.
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ReadIgcTrackFile(1));
    ASSERT_EQ(TrackTable[1].PointCount, 3);
    const data::TTrackPointRec* p = TrackTable[1].Head;
    // Half of the last written digit, 0.0005 minute: 7.40736 is stored as 7.407, an error of
    // 0.00036 minute.
    EXPECT_NEAR(p->Lat, 47.123456, 0.5e-3 / 60);
    EXPECT_NEAR(p->Next->Lon, 151.2057, 1e-3 / 60);
    EXPECT_NEAR(p->Next->Next->Date, Day(2026, 7, 18, 0, 0, 10), 1e-9);
    EXPECT_NEAR(p->Next->Next->Altitude, 1000 * FeetPerMetre, 1e-2);
    // The track is named after the file, without its folder.
    EXPECT_EQ(TrackTable[1].TrackName, "out.igc");

    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel not installed";
    const auto rows = testsupport::UnicsvRows(testsupport::RunGpsbabel("-t -i igc -f '" + path + "' -o unicsv -F -"));
    // A header row and three fixes at least. More rows are allowed, because gpsbabel may give the
    // fixes a second time in a track with the other altitude.
    ASSERT_GE(rows.size(), 4u);
    const int lat = testsupport::UnicsvColumn(rows[0], "Latitude"), lon = testsupport::UnicsvColumn(rows[0], "Longitude");
    const int alt = testsupport::UnicsvColumn(rows[0], "Altitude"), date = testsupport::UnicsvColumn(rows[0], "Date");
    // All four columns must have been found before their indexes are used on the rows.
    ASSERT_GE(std::min({lat, lon, alt, date}), 0);
    const double expected[3][3] = {{47.123456, -0.25, 100}, {-33.869583, 151.2057, 0}, {51.5083333, -0.1208333, 1000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::stod(rows[i + 1][lat]), expected[i][0], 1e-5) << i;
        EXPECT_NEAR(std::stod(rows[i + 1][lon]), expected[i][1], 1e-5) << i;
        // The second fix was stored without an altitude and written as zeros, so there is nothing
        // to compare.
        if (i != 1) {
            EXPECT_NEAR(std::stod(rows[i + 1][alt]), expected[i][2], 0.5) << i;
        }
    }
    EXPECT_EQ(rows[1][date], "2026/07/17");
    EXPECT_EQ(rows[3][date], "2026/07/18");
}

TEST_F(IgcFileTest, GpsbabelFlightOverMidnightReadsWithItsDaysAndGnssAltitudes)
{
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel not installed";
    const std::string csv = TempPath("in.csv"), igc = TempPath("babel.igc");
    WriteFile(csv, "Latitude,Longitude,Altitude,Date,Time\n"
                   "46.5,7.25,1500,2024/03/09,23:59:30\n"
                   "46.51,7.26,1510,2024/03/10,00:00:30\n"
                   "-12.345678,-77.5,2,2024/03/10,00:10:00\n");
    // The CSV rows arrive as waypoints, and the transform turns them into the track that an IGC
    // file needs.
    testsupport::RunGpsbabel("-i unicsv -f '" + csv + "' -x transform,trk=wpt -o igc -F '" + igc + "'");
    // The bytes go straight to the parser, so the track table and the dialogs have no part in this
    // test.
    const data::IgcParse parsed = data::ParseIgcFile(ReadFile(igc));
    ASSERT_EQ(parsed.Points.size(), 3u);
    EXPECT_NEAR(parsed.Points[0].Date, Day(2024, 3, 9, 23, 59, 30), 1e-9);
    EXPECT_NEAR(parsed.Points[1].Date, Day(2024, 3, 10, 0, 0, 30), 1e-9);
    EXPECT_NEAR(parsed.Points[2].Date, Day(2024, 3, 10, 0, 10, 0), 1e-9);
    EXPECT_NEAR(parsed.Points[1].Altitude, 1510 * FeetPerMetre, 1e-2);
    EXPECT_NEAR(parsed.Points[2].Lat, -12.345678, 1e-5);
    EXPECT_NEAR(parsed.Points[2].Lon, -77.5, 1e-5);
}

TEST_F(IgcFileTest, CancelledOrEmptyFilesLeaveTheTrack)
{
    Add(10, 10, -777, 40000, 1);
    TrackTable[1].TrackName = "kept";
    dialogs.CancelFile();
    EXPECT_FALSE(data::ReadIgcTrackFile(1));
    const std::string path = TempPath("none.igc");
    // The file has a valid date header but no B record. Reading must fail and leave the loaded
    // track alone, just as with a cancelled dialog or a missing file.
    WriteFile(path, "AXXX\r\nHFDTE010101\r\nLXXX comment\r\n");
    dialogs.AcceptFile(path);
    EXPECT_FALSE(data::ReadIgcTrackFile(1));
    dialogs.AcceptFile(TempPath("missing.igc"));
    EXPECT_FALSE(data::ReadIgcTrackFile(1));
    EXPECT_EQ(TrackTable[1].PointCount, 1);
    EXPECT_EQ(TrackTable[1].TrackName, "kept");
    const auto texts = dialogs.Texts();
    ASSERT_GE(texts.size(), 3u);
    // The message about none.igc is third from the end: one other text stands between it and the
    // last one, which names missing.igc.
    EXPECT_NE(texts[texts.size() - 3].find("none.igc"), std::string::npos);
    EXPECT_NE(texts.back().find("missing.igc"), std::string::npos);
}

}  // namespace
