// Object tables: capacity limits with their warnings and the emptied-slot values that
// files and windows rely on.
#include "data/object_tables.h"

#include "core/globals.h"
#include "tests/support/object_store_fixture.h"

namespace {

using testsupport::ObjectStoreTest;

class ObjectTablesTest : public ObjectStoreTest {};

TEST_F(ObjectTablesTest, CapacitiesAboveTheirLimitsAreCutWithAWarning)
{
    core::TheSettings().WaypointCapacity = 1500;
    core::TheSettings().EventCapacity = 1000;
    core::TheSettings().NumRoutes = 101;
    core::TheSettings().NumRouteWaypoints = 300;
    EXPECT_TRUE(data::EnforceCapacityLimits());
    EXPECT_EQ(core::TheSettings().WaypointCapacity, 1000);
    EXPECT_EQ(core::TheSettings().EventCapacity, 1000);
    EXPECT_EQ(core::TheSettings().NumRoutes, 100);
    EXPECT_EQ(core::TheSettings().NumRouteWaypoints, 255);
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{
                  "The Number of Waypoints specified for the GPS exceeded the capacity of the Software and has been reduced.",
                  "The Number of Routes specified for the GPS exceeded the capacity of the Software and has been reduced.",
                  "The Number of Waypoints per Route specified for the GPS exceeded the capacity of the Software and has been reduced."}));
    EXPECT_FALSE(data::EnforceCapacityLimits());
}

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

}  // namespace
