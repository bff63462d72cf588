// The point file: byte-exact writing, reading back, defaults of short lines, track and
// waypoint files as point sets, point sets and waypoints saved in each other's file, and
// cancelled reads and saves.
#include "data/point_file.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/waypoint_file.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"

#include <filesystem>
#include "tests/support/object_store_fixture.h"

namespace {

using data::PointSetTable;
using testsupport::ObjectStoreTest;

// Both point set tables are global, so they are emptied before and after each test. The source and
// data file datums are both WGS 84, so coordinates are not converted unless a test changes one of
// them.
class PointFileTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().DataFileDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearAllPointSets(false);
        data::ClearAllMapPointSets();
    }
    void TearDown() override
    {
        data::ClearAllPointSets(false);
        data::ClearAllMapPointSets();
        ObjectStoreTest::TearDown();
    }
};

TEST_F(PointFileTest, GoldenFileWrittenAndReadBack)
{
    data::TPointSet& s = PointSetTable[2];
    // The name holds a comma, as does the first point's name, so the test covers the character
    // that separates fields.
    s.SetName = "POI, north";
    s.SymbolSize = 4;
    s.FontSize = 9;
    s.LabelMode = 3;
    s.MarkerShape = 2;
    // The arguments do not run in field order: name, Aux1, rotation, value, Aux3, Aux2, longitude,
    // latitude.
    data::AddPoint(2, "Opera, House", "c1", 45, 12.5, "c3", "c2", 151.2093, -33.8688);
    data::AddPoint(2, "b", "", 0, -777, "", "", -0.25, 1.5);
    // AddPoint links the point into the list but does not count it; PointCount is up to the
    // caller.
    s.PointCount = 2;
    const std::string path = TempPath("out.pnt");
    ASSERT_TRUE(data::WritePointFile(2, path));
    EXPECT_EQ(ReadFile(path), Fixture("tracks/golden.pnt"));
    // Writing also records the path as the set's file.
    EXPECT_EQ(s.SetFile, path);

    // The file is read into another set, so values still standing in set 2 cannot make the checks
    // pass.
    ASSERT_TRUE(data::ReadPointFile(4, path, false));
    const data::TPointSet& r = PointSetTable[4];
    EXPECT_EQ(r.SetName, "POI, north");
    EXPECT_EQ(r.FontSize, 9);
    EXPECT_EQ(r.LabelMode, 3);
    EXPECT_EQ(r.MarkerShape, 2);
    EXPECT_EQ(r.SymbolSize, 4);
    ASSERT_EQ(r.PointCount, 2);
    const data::PointRecord* p = r.Head;
    EXPECT_EQ(p->Name, "Opera, House");
    EXPECT_EQ(p->Aux1, "c1");
    EXPECT_EQ(p->Aux2, "c2");
    EXPECT_EQ(p->Aux3, "c3");
    EXPECT_EQ(p->Rotation, 45);
    EXPECT_EQ(p->Value, 12.5f);
    // Exact equality holds because -33.8688 is written with enough decimals to parse back to the
    // same double.
    EXPECT_EQ(p->Lat, -33.8688);
    // -777 marks a point without a value and survives the round trip as it is.
    EXPECT_EQ(r.Tail->Value, -777.0f);
    EXPECT_TRUE(r.SetShown);
}

TEST_F(PointFileTest, ShortLinesZeroLinesAndBlankName)
{
    const std::string path = TempPath("short.pnt");
    // Four heading lines come first, then "1,2", a settings line with just the two colours. Of the
    // point lines one has no name, one is at 0,0, one is blank and one has coordinates only; the
    // 0,0 and the blank line give no point, which leaves two.
    WriteFile(path, "Trovimapper Point File Version 1.0\r\nRESERVED\r\nx\r\nx\r\n1,2\r\n"
                    "  10.0,  20.0,   7\r\n   0.0,   0.0,   1,zero\r\n\r\n  11.0,  21.0\r\n");
    ASSERT_TRUE(data::ReadPointFile(1, path, false));
    const data::TPointSet& s = PointSetTable[1];
    // The settings line has no set name, so the file's name is used.
    EXPECT_EQ(s.SetName, "short.pnt");
    EXPECT_EQ(s.FontColor, 1);
    EXPECT_EQ(s.FillColor, 2);
    // Settings absent from the line get defaults, here symbol size 3 and font size 7.
    EXPECT_EQ(s.SymbolSize, 3);
    EXPECT_EQ(s.FontSize, 7);
    ASSERT_EQ(s.PointCount, 2);
    EXPECT_EQ(s.Head->Rotation, 7);
    EXPECT_EQ(s.Head->Name, "");
    EXPECT_EQ(s.Head->Value, -777.0f);
    // A set just read matches its file, so it counts as saved.
    EXPECT_TRUE(core::TheMapSession().PointsSaved);
}

TEST_F(PointFileTest, CancelledOrMissingReadLeavesTheSetAlone)
{
    data::AddPoint(3, "kept", "", 0, 0, "", "", 1, 1);
    PointSetTable[3].PointCount = 1;
    dialogs.CancelFile();
    // An empty path means asking for a file, and that dialog is cancelled here. The next call
    // fails on a path that does not exist. In both cases the old points must outlive the attempt.
    EXPECT_FALSE(data::ReadPointFile(3, "", false));
    EXPECT_FALSE(data::ReadPointFile(3, TempPath("missing.pnt"), false));
    EXPECT_EQ(PointSetTable[3].PointCount, 1);
    EXPECT_EQ(PointSetTable[3].Head->Name, "kept");
}

TEST_F(PointFileTest, TrackFileAsPointsNumbersItsPoints)
{
    const std::string path = TempPath("compact_dates.plt");
    WriteFile(path, Fixture("tracks/compact_dates.plt"));
    // This reader takes no path; it gets the file through the dialog.
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::ReadTrackFileAsPoints(2));
    const data::TPointSet& s = PointSetTable[2];
    EXPECT_EQ(s.SetName, "compact_dates.plt");
    ASSERT_EQ(s.PointCount, 4);  // the 0,0 line takes no number
    std::string names;
    // Track points have no names, so each gets its running number.
    for (auto* p = s.Head; p; p = p->Next) names += p->Name + ";";
    EXPECT_EQ(names, "1;2;3;4;");
    // The second track point carries the value 200, while the last one has none and shows the -777
    // mark.
    EXPECT_EQ(s.Head->Next->Value, 200.0f);
    EXPECT_EQ(s.Tail->Value, -777.0f);
}

TEST_F(PointFileTest, MapPointSetTakesCodeAndName)
{
    const std::string path = TempPath("map.pnt");
    WriteFile(path, Fixture("tracks/golden.pnt"));
    ASSERT_TRUE(data::ReadMapPointFile(7, path));
    const data::TMapPointSet& s = data::MapPointSetTable[7];
    EXPECT_EQ(s.PointCount, 2);
    EXPECT_EQ(s.FontSize, 9);
    EXPECT_EQ(s.Head->Name, "Opera, House");
    EXPECT_EQ(s.Head->Rotation, 45);
    // The same file gives an ordinary set Aux1 "c1" and value 12.5, but a map set takes only
    // position, rotation and name from a point, so these keep their empty values.
    EXPECT_EQ(s.Head->Aux1, "");
    EXPECT_EQ(s.Head->Value, -777.0f);
    // Set number 51 is beyond the map table and is refused, although the file is good.
    EXPECT_FALSE(data::ReadMapPointFile(51, path));

    core::TheMapSession().MapLoaded = false;  // no map: its message, nothing read
    EXPECT_FALSE(data::ReadMapPointFile(8, path));
    EXPECT_EQ(data::MapPointSetTable[8].PointCount, 0);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().text, "A Map must be Loaded to do this Operation");
}

}  // namespace

// ---- conversions between point sets and waypoint files

namespace {

// Built by hand from the waypoint file's field table (24 fields, widths, char 209 for commas).
const std::string WaypointText =
    "Trovimapper Waypoint File Version 1.1\r\n"
    "RESERVED\r\n"
    "Reserved 2\r\n"
    "garmin\r\n"
    "   3,Quay\xD1 One,  -33.500000, 151.250000,  36000.5000000, 18, 0, 3,         0,     65535,"
    "Ferry\xD1 stop, 0, 0,    0,   1235, 6, 0,17,0,10.0,2,,,\r\n"
    "   4,zero,   0.000000,   0.000000\r\n"
    "\r\n"
    "  -1,Short,  10.000000,  20.000000,  33605.0000000\r\n";

// A waypoint's description becomes Aux1 and its altitude, the fifteenth field, becomes the value;
// its symbol, colours and date are not carried over.
TEST_F(PointFileTest, WaypointFileAsPointsTakesNamesDescriptionsAndAltitudes)
{
    const std::string path = TempPath("harbour.wpt");
    WriteFile(path, WaypointText);
    PointSetTable[5].SetName = "Mine";  // an empty set keeps its name
    ASSERT_TRUE(data::ReadWaypointFileAsPoints(5, path, false));
    const data::TPointSet& s = PointSetTable[5];
    EXPECT_EQ(s.SetName, "Mine");
    EXPECT_EQ(s.SetFile, path);
    EXPECT_TRUE(s.SetShown);
    // The 0,0 line and the blank line give no point, so four lines make two.
    ASSERT_EQ(s.PointCount, 2);
    const data::PointRecord* p = s.Head;
    // Character 209 stands for a comma inside a text and is turned back on reading.
    EXPECT_EQ(p->Name, "Quay, One");
    EXPECT_EQ(p->Aux1, "Ferry, stop");
    EXPECT_EQ(p->Aux2, "");
    EXPECT_EQ(p->Aux3, "");
    EXPECT_EQ(p->Rotation, 0);
    EXPECT_EQ(p->Value, 1235.0f);
    EXPECT_EQ(p->Lat, -33.5);
    EXPECT_EQ(p->Lon, 151.25);
    EXPECT_EQ(s.Tail->Name, "Short");
    EXPECT_EQ(s.Tail->Aux1, "");
    // The short line ends before the altitude field, so the point has no value.
    EXPECT_EQ(s.Tail->Value, -777.0f);

    // A set that held points is replaced, and takes the file's name.
    ASSERT_TRUE(data::ReadWaypointFileAsPoints(5, path, false));
    EXPECT_EQ(s.SetName, "harbour.wpt");
    EXPECT_EQ(s.PointCount, 2);
}

TEST_F(PointFileTest, WaypointFileAsPointsKeepsTheReservedDatumRule)
{
    // The map's datum must differ from WGS 84 here, or a conversion and its absence would give the
    // same numbers.
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex("European 1950");
    struct Case {
        const char* datumLine;
        bool converted;
    };
    // A datum line that begins with "reserved", in either case, means the coordinates are taken as
    // they stand; a datum name means they are converted to the map's datum.
    for (const Case c : {Case{"RESERVED", false}, Case{"reserved datum", false}, Case{"WGS 84", true}}) {
        SCOPED_TRACE(c.datumLine);
        std::string text = WaypointText;
        // The search is case-sensitive and finds the first match, so the second line is replaced
        // and "Reserved 2" on the third stays.
        text.replace(text.find("RESERVED"), 8, c.datumLine);
        const std::string path = TempPath("datum.wpt");
        WriteFile(path, text);
        ASSERT_TRUE(data::ReadWaypointFileAsPoints(2, path, false));
        double lat = -33.5, lon = 151.25;
        // The expected position comes from the same conversion the reader should use, run from the
        // file's datum to the map's.
        if (c.converted)
            geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
        EXPECT_DOUBLE_EQ(PointSetTable[2].Head->Lat, lat);
        EXPECT_DOUBLE_EQ(PointSetTable[2].Head->Lon, lon);
        // This guards the test itself: in the converted case the latitude must really have moved,
        // or the comparison above would prove nothing.
        EXPECT_NE(lat == -33.5, c.converted);
    }
}

TEST_F(PointFileTest, WaypointFileAsPointsCancelledMissingOrWithoutMap)
{
    data::AddPoint(3, "kept", "", 0, 0, "", "", 1, 1);
    PointSetTable[3].PointCount = 1;
    dialogs.CancelFile();
    EXPECT_FALSE(data::ReadWaypointFileAsPoints(3, "", false));
    EXPECT_FALSE(data::ReadWaypointFileAsPoints(3, TempPath("missing.wpt"), false));
    core::TheMapSession().MapLoaded = false;
    // The file is real here, so only the missing map can cause the refusal.
    const std::string path = TempPath("harbour.wpt");
    WriteFile(path, WaypointText);
    EXPECT_FALSE(data::ReadWaypointFileAsPoints(3, path, false));
    EXPECT_EQ(dialogs.Texts().back(), "A Map must be Loaded to do this Operation");
    EXPECT_EQ(PointSetTable[3].PointCount, 1);
    EXPECT_EQ(PointSetTable[3].Head->Name, "kept");
}

TEST_F(PointFileTest, PointSetSavedAsWaypointFileLoadsIntoFreeSlots)
{
    data::TPointSet& s = PointSetTable[1];
    // This name and the unsaved flag below are set to see that an export leaves them alone: it
    // does not count as saving the set.
    s.SetFile = "set.pnt";
    data::AddPoint(1, "Opera, House", "c1", 45, 12.5, "c3", "", 151.2093, -33.8688);
    data::AddPoint(1, "A very long point name", "", 0, -777, "", "", -0.25, 1.5);
    s.PointCount = 2;
    core::TheMapSession().PointsSaved = false;

    const std::string path = TempPath("set.wpt");
    dialogs.CancelFile();
    // With an empty path the writer asks for a file, and a cancelled dialog must leave nothing on
    // disk.
    EXPECT_FALSE(data::WritePointSetAsWaypointFile(1, ""));
    EXPECT_FALSE(std::filesystem::exists(path));
    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::WritePointSetAsWaypointFile(1, ""));
    // Names are padded or cut to 14 characters, with commas as character 209. Aux1 and Aux3 are
    // joined by a space into the description; where they are empty, as for the second point, the
    // full name goes there, so the cut name is not lost. The value is written as the altitude.
    EXPECT_EQ(ReadFile(path),
              "Trovimapper Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
              "-1,Opera\xD1 House  , -33.868800, 151.209300,,,1,,       255,  16777215,c1 c3,,,,12.5\r\n"
              "-1,A very long po,   1.500000,  -0.250000,,,1,,       255,  16777215,"
              "A very long point name,,,,-777.0\r\n");
    EXPECT_EQ(s.SetFile, "set.pnt");
    EXPECT_FALSE(core::TheMapSession().PointsSaved);

    // The file leaves the symbol field empty, so a default is set here that can be recognised
    // after loading.
    core::TheSettings().DefaultWaypointSymbol = 18;
    core::TheMapSession().WaypointsSaved = true;
    data::ReadWaypointFile(path);
    // Number -1 in the file asks for a free slot, so the two points land in slots 1 and 2 in file
    // order.
    const data::WayPoints& a = data::WaypointTable[1];
    EXPECT_EQ(a.Name, "Opera, House");
    // The date field is empty too, and an empty date is read as 33605.
    EXPECT_EQ(a.Date, 33605.0);
    EXPECT_EQ(a.Symbol, 18);
    EXPECT_EQ(a.State, 1);
    EXPECT_EQ(a.ForeColor, 255);
    EXPECT_EQ(a.BackColor, 16777215);
    EXPECT_EQ(a.Description, "c1 c3");
    EXPECT_EQ(a.Altitude, 12.5f);
    const data::WayPoints& b = data::WaypointTable[2];
    EXPECT_EQ(b.Name, "A very long po");
    EXPECT_EQ(b.Description, "A very long point name");
    EXPECT_EQ(b.Altitude, -777.0f);
    EXPECT_EQ(b.Lat, 1.5);
    // Slot 3 stays free, so no third waypoint was made from the two lines.
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[3]));
}

TEST_F(PointFileTest, WaypointsSavedAsPointFile)
{
    // Slots up to and including the capacity are saved: slot 5 appears in the file and slot 7 does
    // not.
    core::TheSettings().WaypointCapacity = 5;
    auto place = [](int n, const char* name, double lat, double lon) {
        data::WaypointTable[n].Name = name;
        data::WaypointTable[n].Lat = lat;
        data::WaypointTable[n].Lon = lon;
        // Each waypoint gets an altitude to show that it is not carried over; the file has no
        // field for it, and reading back gives -777.
        data::WaypointTable[n].Altitude = 500;
    };
    place(2, "Hut, A", 45.1234567, -120.5);
    place(5, "Peak", -1.25, 2.5);
    place(7, "Beyond capacity", 3, 3);
    // Waypoints have no set of their own, so the settings line is taken from point set 1: both
    // colours, symbol size, font size, label mode, marker shape and name, hence "1,2,4,9,2,4,My
    // set".
    data::TPointSet& s = PointSetTable[1];
    s.SetName = "My set";
    s.FontColor = 1;
    s.FillColor = 2;
    s.SymbolSize = 4;
    s.FontSize = 9;
    s.LabelMode = 2;
    s.MarkerShape = 4;

    const std::string path = TempPath("wps.pnt");
    core::TheMapSession().MapLoaded = false;
    EXPECT_FALSE(data::WriteWaypointsAsPointFile());
    // Without a map the call must end before it asks for a file, so no file dialog may be on
    // record.
    for (const auto& a : dialogs.asked) EXPECT_NE(a.kind, "file");
    core::TheMapSession().MapLoaded = true;
    dialogs.CancelFile();
    EXPECT_FALSE(data::WriteWaypointsAsPointFile());
    EXPECT_FALSE(std::filesystem::exists(path));

    dialogs.AcceptFile(path);
    ASSERT_TRUE(data::WriteWaypointsAsPointFile());
    // Coordinates have seven decimals and the empty slots between 2 and 5 leave no lines.
    EXPECT_EQ(ReadFile(path), "Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                              "1,2,4,9,2,4,My set\r\n"
                              "  45.1234567,-120.5000000,   0,Hut\xD1 A\r\n"
                              "  -1.2500000,   2.5000000,   0,Peak\r\n");
    EXPECT_EQ(hooks.status[0], "Points Saved");

    // The written file is read into another set as the counterpart of the byte comparison: the
    // comma in "Hut, A" is back and the order is kept.
    ASSERT_TRUE(data::ReadPointFile(3, path, false));
    ASSERT_EQ(PointSetTable[3].PointCount, 2);
    EXPECT_EQ(PointSetTable[3].Head->Name, "Hut, A");
    EXPECT_EQ(PointSetTable[3].Head->Value, -777.0f);
    EXPECT_EQ(PointSetTable[3].Tail->Name, "Peak");
}

}  // namespace
