// The receiver makes' driver rows against the configuration's make list and the main
// window's menu table: every make the user can pick has its driver, every driver is
// reachable from a make, and each driver's menu is the one its make shows.
#include "gps/receiver_drivers.h"

#include "core/menu_tables.h"
#include "core/receiver_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

TEST(ReceiverDrivers, EveryMakeOfTheConfigurationHasItsDriverAndEveryDriverAMake)
{
    std::set<std::string> keywords;
    for (const core::TGpsMakeRow& make : core::GpsMakeTable()) {
        keywords.insert(make.Keyword);
        const gps::ReceiverDriver* driver = gps::FindReceiverDriver(make.Keyword);
        ASSERT_NE(driver, nullptr) << make.Caption;
        EXPECT_TRUE(driver->openLink && driver->closeLink && driver->decodeLine) << make.Caption;
    }
    for (const gps::ReceiverDriver& driver : gps::ReceiverDrivers()) {
        EXPECT_EQ(keywords.count(driver.keyword), 1u) << driver.keyword;
        const core::StateChanges menus = core::ReceiverMenuStates(driver.keyword, "");
        const bool shown = std::any_of(menus.begin(), menus.end(), [&](const core::StateChange& c) {
            return c.prop == core::StateProp::Visible && c.value && c.name == driver.menu;
        });
        EXPECT_TRUE(shown) << driver.keyword << " " << driver.menu;
    }
    // A caption is not a keyword: such a setting names no make.
    EXPECT_EQ(gps::FindReceiverDriver("NMEA only"), nullptr);
}

}  // namespace
