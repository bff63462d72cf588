// A waypoint placed with the waypoint tool takes the default symbol only while the symbol
// list of the set in use has it; past the list's end it gets the first symbol, or the
// Garmin "Waypoint" symbol (70) with the Garmin set.
#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "mapview/ui/map_pane.h"
#include "mapview/map_click_actions.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

struct NewWaypointSymbol : testsupport::DemoMapTest {};

TEST_F(NewWaypointSymbol, DefaultSymbolOutsideTheListFallsBack)
{
    const struct {
        const char* set;  // "magellan" lists 20 symbols, "garmin" the 119 of its table
        int defaultSymbol;
        int placed;
    } cases[] = {
        {"magellan", 12, 12},
        {"magellan", 40, 0},
        {"garmin", 8, 8},
        {"garmin", 500, 70},
    };
    QAbstractButton* tool = form->Button("bWaypoint");
    ASSERT_NE(tool, nullptr);
    tool->click();
    ASSERT_EQ(core::TheMapSession().MapToolMode, mapview::kToolWaypoint);
    int column = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " " + std::to_string(c.defaultSymbol));
        core::TheSettings().SymbolSetName = c.set;
        core::TheSettings().DefaultWaypointSymbol = c.defaultSymbol;
        const int slot = data::FindFreeWaypointSlot();
        ASSERT_GT(slot, 0);
        const QPoint at(100 + 60 * column++, 120);
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_FALSE(data::WaypointTable[static_cast<std::size_t>(slot)].Name.empty());
        EXPECT_EQ(data::WaypointTable[static_cast<std::size_t>(slot)].Symbol, c.placed);
    }
    tool->click();
}

}  // namespace
