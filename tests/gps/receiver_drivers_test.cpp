// The receiver makes' driver rows against the configuration's make list and the main
// window's menu table: every make the user can pick has its driver, every driver is
// reachable from a make, and each driver's menu is the one its make shows. Then each
// make's facts against the answers the program used to give by comparing make names.
#include "gps/receiver_drivers.h"

#include "core/globals.h"
#include "core/menu_tables.h"
#include "core/receiver_makes.h"
#include "core/receiver_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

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
        ASSERT_NE(driver.make, nullptr);
        EXPECT_EQ(keywords.count(driver.make->keyword), 1u) << driver.make->keyword;
        const core::StateChanges menus = core::ReceiverMenuStates(driver.make->keyword, "");
        const bool shown = std::any_of(menus.begin(), menus.end(), [&](const core::StateChange& c) {
            return c.prop == core::StateProp::Visible && c.value && c.name == driver.make->menu;
        });
        EXPECT_TRUE(shown) << driver.make->keyword << " " << driver.make->menu;
    }
    EXPECT_EQ(gps::ReceiverDrivers().size(), core::ReceiverMakes().size());
    // A caption is not a keyword: such a setting names no make.
    EXPECT_EQ(gps::FindReceiverDriver("NMEA only"), nullptr);
}

// What the program decided for each make setting before the make table held it.
struct MakeCase {
    const char* setting;
    bool routesFromZero;       // GpsMake == "garmin" || "mlr"
    bool sendsSingleWaypoint;  // "lowrance", "garmin", "magellan", "mlr" or "silva"
    bool nmeaOnly;             // "nmea"
    bool pvtDatum;             // "garmin" with "Use PVT"
    bool routeTransfers;       // the route editor's transfers: the five receiver makes
    bool sendsWaypoints;       // a sender for the waypoint list: every make
    bool symbolSetCreate;      // "garmin"
    bool wgs84;                // "garmin"
    std::vector<std::string> baudRates;  // "garmin" 9600, "mlr" 4800, "silva" 4800 or 19200
    int simulated;             // SimulatedGPS1: 1 enabled, 0 disabled, -1 left alone
};

TEST(ReceiverDrivers, EachMakeAnswersItsFactsAsTheMakeNamesDid)
{
    const MakeCase cases[] = {
        {"garmin", true, true, false, true, true, true, true, true, {"9600"}, 1},
        {"lowrance", false, true, false, false, true, true, false, false, {}, 1},
        {"magellan", false, true, false, false, true, true, false, false, {}, 0},
        {"mlr", true, true, false, false, true, true, false, false, {"4800"}, 0},
        {"silva", false, true, false, false, true, true, false, false, {"4800", "19200"}, 0},
        {"nmea", false, false, true, false, false, true, false, false, {}, -1},
        {"", false, false, false, false, false, false, false, false, {}, -1},
        {"NMEA only", false, false, false, false, false, false, false, false, {}, -1},
    };
    const std::string savedMake = core::TheSettings().GpsMake;
    const bool savedPvt = core::TheSettings().UsePvt;
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(c.setting);
        core::TheSettings().GpsMake = c.setting;
        const core::ReceiverMake* make = core::ConfiguredMake();
        const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
        const bool known = c.sendsWaypoints;
        ASSERT_EQ(make != nullptr, known);
        ASSERT_EQ(driver != nullptr, known);

        for (const bool pvt : {false, true}) {
            core::TheSettings().UsePvt = pvt;
            EXPECT_EQ(gps::GarminFramesConfigured(), c.pvtDatum && pvt) << pvt;
        }

        core::ObjectPopupContext popup;
        popup.gpsMake = c.setting;
        const core::StateChanges popupChanges = core::ObjectPopupStates(popup).changes;
        const auto upload = std::find_if(popupChanges.begin(), popupChanges.end(),
                                         [](const core::StateChange& s) { return s.name == "UploadSingleWaypoint1"; });
        ASSERT_NE(upload, popupChanges.end());
        EXPECT_EQ(upload->value, c.sendsSingleWaypoint);

        const core::StateChanges menus = core::ReceiverMenuStates(c.setting, "");
        const auto last = [&](const char* name) {
            int value = -1;
            for (const core::StateChange& s : menus)
                if (s.name == name && s.prop == core::StateProp::Enabled) value = s.value ? 1 : 0;
            return value;
        };
        EXPECT_EQ(last("SimulatedGPS1"), c.simulated);
        EXPECT_EQ(last("bShowGPS"), c.nmeaOnly ? 0 : 1);

        if (!known) continue;
        EXPECT_EQ(make->routesFromZero, c.routesFromZero);
        EXPECT_EQ(make->nmeaOnly, c.nmeaOnly);
        EXPECT_EQ(make->createsSymbolSets, c.symbolSetCreate);
        EXPECT_EQ(make->wgs84Transfers, c.wgs84);
        EXPECT_EQ(std::vector<std::string>(make->transferBaudRates.begin(), make->transferBaudRates.end()),
                  c.baudRates);
        EXPECT_EQ(driver->sendSingleWaypoint != nullptr, c.sendsSingleWaypoint);
        EXPECT_EQ(driver->sendRoute != nullptr, c.routeTransfers);
        EXPECT_EQ(driver->getRoute != nullptr, c.routeTransfers);
        EXPECT_NE(driver->sendWaypoints, nullptr);
    }
    core::TheSettings().GpsMake = savedMake;
    core::TheSettings().UsePvt = savedPvt;
}

}  // namespace
