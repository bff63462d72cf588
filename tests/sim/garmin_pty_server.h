// The simulated Garmin receiver behind a pseudo-terminal: programs (ours or another one)
// open DevicePath() as the receiver's serial port. While the receiver streams
// positions, a D800 record goes out every 100 ms: of real time, or of the fake clock
// once UseFakeClock was called.
#pragma once

#include "tests/sim/garmin_receiver.h"
#include "tests/sim/pty_server.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace sim {

class GarminPtyServer {
public:
    explicit GarminPtyServer(Product product);
    GarminPtyServer(const GarminPtyServer&) = delete;
    GarminPtyServer& operator=(const GarminPtyServer&) = delete;

    const std::string& DevicePath() const { return server_.DevicePath(); }
    // Runs the function on the receiver while the server holds it still.
    void WithReceiver(const std::function<void(GarminReceiver&)>& fn);
    // The position record streamed while the stream is on.
    void SetPvtRecord(const std::string& d800);
    // The clock for the program in this process (the caller installs it); the position
    // stream runs on it from now on.
    PtyClock& UseFakeClock();

private:
    GarminReceiver receiver_;
    std::string pvtRecord_;
    std::int64_t nextPvt_ = std::numeric_limits<std::int64_t>::min();
    std::atomic<platform::Clock*> streamClock_{&platform::SystemClock()};
    PtyServer server_;  // after the members its thread uses
    PtyClock clock_{server_};
};

}  // namespace sim
