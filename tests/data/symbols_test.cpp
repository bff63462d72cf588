// Symbol number mappings per symbol set, and the new-waypoint defaults.
#include "data/symbols.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "data/object_tables.h"
#include "platform/clock.h"

namespace app {
namespace {

TEST(Symbols, MappingsPerSymbolSet)
{
    // A Garmin table whose records hold the numbers 70, 71, 72 ... all shown, and one
    // record (number 500) not shown.
    std::vector<data::TGarminSymbolShown> table;
    for (int i = 0; i < 119; ++i) table.push_back({1, static_cast<std::int16_t>(70 + i)});
    table[3].Shown = 0;  // number 73 is not in the list
    data::SetGarminSymbolTable(table);

    core::TheSettings().SymbolSetName = "garmin";
    EXPECT_EQ(data::SymbolCodeToListIndex(71), 1);
    EXPECT_EQ(data::SymbolListIndexToCode(1), 71);
    EXPECT_EQ(data::SymbolCodeToListIndex(74), 3);  // hidden records are not counted
    EXPECT_EQ(data::SymbolListIndexToCode(3), 74);
    EXPECT_EQ(data::SymbolCodeToListIndex(73), 73);  // not shown: unchanged
    EXPECT_EQ(data::SymbolCodeToListIndex(5), 5);
    EXPECT_EQ(data::SymbolListIndexToCode(500), 500);
    EXPECT_EQ(data::SymbolToIconIndex(71), 1);

    core::TheSettings().SymbolSetName = "garmin16";
    EXPECT_EQ(data::SymbolToIconIndex(20), 0);
    EXPECT_EQ(data::SymbolToIconIndex(15), 15);

    core::TheSettings().SymbolSetName = "other";
    EXPECT_EQ(data::SymbolToIconIndex(71), 71);
    EXPECT_EQ(data::SymbolCodeToListIndex(71), 71);
    EXPECT_EQ(data::SymbolListIndexToCode(71), 71);
    data::SetGarminSymbolTable({});
}

TEST(Symbols, NewWaypointDefaults)
{
    platform::FakeClock clock;
    clock.now = 45001.25;
    platform::InstallClock(&clock);
    core::TheSettings().SymbolSetName = "garmin";
    std::vector<data::TGarminSymbolShown> fifty;
    for (std::int16_t n = 0; n < 50; ++n) fifty.push_back({1, n});
    data::SetGarminSymbolTable(fifty);
    core::TheSettings().DefaultWaypointSymbol = 80;  // beyond the 50 icons: the Garmin "Waypoint" symbol
    core::TheSettings().DefaultWaypointFontSize = 11;
    data::WayPoints& w = data::WaypointTable[7];
    w.Name = "KEEP";
    w.Lat = 12.5;
    w.Description = "old";
    data::InitWaypointDisplay(7);
    EXPECT_EQ(w.Symbol, 70);
    EXPECT_EQ(w.State, 1);
    EXPECT_EQ(w.Altitude, -777.0f);
    EXPECT_EQ(w.Date, 45001.25);
    EXPECT_EQ(w.FontSize, 11);
    EXPECT_TRUE(w.Description.empty());
    EXPECT_EQ(w.ProximityTime, 10.0f);
    EXPECT_EQ(w.ProximityMode, 2);
    EXPECT_EQ(w.Name, "KEEP");
    EXPECT_EQ(w.Lat, 12.5);

    core::TheSettings().SymbolSetName = "other";
    core::TheSettings().DefaultWaypointSymbol = 10;
    data::InitWaypointDisplay(7);
    EXPECT_EQ(w.Symbol, 10);
    data::SetGarminSymbolTable({});
    platform::InstallClock(nullptr);
    w = data::WayPoints{};
}

}  // namespace
}  // namespace app
