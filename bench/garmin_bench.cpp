// Garmin transfers against the simulated receiver on an in-process port whose clock
// moves by each byte's wire time at 9600 baud (10 bits a byte) and by every wait of the
// program: 1000 waypoints (D108) and a 10,000-point track (D301), down and up. The
// figure is the transfer time over the wire time of all bytes exchanged (goal: at most
// 1.5), with the round trips per 1000 waypoints beside it.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/garmin_commands.h"
#include "gps/garmin_link.h"
#include "gps/garmin_symbols.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/garmin_receiver.h"
#include "tests/sim/sim_serial_port.h"

#include <memory>

namespace {

// Connects the program to the simulated receiver for one iteration. Bytes the program sends reach
// the receiver through the wire's device callback, and its replies return the same way, while the
// fake clock supplies the elapsed time that Measure reads. Settings and tables are globals that
// outlive a Rig, so the constructor puts them into a known state each time.
struct Rig {
    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    // Must stay declared after wire, because members are initialised in declaration order and this
    // one takes the pointer.
    sim::SimPortInstall install{wire};
    sim::GarminReceiver receiver{sim::ModernProduct()};

    Rig()
    {
        core::InitGlobals();
        bench::JoinTrackStore();
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "garmin";
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
        // The capacities equal the sizes of the two transfers, 1000 waypoints and 10,000 track
        // points; a larger transfer needs them raised too.
        core::TheSettings().WaypointCapacity = 1000;
        core::TheSettings().TrackPointCapacity = 10000;
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        platform::InstallClock(&clock);
        gps::ResetGarminLinkState();
        gps::ResetGarminSymbolTable();
        wire->wireTime = true;
        // The callback holds this, so a Rig must not be copied or moved once constructed.
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        data::ClearAllTracks(false);
    }
    ~Rig()
    {
        data::ClearAllTracks(false);
        // The destructor body runs before the members go, so the program lets go of the clock
        // while it still exists.
        platform::InstallClock(nullptr);
    }
    // Runs the command and reports its ratio.
    void Measure(benchmark::State& state, const char* name, void (*command)(), int waypoints)
    {
        // The clock, byte count and packet list keep growing across the two measurements of one
        // Rig, so each is noted beforehand and only the difference counts.
        const std::int64_t start = clock.ticks;
        const std::int64_t bytesBefore = wire->bytesExchanged;
        const std::size_t packetsBefore = receiver.fromHost.size();
        command();
        const double transferMs = static_cast<double>(clock.ticks - start);
        // Ten bits a byte at 9600 baud is about 1.04 ms, so 960 bytes come to 1000 ms.
        const double wireMs = static_cast<double>(wire->bytesExchanged - bytesBefore) * 10000.0 / 9600.0;
        state.counters[std::string("ratio_garmin_") + name] = transferMs / wireMs;
        // Each packet from the host counts as one round trip. Passing 0 leaves the counter out, so
        // the upload does not overwrite the figure of the download.
        if (waypoints > 0)
            state.counters["round_trips_per_1000_wp"] =
                static_cast<double>(receiver.fromHost.size() - packetsBefore) * 1000.0 / waypoints;
    }
};

void GarminWaypoints(benchmark::State& state)
{
    for (auto _ : state) {
        Rig rig;
        for (int i = 1; i <= 1000; ++i)
            rig.receiver.waypoints.push_back(
                {35, sim::D108("WP" + std::to_string(i), 45 + i * 1e-3, 7 + i * 1e-3, "a comment", 18, 0, 100)});
        rig.Measure(state, "waypoints_down", gps::GarminGetWaypoints, 1000);
        // The answer has to be queued first, because the command runs to its end inside Measure.
        rig.dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        rig.receiver.uploads.clear();
        // Sends what the download above left in the waypoint table, so the two measurements cannot
        // be swapped.
        rig.Measure(state, "waypoints_up", [] { gps::GarminSendWaypoints("wplist"); }, 0);
        // 1000 waypoints and two further packets; the uploads were cleared above, so nothing older
        // is counted.
        if (rig.receiver.uploads.size() != 1002) state.SkipWithError("not every waypoint arrived");
    }
}
BENCHMARK(GarminWaypoints)->Iterations(1)->Unit(benchmark::kMillisecond);

void GarminTrack(benchmark::State& state)
{
    for (auto _ : state) {
        Rig rig;
        rig.receiver.tracks.push_back({99, sim::D310("LOG")});
        // Points are one second and 0.00001 degree apart, and only the first passes true as its
        // last argument.
        for (int i = 0; i < 10000; ++i)
            rig.receiver.tracks.push_back({34, sim::D301(45 + i * 1e-5, 7 + i * 1e-5, 600000000u + i, 100, i == 0)});
        rig.Measure(state, "track_down", gps::GarminGetTrack, 0);
        // Checked before the upload, which sends this same track and expects 10,000 points and
        // three further packets.
        if (data::TrackTable[1].PointCount != 10000) state.SkipWithError("not every point arrived");
        rig.dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        rig.receiver.uploads.clear();
        rig.Measure(state, "track_up", gps::GarminSendTrack, 0);
        if (rig.receiver.uploads.size() != 10003) state.SkipWithError("not every point was sent");
    }
}
BENCHMARK(GarminTrack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
