// Magellan, MLR and $GPWPL transfers against the simulated receivers on an in-process
// port whose clock moves by each byte's wire time at 9600 baud (10 bits a byte) and by
// every wait of the program: 1000 waypoints down and up. The figure is the transfer time
// over the wire time of all bytes exchanged (Magellan goal: at most 1.5; the MLR and
// $GPWPL uploads are paced by the protocol's fixed pauses), with the round trips beside it.
#include <benchmark/benchmark.h>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "gps/magellan_commands.h"
#include "gps/magellan_link.h"
#include "gps/mlr_commands.h"
#include "gps/mlr_link.h"
#include "gps/wpl_transfer.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/magellan_receiver.h"
#include "tests/sim/mlr_receiver.h"
#include "tests/sim/sim_serial_port.h"

#include <functional>
#include <memory>

namespace {

struct Rig {
    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    std::function<std::string(std::string_view)> device;

    Rig()
    {
        core::InitGlobals();
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsBaudRate = core::TheSettings().NmeaBaudRate = 9600;
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
        core::TheSettings().WaypointCapacity = 1000;
        core::TheSettings().WaypointNameChars.reset();
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -"))
            core::TheSettings().WaypointNameChars.set(static_cast<unsigned char>(c));
        platform::InstallClock(&clock);
        gps::ResetMagellanLinkState();
        gps::ResetMlrLinkState();
        wire->wireTime = true;
        wire->device = [this](std::string_view bytes) { return device ? device(bytes) : std::string(); };
        FillWaypoints();
    }
    ~Rig() { platform::InstallClock(nullptr); }
    static void FillWaypoints()
    {
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        for (int i = 1; i <= 1000; ++i) {
            data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(i)];
            w.Name = "WP" + std::to_string(i);
            w.Description = "A COMMENT";
            w.Lat = 45 + i * 1e-3;
            w.Lon = 7 + i * 1e-3;
        }
    }
    // Runs the command and reports its ratio and round trips (host lines per 1000 waypoints).
    void Measure(benchmark::State& state, const std::string& name, const std::function<void()>& command,
                 const std::vector<std::string>& hostLines)
    {
        const std::int64_t start = clock.ticks;
        const std::int64_t bytesBefore = wire->bytesExchanged;
        const std::size_t linesBefore = hostLines.size();
        command();
        const double transferMs = static_cast<double>(clock.ticks - start);
        const double wireMs = static_cast<double>(wire->bytesExchanged - bytesBefore) * 10000.0 / 9600.0;
        state.counters["ratio_" + name] = transferMs / wireMs;
        state.counters["round_trips_" + name] = static_cast<double>(hostLines.size() - linesBefore);
    }
};

void MagellanWaypoints(benchmark::State& state)
{
    for (auto _ : state) {
        Rig rig;
        sim::MagellanReceiver receiver;
        rig.device = [&](std::string_view bytes) { return receiver.Feed(bytes); };
        rig.Measure(
            state, "magellan_waypoints_up", [] { gps::MagellanSendWaypoints("wplist"); }, receiver.fromHost);
        if (receiver.uploads.size() != 1000) state.SkipWithError("not every waypoint arrived");
        receiver.waypoints = receiver.uploads;
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        rig.Measure(state, "magellan_waypoints_down", gps::MagellanGetWaypoints, receiver.fromHost);
        if (data::WaypointTable[1000].Name != "WP1000") state.SkipWithError("not every waypoint was stored");
    }
}
BENCHMARK(MagellanWaypoints)->Iterations(1)->Unit(benchmark::kMillisecond);

void PacedWaypointUploads(benchmark::State& state)
{
    for (auto _ : state) {
        Rig rig;
        sim::MlrReceiver receiver;
        rig.device = [&](std::string_view bytes) { return receiver.Feed(bytes); };
        rig.Measure(
            state, "mlr_waypoints_up", [] { gps::MlrSendWaypoints("wplist"); }, receiver.fromHost);
        rig.Measure(
            state, "gpwpl_waypoints_up", [] { gps::SendWplWaypoints("wplist"); }, receiver.fromHost);
        if (receiver.fromHost.size() != 2000) state.SkipWithError("not every waypoint was sent");
    }
}
BENCHMARK(PacedWaypointUploads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
