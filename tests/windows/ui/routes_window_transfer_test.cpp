// Send and Get of the route editor through the configured make's route routines,
// against the simulated Garmin and Lowrance receivers on an in-process port, and the
// makes that have none.
#include "windows/ui/routes_window.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "gps/garmin_link.h"
#include "gps/lowrance_link.h"
#include "gps/serial_link.h"
#include "tests/sim/garmin_receiver.h"
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/object_store_fixture.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace windows {
namespace {

using platform::ModalResult;

// Drives the route editor's Send and Get buttons end to end: a click passes through the configured
// make's link routines onto the wire, and a simulated receiver answers it. The tests then compare
// the uploads, the route table, the questions asked and the status line. SetUp selects neither
// receiver, so the derived fixtures choose the make and attach their own. Answers have to be
// queued before a click, because the transfer has run by the time the click returns.
class RoutesWindowTransferTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        // With both datum indexes equal no datum shift is due, so WP3 can be expected at exactly
        // 53, 13 on the wire.
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        core::TheSettings().WaypointNameLength = 10;
        core::TheSettings().NumRoutes = 3;
        core::TheSettings().NumRouteWaypoints = 50;
        // Slot numbers start at 1 and match the names: slot 3 is WP3 at latitude 53, longitude 13.
        for (int w = 1; w <= 4; ++w) {
            data::WayPoints& wp = data::WaypointTable[static_cast<std::size_t>(w)];
            wp.Name = "WP" + std::to_string(w);
            wp.Lat = 50 + w;
            wp.Lon = 10 + w;
        }
    }
    void TearDown() override
    {
        // The wire and the port installation are members and outlive TearDown, so the port is
        // closed while both still exist.
        gps::CloseGpsSerial();
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    // Points 1.. of the route, with gaps where the number is 0.
    static void Fill(int route, std::initializer_list<int> waypoints)
    {
        data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(route)];
        r.Name = "ROUTE" + std::to_string(route);
        // Clears what an earlier Fill left behind. The Lowrance test fills route 2 with three
        // entries and later with one.
        for (data::RouteWpRecord& point : r.Wprr) point = {};
        int p = 1;
        for (int w : waypoints) {
            data::RouteWpRecord& point = r.Wprr[static_cast<std::size_t>(p++)];
            // The slot has been taken by now, so a 0 leaves a cleared slot in the middle: {3, 0,
            // 1} uses slots 1 and 3 and leaves 2 empty.
            if (w == 0) continue;
            const data::WayPoints& wp = data::WaypointTable[static_cast<std::size_t>(w)];
            point.WaypointNumber = w;
            point.Name = wp.Name;
            point.Lat = wp.Lat;
            point.Lon = wp.Lon;
            point.Symbol = 18;
        }
        // Gaps count as points here: after {3, 0, 1} p is 4 and the count 3, although two slots
        // are used.
        r.RoutePointCount = p - 1;
    }
    // Gives the waypoint numbers in route order with the gaps dropped, so {4, 0, 2} reads back as
    // {4, 2}. It scans the slots instead of trusting RoutePointCount, so a number left beyond the
    // count would show up.
    static std::vector<int> Points(int route)
    {
        std::vector<int> numbers;
        for (int p = 1; p <= data::RoutePointSlots; ++p)
            if (const int w =
                    data::RouteTable[static_cast<std::size_t>(route)].Wprr[static_cast<std::size_t>(p)].WaypointNumber)
                numbers.push_back(w);
        return numbers;
    }
    // The editor with the row of the route selected.
    std::unique_ptr<TfmRoutes> Editor(int row)
    {
        auto window = std::make_unique<TfmRoutes>();
        // The row is a list position, not a route number: row 1 is route 1 under Garmin but route
        // 2 under Lowrance.
        window->RefreshRouteList(false, row);
        return window;
    }

    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    // Declared after the wire because it is built from it, and members are initialised in
    // declaration order.
    sim::SimPortInstall install{wire};
};

class GarminRoutesTest : public RoutesWindowTransferTest {
protected:
    void SetUp() override
    {
        RoutesWindowTransferTest::SetUp();
        core::TheSettings().GpsMake = "garmin";
        // The receiver belongs to the derived class and is destroyed before the wire, so the
        // lambda must not be called after TearDown has closed the port.
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    sim::GarminReceiver receiver{sim::ModernProduct()};
};

TEST_F(GarminRoutesTest, SendUploadsTheSelectedRoutesUsedPointsInOrder)
{
    // The gap between waypoints 3 and 1 must not reach the receiver, and route 2 must not be sent
    // at all.
    Fill(1, {3, 0, 1});
    Fill(2, {4});
    auto window = Editor(1);  // Garmin lists route 0 first
    dialogs.messageAnswers = {ModalResult::Yes};
    window->bSendClick();

    std::vector<int> ids;
    for (const sim::Packet& p : receiver.uploads) ids.push_back(p.id);
    // In order: the record count, the route header, WP3, the link, WP1 and the closing packet. The
    // check is an ASSERT because the lines below index into the uploads.
    ASSERT_EQ(ids, (std::vector<int>{27, 29, 30, 98, 30, 12}));
    EXPECT_EQ(receiver.uploads[0].data, sim::Le(4, 2));  // header, two points and the link between
    // The header starts with the route number as one byte, followed by the name; the comparison
    // stops after the name.
    EXPECT_EQ(receiver.uploads[1].data.substr(0, 7), std::string("\x01ROUTE1"));
    // Bytes 4-5 hold the symbol, which goes through the receiver's symbol table.
    const auto withoutSymbol = [](std::string record) { return record.erase(4, 2); };
    EXPECT_EQ(withoutSymbol(receiver.uploads[2].data), withoutSymbol(sim::D108("WP3", 53, 13, "", 18, 0, 0)));
    EXPECT_EQ(withoutSymbol(receiver.uploads[4].data), withoutSymbol(sim::D108("WP1", 51, 11, "", 18, 0, 0)));
    EXPECT_EQ(hooks.status[0], "Route Sent");
    EXPECT_FALSE(wire->open);
}

TEST_F(GarminRoutesTest, GetReplacesOnlyTheSelectedRouteAndAsksOnce)
{
    Fill(1, {1, 2});
    Fill(2, {4});
    // The receiver holds two routes. Number 1 has one waypoint the table knows and one it does
    // not; number 2 must be passed over although it arrives in the same download.
    receiver.routes = {{29, sim::D201(1, "LAKE")},  {30, sim::D108("WP3", 53, 13, "", 18, 0, 0)},
                       {98, sim::D210()},           {30, sim::D108("NEW", 5, 6, "", 18, 0, 0)},
                       {29, sim::D201(2, "OTHER")}, {30, sim::D108("WP1", 51, 11, "", 18, 0, 0)}};
    auto window = Editor(1);
    dialogs.messageAnswers = {ModalResult::Yes};
    window->bGetClick();

    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Get the Selected Route from the GPS"});
    EXPECT_EQ(data::RouteTable[1].Name.substr(0, 4), "LAKE");
    const std::vector<int> points = Points(1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], 3);  // found by name
    // NEW matches no name in the table, so it gets a slot of its own. The test reads the slot
    // number from the route instead of fixing it.
    EXPECT_EQ(data::WaypointTable[static_cast<std::size_t>(points[1])].Name, "NEW");
    EXPECT_EQ(Points(2), std::vector<int>{4});  // the other route stays as it was
    EXPECT_EQ(window->RoutesView->topLevelItemCount(), 3);
    EXPECT_EQ(window->SelectedRow(), 1);
}

TEST_F(GarminRoutesTest, GetOfARouteTheReceiverLacksSaysSo)
{
    Fill(2, {1});
    receiver.routes = {{29, sim::D201(1, "LAKE")}, {30, sim::D108("WP3", 53, 13, "", 18, 0, 0)}};
    auto window = Editor(2);
    // Yes answers the question, Ok closes the notice that follows.
    dialogs.messageAnswers = {ModalResult::Yes, ModalResult::Ok};
    window->bGetClick();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Get the Selected Route from the GPS",
                                                         "The selected Route does not exist in the GPS"}));
    EXPECT_TRUE(Points(2).empty());  // the download came whole without it: the receiver holds none
    EXPECT_EQ(hooks.status[0], "The selected Route does not exist in the GPS");
}

// Keeps the records it is sent, so a Get after a Send reads back what the editor uploaded.
class LowranceRoutesTest : public RoutesWindowTransferTest {
protected:
    void SetUp() override
    {
        RoutesWindowTransferTest::SetUp();
        core::TheSettings().GpsMake = "lowrance";
        receiver.routes = 3;
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    sim::LowranceReceiver receiver;
};

TEST_F(LowranceRoutesTest, SendAndGetCarryTheSelectedRouteOnly)
{
    Fill(2, {4, 0, 2});
    auto window = Editor(1);  // route 2
    dialogs.messageAnswers = {ModalResult::Yes};
    window->bSendClick();
    // Receiver route 1 (from 0): count, name of 13 bytes, numbers from 0.
    ASSERT_EQ(receiver.routeRecords.size(), 1u);
    // The count is 2 because the gap is dropped, and waypoints 4 and 2 travel as 3 and 1 in two
    // bytes each. The explicit length 13 keeps the zero padding, which a plain literal would lose
    // at the first zero.
    EXPECT_EQ(receiver.routeRecords.at(1), std::string("\x02") + std::string("ROUTE2\0\0\0\0\0\0\0", 13) +
                                               sim::LowranceReceiver::Le(3, 2) + sim::LowranceReceiver::Le(1, 2));
    EXPECT_EQ(hooks.status[0], "Route 2 Sent");
    EXPECT_FALSE(wire->open);

    // Declined: the route stays and the port stays shut.
    Fill(2, {1});
    // Noted before the declined Get, so that a single request sent in spite of the No would show.
    const std::size_t requests = receiver.requests.size();
    dialogs.messageAnswers = {ModalResult::No};
    window->bGetClick();
    EXPECT_EQ(Points(2), std::vector<int>{1});
    EXPECT_EQ(receiver.requests.size(), requests);

    dialogs.messageAnswers = {ModalResult::Yes};
    window->bGetClick();
    EXPECT_EQ(data::RouteTable[2].Name, "ROUTE2");
    // Route 2 held waypoint 1 just before, so {4, 2} can only come from the record stored by the
    // Send.
    EXPECT_EQ(Points(2), (std::vector<int>{4, 2}));
    // The record carries waypoint numbers but no point names; the name agrees with slot 4 of the
    // waypoint table.
    EXPECT_EQ(data::RouteTable[2].Wprr[1].Name, "WP4");
    EXPECT_EQ(hooks.status[0], "Route 2 Received");
    EXPECT_EQ(window->RouteDetailView->topLevelItemCount(), 2);
    EXPECT_FALSE(wire->open);
}

TEST_F(RoutesWindowTransferTest, MakesWithoutRouteTransfersSayNotAvailable)
{
    for (const char* make : {"", "sim"}) {
        SCOPED_TRACE(make);
        core::TheSettings().GpsMake = make;
        Fill(1, {1, 2});
        auto window = Editor(0);
        dialogs.messageAnswers = {ModalResult::Yes};
        window->bSendClick();
        // The texts add up over both buttons and both makes, so the last one is compared.
        EXPECT_EQ(dialogs.Texts().back(), core::NotAvailableText("Send Route"));
        window->bGetClick();
        EXPECT_EQ(dialogs.Texts().back(), core::NotAvailableText("Get Route"));
        EXPECT_EQ(Points(1), (std::vector<int>{1, 2}));
        EXPECT_FALSE(wire->open);
    }
}

}  // namespace
}  // namespace windows
