// Object tables: the emptied-slot values that files and windows rely on, and the
// generations that held numbers are checked against.
#include "data/object_tables.h"

#include "core/globals.h"
#include "data/held_slot.h"
#include "tests/support/object_store_fixture.h"

#include <cstdint>
#include <utility>

namespace {

using testsupport::ObjectStoreTest;

class ObjectTablesTest : public ObjectStoreTest {};

TEST_F(ObjectTablesTest, EmptiedSlotValues)
{
    const data::WayPoints w = data::ClearedWaypoint();
    EXPECT_DOUBLE_EQ(w.Date, 33605.0);
    EXPECT_FLOAT_EQ(w.Altitude, -777.0f);
    EXPECT_EQ(w.BackColor, 0x00FFFF);
    EXPECT_EQ(w.FontSize, 8);
    EXPECT_EQ(w.SymbolSize, 17);
    EXPECT_FLOAT_EQ(w.ProximityTime, 10.0f);
    EXPECT_EQ(w.ProximityMode, 2);
    const data::MapFeatures f = data::ClearedMapFeature();
    EXPECT_EQ(f.WaypointNumber, -1);
    EXPECT_EQ(f.TextColor, 0xFFFFFF);
    EXPECT_EQ(f.FillColor, 0xFF0000);
    const data::TEventRec e = data::ClearedEvent();
    EXPECT_EQ(e.ForeColor, 0xFF0000);
    EXPECT_EQ(e.BackColor, 0xFFFFFF);
    const int expected[7] = {0x0000FF, 0xFF0000, 0x00FF00, 0x008000, 0xFF00FF, 0x000000, 0x800080};
    for (int r = 0; r <= 100; ++r) EXPECT_EQ(data::DefaultRouteColor(r), expected[r % 7]) << r;
}

// Points holding a whole record, a single field, or nothing: all come out as emptied
// points of the new date, at the first and last slots of the first and last routes too.
TEST_F(ObjectTablesTest, EmptyingTheRouteTableEmptiesEveryPointWithTheDate)
{
    data::RouteWpRecord& full = data::RouteTable[0].Wprr[1];
    full.WaypointNumber = 12;
    full.Name = "Bridge";
    full.Description = std::string(40, 'd');  // beyond the short-string buffer
    full.State = 2, full.Symbol = 9, full.Lat = 48.1, full.Lon = 11.5, full.Altitude = 1500;
    full.DisplayFormat = full.PointerDirection = full.GarminDisplayFormat = 3;
    full.ForeColor = 0x123456, full.BackColor = 0x654321;
    data::RouteTable[100].Wprr[255].Altitude = 10;
    data::RouteTable[57].Wprr[128].BackColor = 0;
    data::RouteTable[57].Name = "Coast";
    data::RouteTable[57].Description = "along the coast";
    data::RouteTable[57].RoutePointCount = 128;
    data::RouteColor[57] = 0x00FFFF;
    data::RouteShown[57] = 0;

    data::ClearRouteTable(45000.25);

    for (int r = 0; r <= data::MaxRouteNumber; ++r) {
        const data::RouteRecord& route = data::RouteTable[r];
        EXPECT_EQ(route.Name, "R" + std::to_string(r));
        EXPECT_EQ(route.Description, "");
        EXPECT_EQ(route.RoutePointCount, 0);
        EXPECT_EQ(data::RouteColor[r], data::DefaultRouteColor(r));
        EXPECT_EQ(data::RouteShown[r], 1);
        for (int p = 1; p <= data::RoutePointSlots; ++p) {
            const data::RouteWpRecord& w = route.Wprr[p];
            const bool emptied = w.WaypointNumber == 0 && w.Name.empty() && w.Description.empty() && w.State == 0 &&
                                 w.Symbol == 0 && w.Lat == 0 && w.Lon == 0 && w.Date == 45000.25 &&
                                 w.DisplayFormat == 0 && w.PointerDirection == 0 && w.GarminDisplayFormat == 0 &&
                                 w.ForeColor == 0 && w.BackColor == 0x00FFFF && w.Altitude == -777.0f;
            ASSERT_TRUE(emptied) << "route " << r << " point " << p;
        }
    }
}

// A held number lets go once its own object was deleted (route 0 is a route like the
// others) or its store emptied; a store put back after a detour gives the numbers taken
// before it their objects again, and those taken during it nothing.
TEST_F(ObjectTablesTest, HeldNumbersFollowDeletionsEmptyingsAndDetours)
{
    using data::ObjectStore;
    for (const auto& [store, slot] : {std::pair{ObjectStore::Waypoints, 1}, {ObjectStore::Events, 1000},
                                      {ObjectStore::Routes, 0}, {ObjectStore::Routes, 100},
                                      {ObjectStore::MapFeatures, 500}, {ObjectStore::MapComments, 7}}) {
        SCOPED_TRACE(int(store) * 10000 + slot);
        const data::HeldSlot held(store, slot), neighbour(store, slot == 7 ? 8 : 99);
        data::ObjectDeleted(store, slot);
        EXPECT_FALSE(held.Current());
        EXPECT_TRUE(neighbour.Current());
        const data::HeldSlot again(store, slot);
        data::StoreEmptied(store);
        EXPECT_FALSE(again.Current());
        EXPECT_FALSE(neighbour.Current());
    }
    const data::HeldSlot before(ObjectStore::Waypoints, 3);
    const std::uint64_t generation = data::SlotGeneration(ObjectStore::Waypoints, 0);
    data::StoreEmptied(ObjectStore::Waypoints);
    const data::HeldSlot during(ObjectStore::Waypoints, 3);
    data::StoreRestored(ObjectStore::Waypoints, generation);
    EXPECT_TRUE(before.Current());
    EXPECT_FALSE(during.Current());
}

}  // namespace
