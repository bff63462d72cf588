// The fixture of the MLR command tests: a simulated line to the receiver on a simulated
// clock, whose wait hook hands the host the receiver's next pass of text output whenever
// the line is empty (or its fast dump once the line runs at 38,400 baud), scripted
// dialogs, and a time at which the user presses Stop.
#pragma once

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "gps/mlr_link.h"
#include "gps/serial_link.h"
#include "platform/dialogs.h"
#include "tests/sim/mlr_receiver.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/object_store_fixture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MlrCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "mlr";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 4800;
        core::TheSettings().WaypointNameLength = 8;
        core::TheMapSession().SourceDatumIndex = 118;
        data::ClearAllTracks(false);
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
        // The receiver sends its text output over and over while the line is open, or
        // its fast dump once the line runs at 38,400 baud; the user may press Stop.
        core::SetWaitHook([this](int ms) {
            clock.Sleep(ms);
            if (!wire->open) return;
            if (output == "fast")
                wire->toHost += receiver.Idle(wire->baud, clock.ticks);
            else if (wire->toHost.empty())
                wire->toHost = textCycle();
            if (stopAfterMs >= 0 && receiver.dumpStartedAt >= 0 && clock.ticks >= receiver.dumpStartedAt + stopAfterMs)
                gps::RequestMlrAbort();
            if (giveUpAt >= 0 && clock.ticks >= giveUpAt) gps::RequestMlrAbort();
        });
    }
    void TearDown() override
    {
        core::SetWaitHook(nullptr);
        gps::CloseGpsSerial();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }

    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    sim::MlrReceiver receiver;
    std::string output = "wpts";
    // The next pass of the text output: the simulated receiver's for `output` unless a
    // test puts another source of passes here.
    std::function<std::string()> textCycle = [this] { return receiver.TextCycle(output); };
    int stopAfterMs = -1;  // >= 0: Stop is pressed this long after the fast dump began
    std::int64_t giveUpAt = -1;  // >= 0: Stop is pressed at this time, so that a download that never ends fails

    // A case of a table starts afresh: no waypoints, routes or questions, and a receiver
    // that sends these records.
    void StartCase(const std::vector<std::string>& waypoints, const std::vector<std::string>& routes)
    {
        data::ClearWaypoints(true);
        data::ClearRoutes();
        dialogs.asked.clear();
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = waypoints;
        receiver.textRoutes = routes;
    }

    std::vector<std::string> StoredNames() const
    {
        std::vector<std::string> names;
        for (std::size_t k = 1; k < data::WaypointTable.size(); ++k)
            if (data::IsUsedSlot(data::WaypointTable[k])) names.push_back(data::WaypointTable[k].Name);
        return names;
    }
};
