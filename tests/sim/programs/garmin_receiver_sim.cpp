// The simulated Garmin receiver as a program of its own, for trying the Garmin commands
// by hand: it prints the pseudo-terminal to set as the GPS port and serves a few
// waypoints, a route, a track log and a position stream until it is ended.
#include "tests/sim/garmin_pty_server.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
volatile std::sig_atomic_t stop = 0;
}

int main()
{
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    sim::GarminPtyServer server(sim::ModernProduct());
    server.WithReceiver([](sim::GarminReceiver& r) {
        r.waypoints = {{35, sim::D108("CAMP", 45.5, -122.25, "by the lake", 18, 0, 100)},
                       {35, sim::D108("HUT", 45.52, -122.2, "", 18, 0, 350)}};
        r.routes = {{29, sim::D201(1, "LAKE")}, {30, sim::D108("CAMP", 45.5, -122.25, "", 18, 0, 0)},
                    {98, sim::D210()}, {30, sim::D108("HUT", 45.52, -122.2, "", 18, 0, 0)}};
        r.tracks = {{99, sim::D310("DAY 1")}, {34, sim::D301(45.5, -122.25, 630720000, 100, true)},
                    {34, sim::D301(45.51, -122.23, 630720060, 120, false)}};
        r.almanac = {{31, sim::Almanac(1000, 1.0f)}};
    });
    server.SetPvtRecord(sim::D800(3, 45.5, -122.25, 1, 1, 100, -20));
    std::printf("%s\n", server.DevicePath().c_str());
    std::fflush(stdout);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
