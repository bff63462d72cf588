// The route file: byte-exact layout, the reader's point counter and the 2.0 layout.
#include "data/route_file.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "platform/cp1252.h"
#include "tests/support/object_store_fixture.h"

#include <algorithm>
#include <filesystem>

namespace {

using data::RouteTable;
using testsupport::ObjectStoreTest;

// Runs the route file writer and reader against the global route table, with files in the test's
// temporary folder. The golden test fills the table, writes it, compares the bytes, empties the
// table and reads the file back, so the values checked last can come from the file alone. Other
// tests feed the reader an older layout, an overlong route and a missing file, or make the final
// rename of a save fail. Session fields such as RoutesSaved and RouteFileName are checked too, as
// they must change only when the operation succeeds.
class RouteFileTest : public ObjectStoreTest {
protected:
    void FillGoldenTable()
    {
        // The comma matters as much as the length: commas also separate the fields of a line, and
        // the name must come back whole up to its 16 characters.
        RouteTable[2].Name = "Coast, south run two";  // 20 characters
        RouteTable[2].Description = "Day one, part 2";
        data::RouteWpRecord& a = RouteTable[2].Wprr[1];
        a.WaypointNumber = 7;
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
        // Symbol, State and the display fields are left alone here, so the golden file also fixes
        // how untouched values are written.
        data::RouteWpRecord& b = RouteTable[2].Wprr[2];
        b.WaypointNumber = 12;
        b.Name = "Well";
        b.Lat = 45.123456789;
        b.Lon = -7.5;
        b.Date = 33605;
        b.ForeColor = 255;
        b.BackColor = 16777215;
        RouteTable[2].Wprr[3].Lat = 5.0;  // waypoint number 0: never written
        // A colour other than the route's default, so that reading it back proves the field was
        // used.
        data::RouteColor[5] = 12345;
        data::RouteWpRecord& c = RouteTable[5].Wprr[1];
        c.WaypointNumber = 999;
        c.Name = "Far away long name";
        c.Lat = -89.999999;
        c.Lon = -179.999999;
        c.Date = 36526.25;
        c.Symbol = 99;
        c.State = -1;
        c.DisplayFormat = 8;
        c.ForeColor = 16777215;
        c.BackColor = 0;
        c.Description = "x";
        c.PointerDirection = 3;
        c.GarminDisplayFormat = 2;
    }
};

TEST_F(RouteFileTest, WritesAndReadsTheGoldenFile)
{
    FillGoldenTable();
    // Starts as false, so the true found after the save must come from the writer.
    core::TheMapSession().RoutesSaved = false;
    dialogs.AcceptFile(TempPath("out.rte"));
    // With false the name comes from the file dialog; the empty table test passes true and writes
    // straight to RouteFileName.
    data::WriteRouteFile(false);
    EXPECT_EQ(ReadFile(TempPath("out.rte")), Fixture("routes_golden.rte"));
    EXPECT_TRUE(core::TheMapSession().RoutesSaved);
    EXPECT_EQ(core::TheMapSession().RouteFileName, TempPath("out.rte"));
    EXPECT_EQ(hooks.status[0], "Routes Saved");

    data::EmptyObjectTables();
    // Wipes the colour by hand, so that 12345 below can come from nowhere but the file.
    data::RouteColor[5] = 0;
    data::ReadRouteFile(TempPath("out.rte"));
    EXPECT_EQ(RouteTable[2].Name, "Coast, south run");  // cut to 16 on writing
    EXPECT_EQ(RouteTable[2].Description, "Day one, part 2");
    EXPECT_EQ(RouteTable[2].Wprr[1].Name, "Camp, North");
    EXPECT_DOUBLE_EQ(RouteTable[2].Wprr[1].Lat, -33.5);
    EXPECT_EQ(RouteTable[2].Wprr[1].PointerDirection, 2);
    EXPECT_EQ(RouteTable[2].Wprr[2].WaypointNumber, 12);
    EXPECT_EQ(RouteTable[2].Wprr[3].WaypointNumber, 0);
    EXPECT_EQ(RouteTable[5].Wprr[1].State, -1);
    // The name has 18 characters; the first 16 end in the middle of the last word.
    EXPECT_EQ(RouteTable[5].Wprr[1].Name, "Far away long na");
    EXPECT_EQ(data::RouteColor[5], 12345);
    // Nothing was put in route 7, so it comes back with its default name.
    EXPECT_EQ(RouteTable[7].Name, "R7");
    // The whole list is compared, so an extra, missing or reordered refresh fails as well.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"RefreshRouteList",
                                                      "RefreshRouteList(show)", "ShowRoutesOnMap"}));
}

TEST_F(RouteFileTest, EmptyTableIs101RLines)
{
    core::TheMapSession().RouteFileName = TempPath("e.rte");
    data::WriteRouteFile(true);
    const std::string text = ReadFile(TempPath("e.rte"));
    // Four heading lines, then one R line for each of the routes 0 to 100.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 101);
    // Names are padded with blanks to 16 characters and colours are written as decimal numbers.
    EXPECT_NE(text.find("\r\nR,  0,R0              ,,255\r\nR,  1,R1              ,,16711680\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\nW,"), std::string::npos);
}

TEST_F(RouteFileTest, OldLayoutAndPointCounter)
{
    WriteFile(TempPath("old.rte"), Fixture("routes_v20.rte"));
    data::ReadRouteFile(TempPath("old.rte"));
    EXPECT_EQ(RouteTable[5].Name, "Old route");
    EXPECT_EQ(data::RouteColor[5], data::DefaultRouteColor(5));  // no colour field: unchanged
    // W lines after R 5 that name route 7 fill route 7, numbered from that R line.
    const data::RouteWpRecord& p = RouteTable[7].Wprr[1];
    // The file's point counter restarts at the R line, so the first W line for route 7 lands in
    // slot 1, whatever its waypoint number.
    EXPECT_EQ(p.WaypointNumber, 4);
    EXPECT_EQ(p.Description, "Old desc");
    EXPECT_EQ(p.GarminDisplayFormat, 1);
    EXPECT_FLOAT_EQ(p.Altitude, 1234.0f);
    EXPECT_EQ(p.BackColor, 0x00FFFF);  // not in the old layout: the emptied value
    EXPECT_EQ(RouteTable[7].Wprr[2].Name, "Second");
    EXPECT_FLOAT_EQ(RouteTable[7].Wprr[2].Altitude, -777.0f);
    EXPECT_EQ(RouteTable[9].Wprr[1].Name, "N1");
    EXPECT_EQ(RouteTable[9].Wprr[2].WaypointNumber, 0);
}

TEST_F(RouteFileTest, PointsBeyond255AreDropped)
{
    std::string text = "Trovimapper Route File Version 1.0\r\nWGS 84\r\nr\r\nr\r\nR,  3,Long,\r\n";
    for (int i = 1; i <= 257; ++i) text += "W,  3,  1," + std::to_string(i) + ",P,1.0,1.0\r\n";
    WriteFile(TempPath("long.rte"), text);
    data::ReadRouteFile(TempPath("long.rte"));
    EXPECT_EQ(RouteTable[3].Wprr[255].WaypointNumber, 255);
    EXPECT_EQ(RouteTable[4].Wprr[1].WaypointNumber, 0);
}

TEST_F(RouteFileTest, CancelledMissingOrUnwritableFileLeavesTheRoutesAlone)
{
    RouteTable[4].Name = "Kept";
    RouteTable[4].Wprr[1].WaypointNumber = 3;
    core::TheMapSession().RouteFileName = "/keep/me.rte";
    // Unsaved routes with a file name: if a failed read cleared or renamed something before giving
    // up, the checks below would show it.
    core::TheMapSession().RoutesSaved = false;
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    dialogs.CancelFile();
    data::ReadRouteFile("");
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    // The reader has to notice the missing file before it empties the table.
    data::ReadRouteFile(TempPath("none.rte"));
    EXPECT_EQ(RouteTable[4].Name, "Kept");
    EXPECT_EQ(RouteTable[4].Wprr[1].WaypointNumber, 3);
    EXPECT_EQ(core::TheMapSession().RouteFileName, "/keep/me.rte");
    EXPECT_FALSE(core::TheMapSession().RoutesSaved);

    // A save that fails at the rename (a folder stands in the way) reports it, leaves no
    // temporary file and keeps the routes unsaved under their old file name.
    std::filesystem::create_directories(folder / "taken.rte" / "inner");
    dialogs.AcceptFile(TempPath("taken.rte"));
    data::WriteRouteFile(false);
    EXPECT_FALSE(core::TheMapSession().RoutesSaved);
    // The message must give the path the user chose, not that of the temporary file.
    EXPECT_NE(dialogs.Texts().back().find(platform::PathInMessage(TempPath("taken.rte"))), std::string::npos);
    // Counts the top level alone: the blocking folder is the one entry, and a leftover temporary
    // file would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(core::TheMapSession().RouteFileName, "/keep/me.rte");
}

}  // namespace
