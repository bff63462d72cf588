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

class StoreHelpersTest : public ObjectStoreTest {};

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
    const Case cases[] = {
        {0, 0, 250, 0, 1, 0},
        {10, 20, 250, 9, 21, 20},       // 1..9 used, 10..20 reserved
        {300, 310, 500, 0, 1, 11},      // above 255 still reserved
        {300, 310, 500, 299, 311, 310},
        {20, 10, 250, 0, 1, 0},         // lower above upper: nothing reserved
        {0, 0, 3, 3, -1, 3},            // full
    };
    for (const Case& c : cases) {
        testsupport::ResetObjectTables();
        app::TheSettings().ReservedWaypointRange = {c.lower, c.upper};
        app::TheSettings().WaypointCapacity = c.capacity;
        for (int n = 1; n <= c.usedUpTo; ++n) Use(n);
        EXPECT_EQ(app::FindFreeWaypointSlot(), c.freeSlot) << c.lower << ".." << c.upper << " used " << c.usedUpTo;
        EXPECT_EQ(app::CountWaypoints(), c.count) << c.lower << ".." << c.upper << " used " << c.usedUpTo;
    }
}

TEST_F(StoreHelpersTest, ZeroZeroIsFreeButOneZeroAxisIsUsed)
{
    Use(1, 0.0, 0.0);
    Use(2, 0.0, 7.0);
    Use(3, 7.0, 0.0);
    Use(400);  // beyond the capacity of 250
    EXPECT_EQ(app::FindFreeWaypointSlot(), 1);
    EXPECT_EQ(app::CountWaypoints(), 2);
    EXPECT_TRUE(app::AnyWaypoints());
    app::TheSettings().WaypointCapacity = 1;
    testsupport::ResetObjectTables();
    Use(400);
    EXPECT_EQ(app::CountWaypoints(), 0);
    EXPECT_TRUE(app::AnyWaypoints());  // every slot counts here
    data::EventTable[5].Lat = 1.0;
    app::TheSettings().EventCapacity = 4;
    EXPECT_EQ(app::CountEvents(), 0);
    EXPECT_TRUE(app::AnyEvents());
    EXPECT_EQ(app::FindFreeEventSlot(), 1);
}

TEST_F(StoreHelpersTest, UniqueNames)
{
    WaypointTable[1].Name = "Camp  ";
    WaypointTable[2].Name = "CampA";
    EXPECT_TRUE(app::WaypointNameExists(" Camp"));  // both sides trimmed
    EXPECT_FALSE(app::WaypointNameExists("camp"));
    EXPECT_EQ(app::MakeUniqueWaypointName("Camp"), "CampB");
    EXPECT_EQ(app::MakeUniqueWaypointName("Hut"), "Hut");
}

TEST_F(StoreHelpersTest, FeatureWaypointNumbersSkipUsedSlotsWhateverAxisIsZero)
{
    app::TheSettings().WaypointCapacity = 10;
    app::TheSettings().ReservedWaypointRange = {8, 9};
    Use(10, 5.0, 0.0);  // used although its longitude is 0
    data::MapFeatureTable[3].WaypointNumber = 7;  // taken by a feature before the refresh
    EXPECT_EQ(app::FindFreeFeatureWaypointNumber(), 6);

    for (int f : {1, 2, 4}) {
        data::MapFeatureTable[static_cast<std::size_t>(f)].CreateWaypoint = 1;
        data::MapFeatureTable[static_cast<std::size_t>(f)].Lat = 3.0;  // longitude 0: still placed
    }
    data::MapFeatureTable[2].Lat = 0.0;  // an empty slot takes no number
    FakeControl control(MapObjectKind::MapFeature, 1);
    data::MapFeatureTable[1].Control = &control;
    data::MapFeatureTable[1].Name = "Gate";
    app::RefreshMapFeatureControls();
    EXPECT_EQ(data::MapFeatureTable[1].WaypointNumber, 7);
    EXPECT_EQ(data::MapFeatureTable[2].WaypointNumber, -1);
    EXPECT_EQ(data::MapFeatureTable[3].WaypointNumber, -1);
    EXPECT_EQ(data::MapFeatureTable[4].WaypointNumber, 6);
    EXPECT_NE(control.hint.find("  Waypoint = 7"), std::string::npos);
    data::MapFeatureTable[1].Control = nullptr;
}

TEST_F(StoreHelpersTest, ClearsFreeOrForgetControls)
{
    int releases = 0;
    auto* a = new FakeControl(MapObjectKind::Waypoint, 1, &releases);
    Use(1);
    WaypointTable[1].Control = a;
    WaypointTable[1].Name = "A";
    app::TheMapSession().WaypointFileName = "a.wpt";
    app::TheSettings().ActiveRouteNumber = 3;
    app::ClearWaypoints(false);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(WaypointTable[1].Control, nullptr);
    EXPECT_EQ(WaypointTable[1].Name, "");
    EXPECT_EQ(app::TheMapSession().WaypointFileName, "a.wpt");
    EXPECT_EQ(app::TheSettings().ActiveRouteNumber, -1);

    Use(1);
    WaypointTable[1].Control = a;
    app::ClearWaypoints(true);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(app::TheMapSession().WaypointFileName, "");
    EXPECT_EQ(hooks.status[2], "Waypoints Used : 0 of 250");
    EXPECT_EQ(hooks.buttonColour[app::DataFileKind::Waypoints], app::FileButtonColour::Gray);
    delete a;

    data::EventTable[9].Lat = 2.0;
    data::EventTable[9].BackColor = 1;
    FakeControl e(MapObjectKind::Event, 9, &releases);
    data::EventTable[9].Control = &e;
    app::ClearEvents();
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(data::EventTable[9].BackColor, 0xFFFFFF);
    EXPECT_EQ(hooks.status[1], "Events Used : 0 of 500");

    data::MapCommentTable[4].Width = 150;
    data::MapCommentTable[4].Text = "t";
    app::ClearMapComments();
    EXPECT_EQ(data::MapCommentTable[4].Width, 150);  // kept by a clear
    EXPECT_EQ(data::MapCommentTable[4].Text, "");
    EXPECT_EQ(data::MapCommentTable[4].BoxColor, 0x00FFFF);
}

TEST_F(StoreHelpersTest, CommentsStayHiddenAtTheHideZoom)
{
    FakeControl c(MapObjectKind::MapComment, 1);
    data::MapCommentTable[1].Control = &c;
    app::TheMapSession().MapCommentHideZoom = 50;
    app::TheMapSession().ZoomPercent = 50;
    app::ShowMapCommentControls(true);
    EXPECT_FALSE(c.visible);
    app::TheMapSession().ZoomPercent = 51;
    app::ShowAllObjectControls(true);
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
    data::RouteTable[4].Wprr[1].Lat = -39.0;
    data::RouteTable[4].Wprr[1].Lon = 176.0;
    data::RouteTable[4].Wprr[3].Lat = -38.0;  // after the first empty point: left alone
    data::RouteTable[4].Wprr[3].Lon = 177.0;

    app::ConvertWaypointsDatum(38, 118, 0, 0, 0, 0);
    app::ConvertEventsDatum(38, 118, 0, 0, 0, 0);
    app::ConvertRoutesDatum(38, 118, 0, 0, 0, 0);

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
    EXPECT_EQ(WaypointTable[3].Lat, 0.0);  // free slots stay 0,0
    EXPECT_EQ(c.hint.substr(0, 6), "Wpt:2 ");
    WaypointTable[2].Control = nullptr;
}

TEST_F(StoreHelpersTest, FileButtonStates)
{
    app::TheMapSession().MapFileName.clear();
    app::UpdateMapFileButton(false);
    EXPECT_EQ(hooks.buttonColour[app::DataFileKind::Map], app::FileButtonColour::Gray);
    app::TheMapSession().WaypointFileName.clear();
    app::UpdateWaypointFileButton(false);
    EXPECT_EQ(hooks.buttonColour[app::DataFileKind::Waypoints], app::FileButtonColour::Red);
    EXPECT_EQ(hooks.buttonHint[app::DataFileKind::Waypoints], "No File Loaded");
    EXPECT_FALSE(app::TheMapSession().WaypointsSaved);
    app::TheMapSession().RouteFileName = "/d/r.rte";
    app::UpdateRouteFileButton(true);
    EXPECT_EQ(hooks.buttonColour[app::DataFileKind::Routes], app::FileButtonColour::Black);
    EXPECT_EQ(hooks.buttonHint[app::DataFileKind::Routes], "/d/r.rte");

    data::TrackTable[1].TrackFile.clear();
    data::UpdateTrackFileButton(false);
    EXPECT_EQ(hooks.buttonColour[app::DataFileKind::Track], app::FileButtonColour::Red);
    EXPECT_EQ(hooks.buttonHint[app::DataFileKind::Track], "Track 1 - No File Loaded");

    app::TheMapSession().MapLoaded = false;
    EXPECT_FALSE(app::CheckMapLoaded());
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"A Map must be Loaded to do this Operation"}));
}

TEST_F(StoreHelpersTest, CalibrationBackupPutsCornersAndOptionsBack)
{
    const auto oldX = data::MapFile().MapBorderX, oldY = data::MapFile().MapBorderY;
    const std::string oldFlag = app::TheSettings().MapMovingMapFlag;
    for (int i = 1; i <= 4; ++i) data::MapFile().MapBorderX[i] = 10 * i, data::MapFile().MapBorderY[i] = 20 * i;
    data::MapFile().MapBorderX[5] = 555;
    app::TheSettings().MapMovingMapFlag = "Yes";
    mapmaking::MapPolyCal = true;
    mapmaking::MapAutoCalOnly = false;
    app::SaveCalibrationState();

    for (int i = 1; i <= 5; ++i) data::MapFile().MapBorderX[i] = data::MapFile().MapBorderY[i] = -1;
    app::TheSettings().MapMovingMapFlag = "No";
    mapmaking::MapPolyCal = false;
    mapmaking::MapAutoCalOnly = true;
    app::RestoreCalibrationState();

    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(data::MapFile().MapBorderX[i], 10 * i);
        EXPECT_EQ(data::MapFile().MapBorderY[i], 20 * i);
    }
    EXPECT_EQ(data::MapFile().MapBorderX[5], -1);  // only the four corners are kept
    EXPECT_EQ(app::TheSettings().MapMovingMapFlag, "Yes");
    EXPECT_TRUE(mapmaking::MapPolyCal);
    EXPECT_FALSE(mapmaking::MapAutoCalOnly);
    mapmaking::MapPolyCal = false;
    mapmaking::MapAutoCalOnly = false;
    data::MapFile().MapBorderX = oldX;
    data::MapFile().MapBorderY = oldY;
    app::TheSettings().MapMovingMapFlag = oldFlag;
}

TEST_F(StoreHelpersTest, Hints)
{
    Use(5, 45.5, 7.25);
    WaypointTable[5].Name = "Camp  ";
    WaypointTable[5].Description = "Tent ";
    FakeControl w(MapObjectKind::Waypoint, 5);
    app::BuildMapObjectHint(w);
    // The position in the user's format (degrees and minutes by default), as the lists show it.
    const std::string position = "    45\xB0 30.000\xB4 N      7\xB0 15.000\xB4 E";
    EXPECT_EQ(w.hint, "Wpt:5  Camp  Tent  " + position);  // no altitude part at -777
    WaypointTable[5].Altitude = 1000.4f;
    app::BuildMapObjectHint(w);
    EXPECT_EQ(w.hint, "Wpt:5  Camp  Tent  " + position + "  1000ft");
    app::TheSettings().AltitudeUnit = "Meters";
    app::BuildMapObjectHint(w);
    EXPECT_EQ(w.hint.substr(w.hint.size() - 6), "  305m");

    data::MapFeatureTable[2].Comment = "Info";
    data::MapFeatureTable[2].Locked = 1;
    FakeControl f(MapObjectKind::MapFeature, 2);
    app::BuildMapObjectHint(f);
    EXPECT_EQ(f.hint, "Info\r\nDouble Click for more information");
    data::MapFeatureTable[2].Locked = 0;
    data::MapFeatureTable[2].Name = "Gate";
    app::BuildMapObjectHint(f);
    EXPECT_EQ(f.hint, "Gate       0\xB0 00.000\xB4       0\xB0 00.000\xB4   Waypoint = ***");
}

}  // namespace
