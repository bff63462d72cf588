// Store helpers: the free-slot and reserved-number rules, clears, visibility, the datum
// change of every stored object, file button states and hints.
#include "data/object_stores.h"

#include "core/globals.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "data/calibration_engine.h"
#include "tests/support/object_store_fixture.h"

namespace {

using data::MapObjectKind;
using data::WaypointTable;
using testsupport::FakeControl;
using testsupport::ObjectStoreTest;

// Adds nothing to ObjectStoreTest; the empty class gives these tests a suite name of their own,
// while members such as hooks and dialogs come from the base.
class StoreHelpersTest : public ObjectStoreTest {};

// Marks slot n as used through its position alone, since a nonzero latitude or longitude is what
// makes a slot count as used. The index is not checked, so n has to lie inside WaypointTable
// whatever WaypointCapacity says.
void Use(int n, double lat = 1.0, double lon = 1.0)
{
    WaypointTable[static_cast<std::size_t>(n)].Lat = lat;
    WaypointTable[static_cast<std::size_t>(n)].Lon = lon;
}

TEST_F(StoreHelpersTest, FreeSlotsCountsAndReservedNumbers)
{
    struct Case {
        int lower, upper, capacity, usedUpTo;
        int freeSlot, count;
    };
    // Reserved numbers count as taken even where their slots are empty. In the second row 9 used
    // slots and the 11 numbers 10..20 make a count of 20, and the first free slot is 21. With
    // 1..299 used and 300..310 reserved the count is 299 + 11 = 310. A full table gives -1 as the
    // slot.
    const Case cases[] = {
        {0, 0, 250, 0, 1, 0},
        {10, 20, 250, 9, 21, 20},       // 1..9 used, 10..20 reserved
        {300, 310, 500, 0, 1, 11},      // above 255 still reserved
        {300, 310, 500, 299, 311, 310},
        {20, 10, 250, 0, 1, 0},         // lower above upper: nothing reserved
        {0, 0, 3, 3, -1, 3},            // full
    };
    for (const Case& c : cases) {
        // The table outlives a row. Without this, slots 1..9 of the second row would still be used
        // in the third, which expects slot 1 to be free.
        data::EmptyObjectTables();
        core::TheSettings().ReservedWaypointRange = {c.lower, c.upper};
        core::TheSettings().WaypointCapacity = c.capacity;
        for (int n = 1; n <= c.usedUpTo; ++n) Use(n);
        EXPECT_EQ(data::FindFreeWaypointSlot(), c.freeSlot) << c.lower << ".." << c.upper << " used " << c.usedUpTo;
        EXPECT_EQ(data::CountWaypoints(), c.count) << c.lower << ".." << c.upper << " used " << c.usedUpTo;
    }
}

TEST_F(StoreHelpersTest, ZeroZeroIsFreeButOneZeroAxisIsUsed)
{
    Use(1, 0.0, 0.0);
    Use(2, 0.0, 7.0);
    Use(3, 7.0, 0.0);
    Use(400);  // beyond the capacity of 250
    // Slot 1 was written with 0,0 and is still free, while slots 2 and 3 are used through one
    // nonzero axis. With slot 400 left out, the count is 2.
    EXPECT_EQ(data::FindFreeWaypointSlot(), 1);
    EXPECT_EQ(data::CountWaypoints(), 2);
    EXPECT_TRUE(data::AnyWaypoints());
    core::TheSettings().WaypointCapacity = 1;
    data::EmptyObjectTables();
    Use(400);
    EXPECT_EQ(data::CountWaypoints(), 0);
    EXPECT_TRUE(data::AnyWaypoints());  // every slot counts here
    // Events split the same way: slot 5 is used but lies beyond the capacity of 4, so it shows in
    // AnyEvents and not in the count.
    data::EventTable[5].Lat = 1.0;
    core::TheSettings().EventCapacity = 4;
    EXPECT_EQ(data::CountEvents(), 0);
    EXPECT_TRUE(data::AnyEvents());
    EXPECT_EQ(data::FindFreeEventSlot(), 1);
}

TEST_F(StoreHelpersTest, UniqueNames)
{
    WaypointTable[1].Name = "Camp  ";
    WaypointTable[2].Name = "CampA";
    EXPECT_TRUE(data::WaypointNameExists(" Camp"));  // both sides trimmed
    EXPECT_FALSE(data::WaypointNameExists("camp"));
    // A taken name gets a letter appended, and the letter moves on while the result is taken too:
    // Camp and CampA exist, so CampB comes out. A name that is still free, like Hut, is returned
    // unchanged.
    EXPECT_EQ(data::MakeUniqueWaypointName("Camp"), "CampB");
    EXPECT_EQ(data::MakeUniqueWaypointName("Hut"), "Hut");
}

TEST_F(StoreHelpersTest, FeatureWaypointNumbersSkipUsedSlotsWhateverAxisIsZero)
{
    core::TheSettings().WaypointCapacity = 10;
    core::TheSettings().ReservedWaypointRange = {8, 9};
    Use(10, 5.0, 0.0);  // used although its longitude is 0
    data::MapFeatureTable[3].WaypointNumber = 7;  // taken by a feature before the refresh
    // The search runs down from the capacity: 10 is used, 9 and 8 are reserved, 7 belongs to
    // feature 3, which leaves 6.
    EXPECT_EQ(data::FindFreeFeatureWaypointNumber(), 6);

    for (int f : {1, 2, 4}) {
        data::MapFeatureTable[static_cast<std::size_t>(f)].CreateWaypoint = 1;
        data::MapFeatureTable[static_cast<std::size_t>(f)].Lat = 3.0;  // longitude 0: still placed
    }
    data::MapFeatureTable[2].Lat = 0.0;  // an empty slot takes no number
    FakeControl control(MapObjectKind::MapFeature, 1);
    data::MapFeatureTable[1].Control = &control;
    data::MapFeatureTable[1].Name = "Gate";
    // Old numbers are dropped before new ones are handed out. Feature 3 does not ask for a
    // waypoint and loses 7, feature 1 then takes 7, and feature 4 takes the next one down, 6.
    data::RefreshMapFeatureControls();
    EXPECT_EQ(data::MapFeatureTable[1].WaypointNumber, 7);
    EXPECT_EQ(data::MapFeatureTable[2].WaypointNumber, -1);
    EXPECT_EQ(data::MapFeatureTable[3].WaypointNumber, -1);
    EXPECT_EQ(data::MapFeatureTable[4].WaypointNumber, 6);
    EXPECT_NE(control.hint.find("  Waypoint = 7"), std::string::npos);
    // The control is a local that is destroyed when this body returns, before TearDown runs, so
    // the table must not keep its address.
    data::MapFeatureTable[1].Control = nullptr;
}

TEST_F(StoreHelpersTest, ClearsFreeOrForgetControls)
{
    int releases = 0;
    auto* a = new FakeControl(MapObjectKind::Waypoint, 1, &releases);
    Use(1);
    WaypointTable[1].Control = a;
    WaypointTable[1].Name = "A";
    core::TheMapSession().WaypointFileName = "a.wpt";
    core::TheSettings().ActiveRouteNumber = 3;
    // With false the control is forgotten without a release and the file name stays, yet the slot
    // and the active route number are reset all the same.
    data::ClearWaypoints(false);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(WaypointTable[1].Control, nullptr);
    EXPECT_EQ(WaypointTable[1].Name, "");
    EXPECT_EQ(core::TheMapSession().WaypointFileName, "a.wpt");
    EXPECT_EQ(core::TheSettings().ActiveRouteNumber, -1);

    Use(1);
    WaypointTable[1].Control = a;
    data::ClearWaypoints(true);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(core::TheMapSession().WaypointFileName, "");
    EXPECT_EQ(hooks.status[2], "Waypoints Used : 0 of 250");
    EXPECT_EQ(hooks.buttonColour[data::DataFileKind::Waypoints], data::FileButtonColour::Gray);
    // A release leaves the object itself to its owner, here the test, so it is deleted by hand
    // after the clear.
    delete a;

    data::EventTable[9].Lat = 2.0;
    data::EventTable[9].BackColor = 1;
    FakeControl e(MapObjectKind::Event, 9, &releases);
    data::EventTable[9].Control = &e;
    // There is no switch to forget controls here: the event's control is released, which takes the
    // shared counter from 1 to 2.
    data::ClearEvents();
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(data::EventTable[9].BackColor, 0xFFFFFF);
    EXPECT_EQ(hooks.status[1], "Events Used : 0 of 500");

    data::MapCommentTable[4].Width = 150;
    data::MapCommentTable[4].Text = "t";
    data::ClearMapComments();
    EXPECT_EQ(data::MapCommentTable[4].Width, 150);  // kept by a clear
    EXPECT_EQ(data::MapCommentTable[4].Text, "");
    EXPECT_EQ(data::MapCommentTable[4].BoxColor, 0x00FFFF);
}

TEST_F(StoreHelpersTest, CommentsStayHiddenAtTheHideZoom)
{
    FakeControl c(MapObjectKind::MapComment, 1);
    data::MapCommentTable[1].Control = &c;
    core::TheMapSession().MapCommentHideZoom = 50;
    core::TheMapSession().ZoomPercent = 50;
    // The limit is inclusive: zoom 50 at a hide zoom of 50 hides the comment although true is
    // passed, and 51 shows it. The second call goes through ShowAllObjectControls, which has to
    // keep to the same rule.
    data::ShowMapCommentControls(true);
    EXPECT_FALSE(c.visible);
    core::TheMapSession().ZoomPercent = 51;
    data::ShowAllObjectControls(true);
    EXPECT_TRUE(c.visible);
    data::MapCommentTable[1].Control = nullptr;
}

TEST_F(StoreHelpersTest, DatumChangeConvertsEveryUsedSlotWithOrWithoutControl)
{
    Use(1, -41.0, 174.0);
    Use(2, -42.0, 173.0);
    FakeControl c(MapObjectKind::Waypoint, 2);
    WaypointTable[2].Control = &c;
    data::EventTable[3].Lat = -40.0;
    data::EventTable[3].Lon = 175.0;
    // Point 2 is left at 0,0 and so ends the route, which puts point 1 within reach of the
    // conversion and point 3 behind the end.
    data::RouteTable[4].Wprr[1].Lat = -39.0;
    data::RouteTable[4].Wprr[1].Lon = 176.0;
    data::RouteTable[4].Wprr[3].Lat = -38.0;  // after the first empty point: left alone
    data::RouteTable[4].Wprr[3].Lon = 177.0;

    data::ConvertWaypointsDatum(38, 118, 0, 0, 0, 0);
    data::ConvertEventsDatum(38, 118, 0, 0, 0, 0);
    data::ConvertRoutesDatum(38, 118, 0, 0, 0, 0);

    // Takes the old position by value because ConvertDatum overwrites its arguments; the converted
    // copies are then compared with what the store holds.
    auto expect = [](double lat, double lon, double gotLat, double gotLon) {
        geodesy::ConvertDatum(38, 118, lat, lon);
        EXPECT_DOUBLE_EQ(gotLat, lat);
        EXPECT_DOUBLE_EQ(gotLon, lon);
    };
    expect(-41.0, 174.0, WaypointTable[1].Lat, WaypointTable[1].Lon);
    expect(-42.0, 173.0, WaypointTable[2].Lat, WaypointTable[2].Lon);
    expect(-40.0, 175.0, data::EventTable[3].Lat, data::EventTable[3].Lon);
    expect(-39.0, 176.0, data::RouteTable[4].Wprr[1].Lat, data::RouteTable[4].Wprr[1].Lon);
    EXPECT_EQ(data::RouteTable[4].Wprr[3].Lat, -38.0);
    // Converting an empty slot could move it off 0,0 and so turn it into a used one.
    EXPECT_EQ(WaypointTable[3].Lat, 0.0);  // free slots stay 0,0
    // The test never builds this hint itself, so its text shows that the conversion refreshed the
    // control.
    EXPECT_EQ(c.hint.substr(0, 6), "Wpt:2 ");
    WaypointTable[2].Control = nullptr;
}

TEST_F(StoreHelpersTest, FileButtonStates)
{
    core::TheMapSession().MapFileName.clear();
    data::UpdateMapFileButton(false);
    EXPECT_EQ(hooks.buttonColour[data::DataFileKind::Map], data::FileButtonColour::Gray);
    core::TheMapSession().WaypointFileName.clear();
    data::UpdateWaypointFileButton(false);
    EXPECT_EQ(hooks.buttonColour[data::DataFileKind::Waypoints], data::FileButtonColour::Red);
    EXPECT_EQ(hooks.buttonHint[data::DataFileKind::Waypoints], "No File Loaded");
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    core::TheMapSession().RouteFileName = "/d/r.rte";
    data::UpdateRouteFileButton(true);
    EXPECT_EQ(hooks.buttonColour[data::DataFileKind::Routes], data::FileButtonColour::Black);
    EXPECT_EQ(hooks.buttonHint[data::DataFileKind::Routes], "/d/r.rte");

    data::TrackTable[1].TrackFile.clear();
    data::UpdateTrackFileButton(false);
    EXPECT_EQ(hooks.buttonColour[data::DataFileKind::Track], data::FileButtonColour::Red);
    EXPECT_EQ(hooks.buttonHint[data::DataFileKind::Track], "Track 1 - No File Loaded");

    core::TheMapSession().MapLoaded = false;
    EXPECT_FALSE(data::CheckMapLoaded());
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"A Map must be Loaded to do this Operation"}));
}

TEST_F(StoreHelpersTest, CalibrationBackupPutsCornersAndOptionsBack)
{
    // The map file and settings are shared by the whole test program, so their values are copied
    // here and put back at the end.
    const auto oldX = data::MapFile().MapBorderX, oldY = data::MapFile().MapBorderY;
    const std::string oldFlag = core::TheSettings().MapMovingMapFlag;
    for (int i = 1; i <= 4; ++i) data::MapFile().MapBorderX[i] = 10 * i, data::MapFile().MapBorderY[i] = 20 * i;
    data::MapFile().MapBorderX[5] = 555;
    core::TheSettings().MapMovingMapFlag = "Yes";
    data::MapPolyCal = true;
    data::MapAutoCalOnly = false;
    data::SaveCalibrationState();

    // Overwrites the saved values, the fifth entry included, so that a restore that did nothing
    // would leave -1 in the corners. Entry 5 must stay -1 and not return to 555.
    for (int i = 1; i <= 5; ++i) data::MapFile().MapBorderX[i] = data::MapFile().MapBorderY[i] = -1;
    core::TheSettings().MapMovingMapFlag = "No";
    data::MapPolyCal = false;
    data::MapAutoCalOnly = true;
    data::RestoreCalibrationState();

    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(data::MapFile().MapBorderX[i], 10 * i);
        EXPECT_EQ(data::MapFile().MapBorderY[i], 20 * i);
    }
    EXPECT_EQ(data::MapFile().MapBorderX[5], -1);  // only the four corners are kept
    EXPECT_EQ(core::TheSettings().MapMovingMapFlag, "Yes");
    EXPECT_TRUE(data::MapPolyCal);
    EXPECT_FALSE(data::MapAutoCalOnly);
    data::MapPolyCal = false;
    data::MapAutoCalOnly = false;
    data::MapFile().MapBorderX = oldX;
    data::MapFile().MapBorderY = oldY;
    core::TheSettings().MapMovingMapFlag = oldFlag;
}

TEST_F(StoreHelpersTest, Hints)
{
    Use(5, 45.5, 7.25);
    WaypointTable[5].Name = "Camp  ";
    WaypointTable[5].Description = "Tent ";
    FakeControl w(MapObjectKind::Waypoint, 5);
    data::BuildMapObjectHint(w);
    // The position in the user's format (degrees and minutes by default), as the lists show it.
    const std::string position = "    45\xB0 30.000\xB4 N      7\xB0 15.000\xB4 E";
    EXPECT_EQ(w.hint, "Wpt:5  Camp  Tent  " + position);  // no altitude part at -777
    WaypointTable[5].Altitude = 1000.4f;
    data::BuildMapObjectHint(w);
    EXPECT_EQ(w.hint, "Wpt:5  Camp  Tent  " + position + "  1000ft");
    core::TheSettings().AltitudeUnit = "Meters";
    // The stored altitude is in feet: 1000.4 ft is 304.92 m, which is rounded to 305. The tail
    // compared is the six characters of "  305m".
    data::BuildMapObjectHint(w);
    EXPECT_EQ(w.hint.substr(w.hint.size() - 6), "  305m");

    data::MapFeatureTable[2].Comment = "Info";
    data::MapFeatureTable[2].Locked = 1;
    FakeControl f(MapObjectKind::MapFeature, 2);
    data::BuildMapObjectHint(f);
    // A locked feature shows its comment and the invitation in place of name, position and
    // waypoint number; once unlocked, the same slot shows those and leaves the comment out.
    EXPECT_EQ(f.hint, "Info\r\nDouble Click for more information");
    data::MapFeatureTable[2].Locked = 0;
    data::MapFeatureTable[2].Name = "Gate";
    data::BuildMapObjectHint(f);
    EXPECT_EQ(f.hint, "Gate       0\xB0 00.000\xB4       0\xB0 00.000\xB4   Waypoint = ***");
}

}  // namespace
