// Lowrance/Eagle transfers against the simulated receiver on an in-process port whose
// clock moves by each byte's wire time at 9600 baud (10 bits a byte) and by every wait of
// the program: 1000 waypoints and a 10,000-point plot trail, down and up, with the
// receiver's capacities set to fit. The figure is the transfer time over the wire time
// of all bytes exchanged (goal: at most 1.5), with the round trips beside it.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/lowrance_commands.h"
#include "gps/lowrance_link.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/sim_serial_port.h"

#include <memory>

namespace {

// Each benchmark builds a fresh rig that resets the program's global state, puts a fake clock and
// a simulated port in place, and connects the port to a simulated receiver. A transfer command
// then runs as it would in the program, while Measure takes the differences in clock ticks, bytes
// and requests around it. Downloads fill the program's tables and the following upload sends those
// same tables back, so the order of the two matters. The destructor removes the clock again
// because it is a member and dies with the rig.
struct Rig {
    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    // The wire comes before the install object because members are initialised in this order and
    // the install is given the wire.
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    sim::LowranceReceiver receiver;

    Rig()
    {
        core::InitGlobals();
        bench::JoinTrackStore();
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "lowrance";
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
        core::TheSettings().WaypointCapacity = 1000;
        core::TheSettings().TrackPointCapacity = 10000;
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        // An end below the start makes the reserved range empty, leaving all 1000 numbers to the
        // transfer.
        core::TheSettings().ReservedWaypointRange = {0, -1};
        platform::InstallClock(&clock);
        gps::ResetLowranceLinkState();
        receiver.waypoints = 1000;
        wire->wireTime = true;
        // The callback holds this, so a rig has to stay where it was built and must not be copied
        // or moved.
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
        // The tables are global and would otherwise still hold the objects of the rig before.
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        data::ClearAllTracks(false);
    }
    ~Rig()
    {
        data::ClearAllTracks(false);
        platform::InstallClock(nullptr);
    }
    void Measure(benchmark::State& state, const char* name, void (*command)())
    {
        const std::int64_t start = clock.ticks;
        const std::int64_t bytesBefore = wire->bytesExchanged;
        const std::size_t requestsBefore = receiver.requests.size();
        command();
        const double transferMs = static_cast<double>(clock.ticks - start);
        // Ten bits a byte at 9600 baud give 10000 / 9600, about 1.04 ms a byte, so 960 bytes take
        // 1000 ms. Ticks are taken as milliseconds, which makes the ratio a plain number.
        const double wireMs = static_cast<double>(wire->bytesExchanged - bytesBefore) * 10000.0 / 9600.0;
        state.counters[std::string("ratio_lowrance_") + name] = transferMs / wireMs;
        state.counters[std::string("round_trips_") + name] =
            static_cast<double>(receiver.requests.size() - requestsBefore);
    }
};

void LowranceWaypoints(benchmark::State& state)
{
    for (auto _ : state) {
        Rig rig;
        for (int i = 0; i < 1000; ++i) {
            std::string name = "WP" + std::to_string(i);
            // The name field has a fixed length of 13 bytes, filled up with zeros: "WP7" is
            // followed by ten of them.
            name.resize(13, '\0');
            rig.receiver.waypointRecords[i] = sim::LowranceReceiver::Le(i, 2) + sim::LowranceReceiver::Le(1, 2) +
                                              sim::LowranceReceiver::Le(sim::SimMercatorNorthing(45 + i * 1e-3), 4) +
                                              sim::LowranceReceiver::Le(sim::SimMercatorEasting(7 + i * 1e-3), 4) +
                                              name + sim::LowranceReceiver::Le(600000000, 4);
        }
        rig.Measure(state, "waypoints_down", gps::LowranceGetWaypoints);
        // The table is used from slot 1, so the thousandth waypoint lies in slot 1000, and that
        // slot alone is looked at.
        if (!data::IsUsedSlot(data::WaypointTable[1000])) state.SkipWithError("not every waypoint arrived");
        // Emptied so that the count after the upload comes from what the program sent and not from
        // the records set up above.
        rig.receiver.waypointRecords.clear();
        // A lambda without captures converts to the plain function pointer Measure takes, and
        // supplies the argument.
        rig.Measure(state, "waypoints_up", [] { gps::LowranceSendWaypoints("wplist"); });
        if (rig.receiver.waypointRecords.size() != 1000) state.SkipWithError("not every waypoint was sent");
    }
}
// The counters come from the simulated clock, not from the time column, so a single iteration is
// enough.
BENCHMARK(LowranceWaypoints)->Iterations(1)->Unit(benchmark::kMillisecond);

void LowranceTrail(benchmark::State& state)
{
    for (auto _ : state) {
        Rig rig;
        rig.receiver.trailNorthing = sim::SimMercatorNorthing(45);
        rig.receiver.trailEasting = sim::SimMercatorEasting(7);
        // The trail is a start point and one difference for each further point, so 9999
        // differences make 10000 points. The same count is expected back after the upload.
        rig.receiver.trailDeltas.assign(9999, {3, 4});
        rig.Measure(state, "trail_down", gps::LowranceGetTrack);
        if (data::TrackTable[1].PointCount != 10000) state.SkipWithError("not every point arrived");
        rig.receiver.trailDeltas.clear();
        // Sends the track that the download has just left in the table.
        rig.Measure(state, "trail_up", gps::LowranceSendTrack);
        if (rig.receiver.trailDeltas.size() != 9999) state.SkipWithError("not every point was sent");
    }
}
BENCHMARK(LowranceTrail)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
