// The simulated Magellan receiver as a program of its own, for trying the Magellan
// commands by hand: it prints the pseudo-terminal to set as the GPS port and serves a
// few waypoints, a route and a track log until it is ended; uploads replace them.
#include "tests/sim/magellan_receiver.h"
#include "tests/sim/pty_server.h"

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
    sim::MagellanReceiver receiver;
    receiver.product = "019";  // a model without route icons, which other programs know too
    receiver.waypoints = {"PMGNWPL,4530.000,N,12215.000,W,0000328,F,CAMP,BY THE LAKE,a",
                          "PMGNWPL,4531.200,N,12212.000,W,0001148,F,HUT,,c"};
    receiver.routes = {"PMGNRTE,1,1,c,01,CAMP,a,HUT,c"};
    receiver.track = {"PMGNTRK,4530.000,N,12215.000,W,00100,M,083015.00,A,,140704",
                      "PMGNTRK,4530.600,N,12213.800,W,00120,M,083115.00,A,,140704"};
    sim::PtyServer server([&](std::string_view bytes) {
        std::string answer = receiver.Feed(bytes);
        // What was uploaded is what the receiver holds from then on.
        for (const std::string& body : receiver.uploads) {
            auto& list = body.starts_with("PMGNWPL")   ? receiver.waypoints
                         : body.starts_with("PMGNRTE") ? receiver.routes
                                                       : receiver.track;
            list.push_back(body);
        }
        receiver.uploads.clear();
        return answer;
    });
    std::printf("%s\n", server.DevicePath().c_str());
    std::fflush(stdout);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
