// The waypoint file: byte-exact layout, the reader's numbering and default rules, datum
// handling, the append modes and what failures leave behind.
#include "data/waypoint_file.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "data/data_file_fields.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "platform/cp1252.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/object_store_fixture.h"

#include <filesystem>

namespace {

using data::WaypointTable;
using testsupport::ObjectStoreTest;

// Drives the waypoint writer, reader and two append functions through the global WaypointTable and
// map session, then compares the bytes on disk, the table, the status texts and the dialog texts.
// Each of these tests puts slots and session values in place, queues the dialog answers the call
// will consume, and makes the call. The order matters, because a load with WaypointsSaved false
// asks a question first and so uses up an answer. The tests at the end call the field formatters
// and the line parser directly, without table or session.
class WaypointFileTest : public ObjectStoreTest {
protected:
    // Slot 7 has nearly every field set, while slot 12 leaves date, altitude and others untouched,
    // so the golden file covers both given values and defaults. The commas in "Camp, North" and
    // "a,b.wav" must survive a comma-separated format.
    void FillGoldenTable()
    {
        data::WayPoints& a = WaypointTable[7];
        a.Name = "Camp, North";
        a.Lat = -33.5;
        a.Lon = 151.25;
        a.Date = 38000.5;
        a.Symbol = 12;
        a.State = 1;
        a.DisplayFormat = 3;
        a.ForeColor = 0;
        a.BackColor = 65535;
        a.Description = "Tent site";
        a.PointerDirection = 2;
        a.GarminDisplayFormat = 1;
        a.ProximityDistance = 150;
        // The file keeps no decimals of the altitude, so ReadsTheGoldenFileBack expects 1235 and
        // not 1234.6.
        a.Altitude = 1234.6f;
        a.FontSize = 8;
        a.FontStyle = 1;
        a.ProximitySymbolPosition = 4;
        a.AttachmentFile = "pic.jpg";
        data::WayPoints& b = WaypointTable[12];
        b.Name = "Well";
        // More decimals than the file's six: the value comes back as 45.123457.
        b.Lat = 45.123456789;
        b.Lon = -7.5;
        b.ForeColor = 255;
        b.BackColor = 16777215;
        b.ProximityTime = 2.5f;
        b.ProximityMode = 0;
        b.AttachmentFile = "a,b.wav";
        b.ProximitySymbolFile = "sym.bmp";
    }
};

TEST_F(WaypointFileTest, WritesTheGoldenFileByteForByte)
{
    FillGoldenTable();
    WaypointTable[300].Lat = 1.0;  // beyond the capacity of 250: not written
    core::TheMapSession().WaypointFileName = TempPath("out.wpt");
    core::TheMapSession().WaypointsSaved = false;
    // With true, false the save goes to the session's WaypointFileName and no file answer is
    // needed. The selected-only test passes false, true and gets its name from the file dialog.
    data::WriteWaypointFile(true, false);
    EXPECT_EQ(ReadFile(TempPath("out.wpt")), Fixture("waypoints_golden.wpt"));
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(hooks.status[0], "Waypoints Saved");
    // The count takes in slots 7 and 12 but not slot 300, which lies past the capacity.
    EXPECT_EQ(hooks.status[2], "Waypoints Used : 2 of 250");
}

TEST_F(WaypointFileTest, ReadsTheGoldenFileBack)
{
    WriteFile(TempPath("in.wpt"), Fixture("waypoints_golden.wpt"));
    data::ReadWaypointFile(TempPath("in.wpt"));
    const data::WayPoints& a = WaypointTable[7];
    EXPECT_EQ(a.Name, "Camp, North");
    EXPECT_DOUBLE_EQ(a.Lat, -33.5);
    EXPECT_DOUBLE_EQ(a.Lon, 151.25);
    EXPECT_DOUBLE_EQ(a.Date, 38000.5);
    EXPECT_EQ(a.Symbol, 12);
    EXPECT_EQ(a.State, 1);
    EXPECT_EQ(a.BackColor, 65535);
    EXPECT_EQ(a.Description, "Tent site");
    EXPECT_EQ(a.PointerDirection, 2);
    EXPECT_EQ(a.GarminDisplayFormat, 1);
    EXPECT_EQ(a.ProximityDistance, 150);
    EXPECT_FLOAT_EQ(a.Altitude, 1235.0f);
    EXPECT_EQ(a.FontStyle, 1);
    EXPECT_EQ(a.ProximitySymbolPosition, 4);
    // FillGoldenTable never sets this field on slot 7, so 10 is the default making the trip
    // through the file.
    EXPECT_FLOAT_EQ(a.ProximityTime, 10.0f);
    EXPECT_EQ(a.AttachmentFile, "pic.jpg");
    const data::WayPoints& b = WaypointTable[12];
    EXPECT_DOUBLE_EQ(b.Lat, 45.123457);
    EXPECT_EQ(b.BackColor, 16777215);
    // Slot 12 was given no altitude; -777 is the value that marks it as unset.
    EXPECT_FLOAT_EQ(b.Altitude, -777.0f);
    EXPECT_FLOAT_EQ(b.ProximityTime, 2.5f);
    EXPECT_EQ(b.ProximityMode, 0);
    EXPECT_EQ(b.AttachmentFile, "a,b.wav");
    EXPECT_EQ(b.ProximityFile, "");
    EXPECT_EQ(b.ProximitySymbolFile, "sym.bmp");
    EXPECT_EQ(core::TheMapSession().WaypointFileName, TempPath("in.wpt"));
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    // The reader has one control created for each waypoint it loads, here in the order of the
    // slots.
    EXPECT_EQ(hooks.waypointControlsCreated, (std::vector<int>{7, 12}));
    EXPECT_EQ(hooks.status[0], "Waypoints Loaded");
}

TEST_F(WaypointFileTest, ReaderNumberingDefaultsAndReservedDatum)
{
    core::TheMapSession().SourceDatumIndex = 38;  // "RESERVED" on line 2: positions are taken unconverted
    // The size and display format set here are what the short line in slot 5 must pick up, since
    // that line ends before those fields.
    core::TheSettings().DefaultWaypointFontSize = 9;
    core::TheSettings().WaypointDisplayFormat = 4;
    WriteFile(TempPath("in.wpt"), Fixture("waypoints_read.wpt"));
    data::ReadWaypointFile(TempPath("in.wpt"));
    EXPECT_EQ(WaypointTable[1].Name, "First");  // "-1" takes the first free slot
    EXPECT_DOUBLE_EQ(WaypointTable[1].Lat, 10.0);
    EXPECT_EQ(WaypointTable[2].Name, "Second");
    EXPECT_EQ(WaypointTable[3].Name, "Three again");  // the later line wins
    EXPECT_DOUBLE_EQ(WaypointTable[3].Lon, 4.0);
    const data::WayPoints& s = WaypointTable[5];  // five fields: the rest at defaults
    EXPECT_EQ(s.Name, "Short");
    // The date is the fifth field, the last one this line supplies; what follows comes from
    // defaults.
    EXPECT_DOUBLE_EQ(s.Date, 40000.0);
    EXPECT_FLOAT_EQ(s.Altitude, -777.0f);
    EXPECT_FLOAT_EQ(s.ProximityTime, 10.0f);
    EXPECT_EQ(s.ProximityMode, 2);
    EXPECT_EQ(s.FontSize, 9);
    EXPECT_EQ(s.DisplayFormat, 4);
    // The four are slots 1, 2, 3 and 5. Slot 3 was given twice but counts once.
    EXPECT_EQ(data::CountWaypoints(), 4);  // 1001, 0, blank and foreign lines skipped
}

TEST_F(WaypointFileTest, PositionsAreConvertedBetweenFileAndWorkingDatum)
{
    core::TheMapSession().SourceDatumIndex = 38;
    // The table holds positions in datum 38 and the file is to carry datum 118, whose name appears
    // below as WGS 84.
    core::TheMapSession().DataFileDatumIndex = 118;
    WaypointTable[1].Name = "P";
    WaypointTable[1].Lat = -41.0;
    WaypointTable[1].Lon = 174.0;
    core::TheMapSession().WaypointFileName = TempPath("d.wpt");
    data::WriteWaypointFile(true, false);
    double lat = -41.0, lon = 174.0;
    geodesy::ConvertDatum(38, 118, lat, lon);
    // Guards the test itself: if both datums gave the same latitude, the checks below would pass
    // without any conversion.
    ASSERT_NE(lat, -41.0);
    const std::string text = ReadFile(TempPath("d.wpt"));
    EXPECT_NE(text.find("WGS 84\r\n"), std::string::npos);
    EXPECT_NE(text.find(data::FormatRealField(lat, 11, 6) + "," + data::FormatRealField(lon, 11, 6)), std::string::npos);
    EXPECT_DOUBLE_EQ(WaypointTable[1].Lat, -41.0);  // the table keeps its values

    // An unknown datum name reads as WGS 84, converted into the working datum.
    WriteFile(TempPath("u.wpt"), "x\r\nNo Such Datum\r\nReserved 2\r\ngarmin\r\n   1,Q," +
                                     data::FormatRealField(lat, 11, 6) + "," + data::FormatRealField(lon, 11, 6) + "\r\n");
    // The file now holds the converted position, so loading has to convert back from WGS 84 to
    // datum 38 and arrive at -41, 174 again.
    data::ReadWaypointFile(TempPath("u.wpt"));
    // The text has six decimals and the position went through two conversions, so only closeness
    // can be expected.
    EXPECT_NEAR(WaypointTable[1].Lat, -41.0, 1e-5);
    EXPECT_NEAR(WaypointTable[1].Lon, 174.0, 1e-5);
}

TEST_F(WaypointFileTest, SelectedOnlyWritesMarkedWaypointsAndKeepsSavedFlag)
{
    FillGoldenTable();
    WaypointTable[12].Selected = 1;
    core::TheMapSession().WaypointsSaved = false;
    dialogs.AcceptFile(TempPath("sel.wpt"));
    data::WriteWaypointFile(false, true);
    const std::string text = ReadFile(TempPath("sel.wpt"));
    EXPECT_EQ(text.find("Camp"), std::string::npos);
    // The waypoint keeps its own slot number in the file, right-aligned to four columns.
    EXPECT_NE(text.find("  12,Well,"), std::string::npos);
    // Slot 7 did not go into this file, so the table still counts as unsaved, although the session
    // takes over the new file name.
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(core::TheMapSession().WaypointFileName, TempPath("sel.wpt"));
}

TEST_F(WaypointFileTest, AppendToFileAddsMinusOneLinesThatLoadIntoFreeSlots)
{
    const std::string existing = "Trovimapper Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n   1,Old,1.000000,1.000000";
    WriteFile(TempPath("a.wpt"), existing);  // last line without its line end
    WaypointTable[4].Name = "New";
    WaypointTable[4].Lat = 2.0;
    WaypointTable[4].Lon = 3.0;
    core::TheMapSession().WaypointsSaved = false;
    dialogs.AcceptFile(TempPath("a.wpt"));
    data::AppendWaypointsToFile();
    const std::string text = ReadFile(TempPath("a.wpt"));
    // The two extra characters are the line end that the append must supply first; without it the
    // new waypoint would run on from the last field of "Old".
    ASSERT_EQ(text.substr(0, existing.size() + 2), existing + "\r\n");
    const std::string added = text.substr(existing.size() + 2);
    // The blank after the name is padding: the latitude 2.000000 is right-aligned in eleven
    // columns.
    EXPECT_EQ(added.substr(0, 10), "  -1,New, ");
    // This is the default proximity time of 10 in scientific form, with a blank where a minus sign
    // would stand.
    EXPECT_NE(added.find(", 1.00000000000000E+0001,"), std::string::npos);
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);  // untouched
    EXPECT_EQ(dialogs.asked.at(0).text, "Append to Waypoint File");

    // With the flag still false the load would first ask about unsaved changes, and no answer is
    // queued for that.
    core::TheMapSession().WaypointsSaved = true;
    data::ReadWaypointFile(TempPath("a.wpt"));
    EXPECT_EQ(WaypointTable[1].Name, "Old");
    // "Old" takes slot 1 by its number, and the -1 line then gets the first free slot, so "New"
    // moves from 4 to 2.
    EXPECT_EQ(WaypointTable[2].Name, "New");
    EXPECT_FLOAT_EQ(WaypointTable[2].ProximityTime, 10.0f);
}

TEST_F(WaypointFileTest, AppendFromFileFillsFreeSlotsAndVisibleOnlySkipsOffMapOnes)
{
    // A latitude alone makes slot 1 count as used, which is why the first appended waypoint lands
    // in slot 2.
    WaypointTable[1].Lat = 5.0;
    WriteFile(TempPath("f.wpt"), "v\r\nWGS 84\r\nr\r\ns\r\n 900,In,-1.000000,1.000000\r\n 901,Out,-1.000000,90.000000\r\n"
                                 "junk\r\n 902,In2,-2.000000,2.000000\r\n");
    ASSERT_TRUE(testsupport::LoadDegreeGridMap(20, 0, 0, 50, 50));
    core::TheMapSession().ZoomPercent = 50;  // 10 pixels to the degree: lon 90 -> x 900 > 500, off the shown image
    dialogs.AcceptFile(TempPath("f.wpt"));
    // The numbers 900 and 902 are ignored in favour of free slots. At 10 pixels to the degree "In"
    // lies at x 10 and "In2" at x 20, both on the image, and the junk line between them does not
    // end the reading.
    data::AppendWaypointsFromFile(true);
    EXPECT_EQ(WaypointTable[2].Name, "In");
    EXPECT_EQ(WaypointTable[2].Symbol, 0);
    EXPECT_EQ(WaypointTable[3].Name, "In2");
    EXPECT_EQ(data::CountWaypoints(), 3);
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(hooks.status[0], "Waypoints Appended");
}

TEST_F(WaypointFileTest, FullTableStopsTheLoadWithTheMessage)
{
    core::TheSettings().WaypointCapacity = 2;
    // A and B fill the two slots, so C finds none and ends the load.
    WriteFile(TempPath("f.wpt"), "v\r\nWGS 84\r\nr\r\ns\r\n  -1,A,1,1\r\n  -1,B,2,2\r\n  -1,C,3,3\r\n   9,D,4,4\r\n");
    data::ReadWaypointFile(TempPath("f.wpt"));
    EXPECT_EQ(WaypointTable[1].Name, "A");
    EXPECT_EQ(WaypointTable[2].Name, "B");
    EXPECT_EQ(WaypointTable[9].Name, "");  // reading stopped at the line without a slot
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"There are no more free Waypoints to Allocate"}));
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"Beep"}));
    // A load that was cut short still ends with the table marked as saved.
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
}

TEST_F(WaypointFileTest, CancelledOrFailedReadLeavesTheTableAlone)
{
    WaypointTable[3].Name = "Keep";
    WaypointTable[3].Lat = 1.0;
    core::TheMapSession().WaypointFileName = "old.wpt";
    core::TheMapSession().WaypointsSaved = false;

    // Three attempts follow, each asking about the unsaved changes because the flag stays false.
    // Yes and a cancelled file dialog, Yes and a file that cannot be opened, then No.
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    dialogs.CancelFile();
    data::ReadWaypointFile("");
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    data::ReadWaypointFile(TempPath("missing.wpt"));
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    data::ReadWaypointFile(TempPath("missing.wpt"));

    EXPECT_EQ(WaypointTable[3].Name, "Keep");
    EXPECT_EQ(core::TheMapSession().WaypointFileName, "old.wpt");
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    // The loading flag must be down again after every one of these early exits.
    EXPECT_FALSE(data::WaypointsLoading);
    const auto texts = dialogs.Texts();
    // Question and file dialog, question and open error, and for the last attempt the question
    // alone, as No ends it before the file is tried.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "The Waypoints Loaded have changes which have not been Saved\r\nContinue to Load New Waypoint File");
    EXPECT_EQ(texts[1], "Load Waypoint File");
    EXPECT_EQ(texts[3], "Cannot open file " + platform::PathInMessage(TempPath("missing.wpt")));
}

TEST_F(WaypointFileTest, FailedSaveReportsAndLeavesNothingBehind)
{
    // The rename over a non-empty folder fails after the temporary file was written.
    std::filesystem::create_directories(folder / "taken.wpt" / "inner");
    WaypointTable[1].Lat = 1.0;
    core::TheMapSession().WaypointFileName = TempPath("taken.wpt");
    core::TheMapSession().WaypointsSaved = false;
    data::WriteWaypointFile(true, false);
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_NE(dialogs.Texts()[0].find(platform::PathInMessage(TempPath("taken.wpt"))), std::string::npos);
    // The one entry is the folder taken.wpt itself; a temporary file left over from the failed
    // save would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(WaypointFileTest, NoMapLoadedDoesNothing)
{
    core::TheMapSession().MapLoaded = false;
    WaypointTable[1].Lat = 1.0;
    core::TheMapSession().WaypointFileName = TempPath("x.wpt");
    data::WriteWaypointFile(true, false);
    // The file does not exist either, yet the message is about the map, so that check comes before
    // any attempt to open.
    data::ReadWaypointFile(TempPath("x.wpt"));
    EXPECT_FALSE(std::filesystem::exists(TempPath("x.wpt")));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>(2, "A Map must be Loaded to do this Operation")));
}

TEST(DataFileFieldsTest, NumbersInTheirFieldWidths)
{
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    // Halves round away from zero: 0.5 gives 1, -2.5 gives -3 and 0.125 gives 0.13. A value that
    // rounds to zero loses its minus sign, and a number too wide for its field is written in full,
    // not cut.
    const Case cases[] = {
        {-33.5, 11, 6, " -33.500000"}, {1234.6, 7, 0, "   1235"}, {-777, 7, 0, "   -777"},
        {0.5, 3, 0, "  1"},            {-2.5, 3, 0, " -3"},       {0.125, 4, 2, "0.13"},
        {33605, 13, 7, "33605.0000000"}, {-0.0000001, 11, 6, "   0.000000"}, {123456789.5, 3, 0, "123456790"},
    };
    for (const Case& c : cases) EXPECT_EQ(data::FormatRealField(c.value, c.width, c.decimals), c.text) << c.value;
    EXPECT_EQ(data::FormatIntField(7, 4), "   7");
    EXPECT_EQ(data::FormatIntField(-1, 4), "  -1");
    EXPECT_EQ(data::FormatIntField(16777215, 2), "16777215");
    // The first column holds the minus sign or a blank, followed by fifteen significant digits and
    // a four-digit exponent.
    EXPECT_EQ(data::FormatScientificField(10.0), " 1.00000000000000E+0001");
    EXPECT_EQ(data::FormatScientificField(-0.25), "-2.50000000000000E-0001");
    EXPECT_EQ(data::FormatScientificField(0.0), " 0.00000000000000E+0000");
}

}  // namespace

TEST(WaypointFields, SinglePrecisionFieldsBeyondTheFloatRangeTakeTheirDefaults)
{
    // Altitude is field 15, proximity time field 20.
    data::WayPoints w;
    // A float ends near 3.4e38, so 1e39 and -1e40 cannot be stored and the fields fall back to no
    // altitude and 10.
    data::ParseWaypointFields("1,A,1,2,0,0,0,3,0,0,,0,0,0,1e39,6,0,17,0,-1e40,2", {}, w);
    EXPECT_EQ(w.Altitude, core::NoAltitude);
    EXPECT_EQ(w.ProximityTime, 10.0f);
    // The same two positions with ordinary values show that the fallback depends on the range and
    // not on the field.
    data::ParseWaypointFields("1,A,1,2,0,0,0,3,0,0,,0,0,0,250,6,0,17,0,30,2", {}, w);
    EXPECT_EQ(w.Altitude, 250.0f);
    EXPECT_EQ(w.ProximityTime, 30.0f);
}
