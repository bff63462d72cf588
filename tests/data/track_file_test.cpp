// The track file: byte-exact writing, reading of current and older files, the date rules,
// appending, map tracks, and what cancelled or failed reads and writes leave behind.
#include "data/track_file.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/log_append.h"
#include "core/string_helpers.h"
#include "data/data_file_fields.h"
#include "data/object_tables.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using data::TrackTable;
using testsupport::ObjectStoreTest;

// Exercises the track file from writer to reader and on to the append log. Most tests fill a slot
// of TrackTable or write a file by hand, run one read or write, then check the slot, the file
// bytes and what the dialogs showed. Track tables, settings, clock and current folder are shared
// state, which the fixture or the test itself sets before each call. The last tests work on single
// point lines: they cut lines at every length and require that a piece accepted by
// IsWholeTrackPointLine reads as the same point as the full line. Dates are counted in days, so a
// second is a fraction of one.
constexpr double Second = 1.0 / 86400.0;

// Gives each test empty track tables and a fixed hour between local time and UTC, along with
// helpers to fill a track.
class TrackFileTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        // With source and file datum both WGS 84 no shift is applied, so positions can be compared
        // exactly with the numbers in the files.
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().DataFileDatumIndex = geodesy::Wgs84DatumIndex;
        // The offset is in minutes and must be the same in the program's settings and in the
        // clock, because UtcNow below works out the expected time from this hour.
        core::TheProgramFiles().TimeZoneOffset = clock.utcOffset = 60;  // UTC is local time plus an hour
        data::ClearAllTracks(false);
        data::ClearAllMapTracks();
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        data::ClearAllMapTracks();
        ObjectStoreTest::TearDown();
    }
    // Takes latitude before longitude, the reverse of AddTrackPoint. It also raises PointCount,
    // which AddTrackPoint leaves alone, to keep the count in step with the list.
    static void Add(int track, double lat, double lon, int segment, double alt, double date)
    {
        ASSERT_NE(data::AddTrackPoint(track, segment, date, alt, lon, lat), nullptr);
        ++TrackTable[track].PointCount;
    }
    // Holds the values of golden.plt, so a change here needs the same change in that fixture. The
    // name has a comma in it, although commas separate the fields of its line.
    void FillGoldenTrack(int track)
    {
        data::TTrackSlot& t = TrackTable[track];
        t.TrackName = "Ridge, walk";
        t.TrackWidth = 3;
        t.TrackColor = 255;
        t.TrackStyle = 10;
        t.FillStyle = 4;
        t.FillColor = 65280;
        t.TrackSaved = false;
        // 12:30 is 0.5208333 of a day, so this date is written as 36351.5208333.
        Add(track, -33.5, 151.25, 1, 1234, 36351.0 + (12 * 3600 + 30 * 60) * Second);
        // The seventh decimal of the latitude is there to be rounded away: the file holds
        // 45.123457. Altitude -777 and date 0 stand for unknown.
        Add(track, 45.1234567, -7.5, 0, -777, 0);
    }
    // Days are the unit, so the 60 minutes are divided by the 1440 minutes of a day.
    double UtcNow() const { return clock.now + 60.0 / 1440.0; }
};

TEST_F(TrackFileTest, WritesTheGoldenFileByteForByte)
{
    FillGoldenTrack(2);
    const std::string path = TempPath("out.plt");
    ASSERT_TRUE(data::WriteTrackFile(2, path));
    EXPECT_EQ(ReadFile(path), Fixture("tracks/golden.plt"));
    // Besides writing the file, a successful write ties the slot to the new path and marks it
    // saved. The failed write further down must do neither.
    EXPECT_EQ(TrackTable[2].TrackFile, path);
    EXPECT_TRUE(TrackTable[2].TrackSaved);
}

TEST_F(TrackFileTest, ReadsTheGoldenFileBack)
{
    const std::string path = TempPath("golden.plt");
    WriteFile(path, Fixture("tracks/golden.plt"));
    ASSERT_TRUE(data::ReadTrackFile(3, path, false));
    const data::TTrackSlot& t = TrackTable[3];
    EXPECT_EQ(t.TrackName, "Ridge, walk");
    EXPECT_EQ(t.TrackWidth, 3);
    EXPECT_EQ(t.TrackColor, 255);
    EXPECT_EQ(t.TrackStyle, 10);
    EXPECT_EQ(t.FillStyle, 4);
    EXPECT_EQ(t.FillColor, 65280);
    EXPECT_EQ(t.PointCount, 2);
    EXPECT_TRUE(t.TrackShown);
    EXPECT_EQ(t.TrackFile, path);
    EXPECT_EQ(data::TrackFileTrailNumber, 0);
    ASSERT_NE(t.Head, nullptr);
    EXPECT_EQ(t.Head->Lat, -33.5);
    EXPECT_EQ(t.Head->NewSegment, 1);
    EXPECT_EQ(t.Head->Altitude, 1234.0f);
    // Only the seven decimals in the file come back, which is why the expected day is that rounded
    // number and not the exact 12:30.
    EXPECT_NEAR(t.Head->Date, 36351.5208333, 1e-9);
    EXPECT_EQ(t.Tail->Lat, 45.123457);
    EXPECT_EQ(t.Tail->Altitude, -777.0f);
    // Date 0 and no compact date: the current time in UTC.
    EXPECT_NEAR(t.Tail->Date, UtcNow(), 1e-9);
    EXPECT_EQ(hooks.status[0], "Track Points Loaded");
    EXPECT_GT(t.TrackLengthCache, 0.0);
}

TEST_F(TrackFileTest, RoundTripKeepsWhatTheFileCarries)
{
    FillGoldenTrack(1);
    // More decimals than the file keeps. Seven decimals of a day are steps of 8.64 ms, so the date
    // returns as 45123.4567891.
    TrackTable[1].Tail->Date = 45123.4567891234;
    TrackTable[1].Tail->Altitude = 10.4f;
    const std::string path = TempPath("round.plt");
    ASSERT_TRUE(data::WriteTrackFile(1, path));
    EXPECT_TRUE(TrackTable[1].TrackSaved);
    ASSERT_TRUE(data::ReadTrackFile(5, path, false));
    const auto* p = TrackTable[5].Tail;
    EXPECT_NEAR(p->Date, 45123.4567891, 1e-12);
    EXPECT_EQ(p->Altitude, 10.0f);  // whole feet
    EXPECT_EQ(p->Lat, 45.123457);   // six decimals
}

TEST_F(TrackFileTest, OlderFileWithCompactDatesShortAttributesAndEmptyLines)
{
    const std::string path = TempPath("compact_dates.plt");
    WriteFile(path, Fixture("tracks/compact_dates.plt"));
    ASSERT_TRUE(data::ReadTrackFile(2, path, false));
    const data::TTrackSlot& t = TrackTable[2];
    // The file gives no track name, so the reader uses the file's own name without its folder.
    EXPECT_EQ(t.TrackName, "compact_dates.plt");
    EXPECT_EQ(t.TrackWidth, 4);
    EXPECT_EQ(t.TrackColor, 16711680);
    EXPECT_EQ(t.FillStyle, 2);
    EXPECT_EQ(t.FillColor, 0x808000);
    ASSERT_EQ(t.PointCount, 4);  // the blank line and the 0,0 line are no points
    const data::TTrackPointRec* p = t.Head;
    double expected = 0;
    // Seconds are rounded to whole ones before the date is built: 12:30:59.6 becomes 12:31:00.
    ASSERT_TRUE(data::EncodeDayNumber(1999, 7, 10, 12, 31, 0, expected));  // 59.6 s carry
    EXPECT_NEAR(p->Date, expected, 1e-9);
    p = p->Next;
    EXPECT_NEAR(p->Date, 36526.0, 1e-9);  // 23:59:59.7 on 31 Dec 99 carries into 2000
    EXPECT_EQ(p->NewSegment, 1);
    p = p->Next;
    EXPECT_NEAR(p->Date, UtcNow(), 1e-9);  // "01" is no date
    p = p->Next;
    EXPECT_EQ(p->Altitude, -777.0f);
    EXPECT_NEAR(p->Date, UtcNow(), 1e-9);
}

TEST_F(TrackFileTest, CompactDateRules)
{
    // The date is day, month and two-digit year, and the time is hours and minutes with optional
    // seconds. Years up to 49 belong to 2000 and later, years from 50 to the 1900s, so 010149 is
    // 2049 and 010150 is 1950.
    struct Case {
        const char *date, *time;
        bool valid;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {"100799", "123059.6", true, 1999, 7, 10, 12, 31, 0},
        {"100799", "123058.5", true, 1999, 7, 10, 12, 30, 58},  // ties to even
        {"010149", "0000", true, 2049, 1, 1, 0, 0, 0},
        {"010150", "0000", true, 1950, 1, 1, 0, 0, 0},
        {"100799", "127500", true, 1999, 7, 10, 13, 0, 0},      // 75 minutes carry an hour
        {"100799", "235960", true, 1999, 7, 11, 0, 0, 0},       // and on into the next day
        {"310699", "120000", false, 0, 0, 0, 0, 0, 0},  // 31 June
        {"1x0799", "120000", false, 0, 0, 0, 0, 0, 0},
        {"0107991", "120000", false, 0, 0, 0, 0, 0, 0},
        {"100799", "12", false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double date = 0;
        EXPECT_EQ(data::CompactTrackDate(c.date, c.time, date), c.valid) << c.date << " " << c.time;
        // For a refused date only the return value is checked, not what the output variable then
        // holds.
        if (!c.valid) continue;
        double expected = 0;
        ASSERT_TRUE(data::EncodeDayNumber(c.y, c.mo, c.d, c.h, c.mi, c.s, expected));
        EXPECT_NEAR(date, expected, 1e-9) << c.date << " " << c.time;
    }
}

TEST_F(TrackFileTest, CancelledOrMissingFileLeavesTheTrackAlone)
{
    Add(2, 1, 2, 0, 0, 0);
    TrackTable[2].TrackName = "kept";
    // An empty path makes the reader ask for a file, and this answer cancels that dialog. The
    // second read names a missing file and fails without asking for one.
    dialogs.CancelFile();
    EXPECT_FALSE(data::ReadTrackFile(2, "", false));
    EXPECT_FALSE(data::ReadTrackFile(2, TempPath("missing.plt"), false));
    EXPECT_EQ(TrackTable[2].PointCount, 1);
    EXPECT_EQ(TrackTable[2].TrackName, "kept");
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().kind, "message");  // the failure was shown

    // Both files read from here on are good ones, so the unloaded map alone accounts for the
    // refusals.
    core::TheMapSession().MapLoaded = false;  // no map: nothing is read, map tracks neither
    const std::string good = TempPath("good.plt");
    WriteFile(good, Fixture("tracks/golden.plt"));
    EXPECT_FALSE(data::ReadTrackFile(2, good, false));
    EXPECT_EQ(dialogs.asked.back().text, "A Map must be Loaded to do this Operation");
    // Emptied so that the message found below must come from the map track reader and not from the
    // call before it.
    dialogs.asked.clear();
    EXPECT_FALSE(data::ReadMapTrackFile(4, good));
    EXPECT_EQ(data::MapTrackTable[4].PointCount, 0);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().text, "A Map must be Loaded to do this Operation");
}

TEST_F(TrackFileTest, WritersLeaveTheProgramFolderCurrentHoweverTheyEnd)
{
    Add(1, 1, 1, 0, 0, 0);
    // A marked point gives the marked-points writer something to write.
    TrackTable[1].Head->Marked = 1;
    const std::filesystem::path program = std::filesystem::canonical(core::GetProgramFolder());
    const std::filesystem::path elsewhere = TempPath("elsewhere");
    std::filesystem::create_directories(elsewhere);
    // If both folders were the same, every check in the loop would pass without a command changing
    // anything.
    ASSERT_NE(std::filesystem::canonical(elsewhere), program);
    enum Answer { None, Accept, Cancel };
    // The answer is queued before the write runs. None is for calls that name their path and so
    // open no file dialog.
    struct Case {
        const char* what;
        Answer answer;
        std::function<bool()> write;
    };
    const std::string chosen = TempPath("chosen.plt");
    const Case cases[] = {
        {"named", None, [&] { return data::WriteTrackFile(1, TempPath("named.plt")); }},
        {"asked", Accept, [] { return data::WriteTrackFile(1, ""); }},
        {"asked, cancelled", Cancel, [] { return data::WriteTrackFile(1, ""); }},
        {"marked", Accept, [] { return data::WriteMarkedTrackPointsFile(); }},
        {"marked, cancelled", Cancel, [] { return data::WriteMarkedTrackPointsFile(); }},
        {"shown, cancelled", Cancel, [] { return data::WriteActiveTrackPointsFile(); }},
        {"failed", None, [&] { return data::WriteTrackFile(1, TempPath("no/such/folder/x.plt")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts outside the program folder, because the case before it ended inside.
        std::filesystem::current_path(elsewhere);
        if (c.answer == Cancel) dialogs.CancelFile();
        if (c.answer == Accept) dialogs.AcceptFile(chosen);
        // The result is ignored on purpose: some cases succeed and others are cancelled or fail,
        // and only the folder left behind matters.
        c.write();
        EXPECT_EQ(std::filesystem::current_path(), program);
    }
}

TEST_F(TrackFileTest, FailedWriteKeepsTheSavedStateAndFileName)
{
    FillGoldenTrack(1);
    // The missing parent folder makes the write fail. FillGoldenTrack left the track unsaved and
    // without a file name, and both must stay so.
    EXPECT_FALSE(data::WriteTrackFile(1, TempPath("no/such/folder/x.plt")));
    EXPECT_FALSE(TrackTable[1].TrackSaved);
    EXPECT_TRUE(TrackTable[1].TrackFile.empty());
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().kind, "message");
}

TEST_F(TrackFileTest, SubsetWritersCountOnlyTheirPoints)
{
    Add(1, 1, 1, 0, 0, 0);
    Add(1, 2, 2, 0, 0, 0);
    Add(1, 3, 3, 0, 0, 0);
    // Only the second of three points is marked, so the file must hold a count of 1 and the point
    // at 2,2.
    TrackTable[1].Head->Next->Marked = 1;
    dialogs.AcceptFile(TempPath("marked.plt"));
    ASSERT_TRUE(data::WriteMarkedTrackPointsFile());
    const std::string text = ReadFile(TempPath("marked.plt"));
    EXPECT_EQ(text.rfind("Trovimapper Track Point File Version 2.0\r\n", 0), 0u);
    // The count line comes directly before the first point. Matching both together shows that the
    // writer counted the marked points and not all three.
    EXPECT_NE(text.find("\r\n1\r\n   2.000000,   2.000000,0,"), std::string::npos);
    EXPECT_EQ(text.find("   1.000000"), std::string::npos);
    // The file holds only part of the track, so it must not become the track's own file.
    EXPECT_TRUE(TrackTable[1].TrackFile.empty());
}

TEST_F(TrackFileTest, AppendStartsANewSegmentAndMarksTheTrackChanged)
{
    for (int i = 1; i <= 10; ++i) Add(1, i, i, 0, 0, 40000);
    TrackTable[1].TrackSaved = true;
    const std::string path = TempPath("more.plt");
    WriteFile(path, Fixture("tracks/golden.plt"));
    // The question about appending comes before the file dialog, and each takes the answer queued
    // for it.
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::AppendTrackFromFile());
    EXPECT_EQ(dialogs.asked.front().text, "This will append a track to the currently loaded track");
    EXPECT_EQ(TrackTable[1].PointCount, 12);
    // Ten points were there before, so the first appended one is ten steps from the head and
    // numbered 11. It starts a segment, which keeps the two tracks from being joined by a line.
    const data::TTrackPointRec* eleventh = TrackTable[1].Head;
    for (int i = 1; i < 11; ++i) eleventh = eleventh->Next;
    EXPECT_EQ(eleventh->NewSegment, 1);
    EXPECT_EQ(eleventh->Number, 11);
    EXPECT_EQ(eleventh->Next->NewSegment, 0);
    // The flag was set to true above. After appending, the track no longer matches its saved file.
    EXPECT_FALSE(TrackTable[1].TrackSaved);

    // Declining the question changes nothing.
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    // No file answer is queued this time, as a No must end the command before it asks for a file.
    EXPECT_FALSE(data::AppendTrackFromFile());
    EXPECT_EQ(TrackTable[1].PointCount, 12);
}

TEST_F(TrackFileTest, AppendReadsCompactDatesOfCeFiles)
{
    const std::string path = TempPath("ce.plt");
    WriteFile(path,
              "Trovimapper Track Point File CE Version 2.0\r\nWGS 84\r\nx\r\nx\r\n7\r\n1\r\n"
              "  10.000000,  20.000000,0,  100,0,100799,123045\r\n"
              "  10.100000,  20.100000,0,  12.5,0,310699,123045\r\n");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::AppendTrackFromFile());
    // In this file the trail number, 7, stands alone on the fifth line, where the newer form has
    // the track attributes.
    EXPECT_EQ(data::TrackFileTrailNumber, 7);
    double expected = 0;
    ASSERT_TRUE(data::EncodeDayNumber(1999, 7, 10, 12, 30, 45, expected));
    EXPECT_NEAR(TrackTable[1].Head->Date, expected, 1e-9);
    EXPECT_EQ(TrackTable[1].Head->Altitude, 100.0f);
    EXPECT_EQ(TrackTable[1].Tail->Altitude, -777.0f);  // decimals read as none
    // An invalid compact date yields the whole UTC day without the time here, whereas
    // ReadTrackFile gives such a point the full current time.
    EXPECT_EQ(TrackTable[1].Tail->Date, std::floor(UtcNow()));  // invalid date: today (UTC)
}

TEST_F(TrackFileTest, MapTrackSkipsBlankAndZeroLines)
{
    const std::string path = TempPath("map.plt");
    WriteFile(path, Fixture("tracks/compact_dates.plt"));
    ASSERT_TRUE(data::ReadMapTrackFile(4, path));
    const data::TMapTrackSlot& t = data::MapTrackTable[4];
    EXPECT_EQ(t.PointCount, 4);
    EXPECT_EQ(t.TrackWidth, 4);
    EXPECT_EQ(t.TrackColor, 16711680);
    for (const data::TTrackPointRec* p = t.Head; p; p = p->Next) EXPECT_FALSE(p->Lat == 0 && p->Lon == 0);
    EXPECT_NEAR(t.Tail->Date, UtcNow(), 1e-9);  // no date field: UTC now, as every track point
    // Slot 51 is refused although the file is good, and a path of blanks only is refused as well.
    EXPECT_FALSE(data::ReadMapTrackFile(51, path));
    EXPECT_FALSE(data::ReadMapTrackFile(5, "  "));
}

TEST_F(TrackFileTest, InfinitiesAndNaNsAreNoPositionsAndHugeAltitudesAreUnknown)
{
    const std::string path = TempPath("odd.plt");
    // The count line says 4, but two lines have no finite position, so two points remain. The
    // altitudes 1e39 and -5e38 lie beyond the float range of about 3.4e38 and are read as unknown
    // instead of infinite.
    WriteFile(path, "h\r\nWGS 84\r\nx\r\nx\r\n0,2,255,Odd\r\n4\r\n"
                    "  -inf,nan,0,0,40000\r\n  -nan,inf,0,0,40000\r\n"
                    "  1.0,  2.0,0,1e39,40000\r\n  3.0,  4.0,0,-5e38,40000\r\n");
    ASSERT_TRUE(data::ReadMapTrackFile(4, path));
    const data::TMapTrackSlot& t = data::MapTrackTable[4];
    ASSERT_EQ(t.PointCount, 2);
    EXPECT_EQ(t.Head->Lat, 1.0);
    EXPECT_EQ(t.Head->Altitude, core::NoAltitude);
    EXPECT_EQ(t.Tail->Altitude, core::NoAltitude);
}

// Track number i has the name Ti and longitude i, so a shifted or overwritten slot shows at once.
// If files 76 to 80 replaced earlier tracks, slot 75 or slot 1 could give it away.
TEST_F(TrackFileTest, LoadTrackFilesFillsAtMost75Slots)
{
    platform::FileDialogAnswer answer;
    answer.accepted = true;
    for (int i = 1; i <= 80; ++i) {
        const std::string path = TempPath("t" + std::to_string(i) + ".plt");
        WriteFile(path, "h\r\nWGS 84\r\nx\r\nx\r\n0,2,255,T" + std::to_string(i) + "\r\n1\r\n  1.0,  " +
                            std::to_string(i) + ".0,0,0,40000\r\n");
        answer.files.push_back(path);
    }
    // One dialog answer carries all 80 files, as when a user selects them together.
    dialogs.fileAnswers.push_back(answer);
    data::LoadTrackFiles();
    EXPECT_EQ(TrackTable[1].TrackName, "T1");
    EXPECT_EQ(TrackTable[75].TrackName, "T75");
    EXPECT_EQ(TrackTable[75].Head->Lon, 75.0);
}

TEST(TrackPointLine, NumbersAsTheSharedFieldWriterWritesThem)
{
    // Ties, negative zeros, large and small values: the line's fields must equal the shared
    // fixed-width writer's.
    const double values[] = {0.0, -0.0, -0.0000004, 0.0000005, 1.5, 2.5, -2.5, 1234.5, -777,
                             47.123456789, -33.8688, 151.2093, 99999.99999995, 1e9, 0.1, 45000.1234567};
    for (double v : values) {
        // Widths are 11 for each coordinate, 7 for the altitude and 13 for the day number. With
        // date 0 four blanks take the place of the date texts.
        const std::string expected = data::FormatRealField(v, 11, 6) + "," + data::FormatRealField(v, 11, 6) +
                                     ",0," + data::FormatRealField(v, 7, 0) + "," +
                                     data::FormatRealField(0.0, 13, 7) + "    ";
        EXPECT_EQ(data::FormatTrackPointLine(v, v, 0, v, 0.0), expected) << v;
    }
    // The day number starts at character 34: two coordinates of 11 with their commas make 24, the
    // segment flag and comma 2, the altitude and comma 8. Its value lies near a tie at the seventh
    // decimal.
    EXPECT_EQ(data::FormatTrackPointLine(1, 1, 0, 0, 36526.00000005).substr(34, 13),
              data::FormatRealField(36526.00000005, 13, 7));
}

TEST(TrackPointLine, DateTextIsFixedEnglish)
{
    // Day 36526 is 1 January 2000 and .75 of a day is 18:00. The month name must not follow the
    // system's language.
    EXPECT_EQ(data::FormatTrackPointLine(1, 2, 0, 3, 36526.75),
              "   1.000000,   2.000000,0,      3,36526.7500000, 01-Jan-00, 18:00:00");
}

// A crash may cut a point line anywhere. A piece reads as the point written once every field
// the reader takes is ended; shorter, it would read as another point (a number cut short,
// "now" for a date that was to follow) or none.
TEST(TrackPointLine, ALineWithoutItsEndIsWholeOnceEveryFieldTheReaderTakesIsThere)
{
    const struct {
        const char* what;
        std::string line;
        std::string wholeAfter;  // the text the line is whole after
    } cases[] = {
        {"date texts after the day number: they only repeat it",
         data::FormatTrackPointLine(45.39, -29.5, 0, 12.5, 45000.1234567, data::TrackAltitudeForm::Tenths),
         "45000.1234567"},
        {"a day number alone, all seven decimals written: the day of a fix, as no cut exponent form reads",
         "  45.390000, -29.500000,0,   -777,45000.1234567", "45000.1234567"},
        {"a day number in exponent form: its mantissa may take more decimals and the exponent",
         "47.6426,-81.635091,1,-777,3.88105774e+04 ", "e+04 "},
        {"a mantissa of two digits and seven decimals: the exponent may follow",
         "47.6426,-81.635091,1,-777,33.12504069e+03 ", "e+03 "},
        {"a mantissa of four digits: without its exponent no day of a fix",
         "47.6426,-81.635091,1,-777,4536.12708333e+01 ", "e+01 "},
        {"a 0 day number: a compact date may follow whatever blanks",
         data::FormatTrackPointLine(45.39, -29.5, 1, -777, 0.0), "never"},
        {"a compact date, its time ended by a blank", "  45.390000, -29.500000,0,   -777,0, 150324, 063000 ",
         "063000 "},
        {"a compact date after blanks after the 0", "47.6426,-81.635091,1,-777,0 , 040651,075631 ", "075631 "},
        {"a compact date, six digits alone may yet take decimals",
         "  45.390000, -29.500000,0,   -777,0, 150324, 063000", "063000."},
        {"a compact date with seconds apart: no blank after HHMM ends it",
         "  45.390000, -29.500000,0,   -777,0, 150324, 0630 05.5 ", "0630 05.5 "},
        {"no time, blank date texts: no compact date whatever follows",
         "  45.390000, -29.500000,0,   -777,    0.0000000,  ,  ", "0.0000000,  ,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first match counts. "never" is not in its line, and neither is "063000." with its
        // dot, so for those two cases no length may pass as whole.
        const std::size_t at = c.line.find(c.wholeAfter);
        // Not found: whole at no length, not even the line's own.
        const std::size_t wholeFrom = at == std::string::npos ? c.line.size() + 1 : at + c.wholeAfter.size();
        // Tries each length from empty to complete. In the second case the fields before the day
        // number take 34 characters and the number 13, so pieces pass from length 47 on; at 46 the
        // last decimal is missing and the piece must be refused.
        for (std::size_t n = 0; n <= c.line.size(); ++n)
            EXPECT_EQ(data::IsWholeTrackPointLine(c.line.substr(0, n)), n >= wholeFrom) << c.line.substr(0, n);
    }
}

// A log's last line that lost its end is kept only where the reader takes from it the point
// it takes from the whole line. Whole lines as the writer writes them (day numbers, or 0 and
// blanks) and as other writers and older files hold them (a day number in exponent form; a
// compact date after a 0 in any form and any blanks, its time in six digits, seconds apart
// after a blank, or seconds with decimals). Each piece the check keeps ends a log that a
// point is appended to, as the track log appends; the log then reads as the whole line's
// point and the new one. A line ended by a lone CR is whole and kept, and so is every
// unended line the writer writes with a date.
TEST_F(TrackFileTest, EveryPieceOfALineThatTheCheckKeepsReadsAsTheWholeLine)
{
    // A fixed seed makes a failure repeatable with the same standard library. The distributions
    // may give other numbers in another library.
    std::mt19937 random(20261217);
    const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const auto real = [&random](double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); };
    // The first 34 characters reach up to the comma after the altitude, so the day number or
    // compact date can be added directly.
    const auto fields1To4 = [&] {
        return data::FormatTrackPointLine(real(-90, 90), real(-180, 180), pick(0, 1), -777, 0.0).substr(0, 34);
    };
    struct Line {
        std::string text;
        bool keptUnended = false;  // the whole line is kept without its line end
    };
    std::vector<Line> lines;
    // About a third of the lines have no date. Only the dated ones are marked as kept without a
    // line end, because after a 0 a compact date might still follow.
    for (int i = 0; i < 40; ++i) {
        const double date = pick(0, 2) == 0 ? 0.0 : real(30000, 60000);
        const double altitude = pick(0, 3) == 0 ? -777 : real(-500, 30000);
        lines.push_back({data::FormatTrackPointLine(real(-90, 90), real(-180, 180), pick(0, 1), altitude, date,
                                                    pick(0, 1) ? data::TrackAltitudeForm::Tenths
                                                               : data::TrackAltitudeForm::WholeFeet),
                         date != 0.0});
    }
    const char* const afterDay[] = {"", "  ", ", 01-Jan-06, 12:00:00"};
    // Normalised exponent form with 4 to 10 decimals, such as 3.8811e+04 for day 38811. These
    // lines are not marked as kept unended, so the test demands nothing if the check drops them.
    for (int i = 0; i < 20; ++i) {
        char day[32];
        std::snprintf(day, sizeof day, "%.*e", pick(4, 10), real(30000, 60000));
        lines.push_back({fields1To4() + day + afterDay[pick(0, 2)]});
    }
    // Exponent forms not normalised: two to five digits before the point and seven or more
    // decimals, as a day number in fixed form has them ("33.12504069e+03").
    for (int i = 0; i < 40; ++i) {
        // The exponent makes up for the shortened mantissa, since the days used have five digits.
        // With two digits in front it is 3, and 33125.04069 is written as 33.12504069e+03.
        const int before = pick(2, 5), exponent = 5 - before;
        char day[48];
        std::snprintf(day, sizeof day, "%.*fe%+03d", pick(7, 10), real(30000, 60000) / std::pow(10.0, exponent),
                      exponent);
        // Confirms that the text has the intended number of digits before the point, or the lines
        // would not test the form they are meant to.
        ASSERT_EQ(std::string(day).find('.'), std::size_t(before)) << day;
        lines.push_back({fields1To4() + day + afterDay[pick(0, 2)]});
    }
    // Days stop at 28 so that every month and year gives a valid date.
    for (int i = 0; i < 80; ++i) {
        char date[8], hhmm[8], seconds[16];
        std::snprintf(date, sizeof date, "%02d%02d%02d", pick(1, 28), pick(1, 12), pick(0, 99));
        std::snprintf(hhmm, sizeof hhmm, "%02d%02d", pick(0, 23), pick(0, 59));
        const int s = pick(0, 59), tenth = pick(0, 9);
        // Seconds come in four forms: two digits, two digits with a tenth, and both kinds set
        // apart by a blank, there with or without a leading zero.
        switch (pick(0, 3)) {
            case 0: std::snprintf(seconds, sizeof seconds, "%02d", s); break;
            case 1: std::snprintf(seconds, sizeof seconds, "%02d.%d", s, tenth); break;
            case 2: std::snprintf(seconds, sizeof seconds, " %d", s); break;
            default: std::snprintf(seconds, sizeof seconds, " %02d.%d", s, tenth); break;
        }
        const char* const zero[] = {"0", "0.0000000", "    0.0000000", "0.000000e+00"};
        const char* gap = pick(0, 1) ? " " : "";
        // Up to three blanks may stand between the 0 and its comma. About half the lines end in
        // blanks, which close the time field and so decide whether the unended line can be kept.
        lines.push_back({fields1To4() + zero[pick(0, 3)] + std::string(std::size_t(pick(0, 3)), ' ') + "," + gap + date +
                         "," + gap + hhmm + seconds + (pick(0, 1) ? "  " : "")});
    }

    // The same point as the program keeps it: its times are written with seven decimals of
    // a day, so decimals beyond those (a mantissa cut before its exponent "e+00") are none.
    struct Point {
        double lat, lon, altitude, date;
        int segment;
        bool operator==(const Point& other) const
        {
            // Everything but the date must agree exactly, as a number cut short would give another
            // value. The date may differ by less than 1e-7 day, about 9 ms.
            return lat == other.lat && lon == other.lon && altitude == other.altitude && segment == other.segment &&
                   std::abs(date - other.date) < 1e-7;
        }
    };
    const std::string path = TempPath("piece.plt");
    // The head is six lines long, and that number is handed to AppendToLog along with it.
    const std::string head = std::string(data::TrackFileHeader20) +
                             "\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,Log,1\r\n1\r\n";
    // Copies the points out of slot 2, because the next read replaces that track's list.
    const auto read = [&] {
        EXPECT_TRUE(data::ReadTrackFile(2, path, false));
        std::vector<Point> points;
        for (const data::TTrackPointRec* p = TrackTable[2].Head; p; p = p->Next)
            points.push_back({p->Lat, p->Lon, p->Altitude, p->Date, p->NewSegment});
        return points;
    };
    const std::string next = data::FormatTrackPointLine(1.5, 2.5, 0, 100, 40000.5);
    // The points of a log that ends in `last` once `next` is appended.
    const auto appended = [&](const std::string& last) {
        // The file ends in `last` without adding a line end, as after a crash. AppendToLog then
        // uses the check to decide whether that piece stays before the new line goes in.
        WriteFile(path, head + last);
        EXPECT_TRUE(core::AppendToLog(path, next + "\r\n", data::IsWholeTrackPointLine, head, 6));
        return read();
    };
    // The new point is read once on its own, so later comparisons use what the reader makes of it
    // and not the numbers passed to the formatter.
    WriteFile(path, head + next + "\r\n");
    const std::vector<Point> nextAlone = read();
    ASSERT_EQ(nextAlone.size(), 1u);
    for (const Line& line : lines) {
        WriteFile(path, head + line.text + "\r\n");
        // The full line with its proper end sets the standard: one point, followed by the appended
        // one.
        std::vector<Point> whole = read();
        ASSERT_EQ(whole.size(), 1u) << line.text;
        whole.push_back(nextAlone.front());
        // Demands the keeping only of lines marked for it; for the others either answer is
        // allowed.
        EXPECT_TRUE(!line.keptUnended || data::IsWholeTrackPointLine(line.text)) << "dropped the whole [" << line.text << "]";
        for (std::size_t n = 0; n <= line.text.size(); ++n) {
            const std::string piece = line.text.substr(0, n);
            // Pieces the check refuses are passed over. What matters is that a kept piece never
            // turns into a different point or spoils the line added after it.
            if (data::IsWholeTrackPointLine(piece)) {
                EXPECT_EQ(appended(piece), whole) << "kept [" << piece << "] of [" << line.text << "]";
            }
        }
        // The CR alone ends the line, so it must be kept even where the check would refuse the
        // same text without it, such as a 0 day number followed by blanks.
        EXPECT_EQ(appended(line.text + "\r"), whole) << "[" << line.text << "] ended by a lone CR";
    }
}

}  // namespace
