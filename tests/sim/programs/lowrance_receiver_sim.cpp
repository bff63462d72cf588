// The simulated Lowrance/Eagle receiver as a program of its own, for trying the Lowrance
// commands by hand: it prints the pseudo-terminal to set as the GPS port and serves a few
// waypoints, events, a route and a plot trail until it is ended.
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/pty_server.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

volatile std::sig_atomic_t stop = 0;

std::string Waypoint(int number, const std::string& name, double lat, double lon)
{
    using R = sim::LowranceReceiver;
    std::string padded = name;
    padded.resize(13, '\0');
    return R::Le(number, 2) + R::Le(1, 1) + R::Le(0, 1) + R::Le(sim::SimMercatorNorthing(lat), 4) +
           R::Le(sim::SimMercatorEasting(lon), 4) + padded + R::Le(630720000, 4);
}

}  // namespace

int main()
{
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    using R = sim::LowranceReceiver;
    R receiver;
    receiver.waypointRecords[0] = Waypoint(0, "CAMP", 45.5, -122.25);
    receiver.waypointRecords[1] = Waypoint(1, "HUT", 45.52, -122.2);
    receiver.eventCount = 1;
    receiver.eventRecords = {R::Le(sim::SimMercatorNorthing(45.51), 4) + R::Le(sim::SimMercatorEasting(-122.22), 4) +
                             R::Le(3, 1)};
    receiver.routeRecords[0] = R::Le(2, 1) + std::string("LAKE\0\0\0\0\0\0\0\0\0", 13) + R::Le(0, 2) + R::Le(1, 2);
    receiver.trailNorthing = sim::SimMercatorNorthing(45.5);
    receiver.trailEasting = sim::SimMercatorEasting(-122.25);
    receiver.trailDeltas.assign(50, {30, 40});
    sim::PtyServer server([&receiver](std::string_view bytes) { return receiver.Feed(bytes); });
    std::printf("%s\n", server.DevicePath().c_str());
    std::fflush(stdout);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
