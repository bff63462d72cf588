// The simulated Garmin receiver behind a pseudo-terminal: programs (ours or another one)
// open DevicePath() as the receiver's serial port. While the receiver streams
// positions, a D800 record goes out every 100 ms.
#pragma once

#include "tests/sim/garmin_receiver.h"
#include "tests/sim/pty_server.h"

#include <chrono>
#include <functional>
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

private:
    GarminReceiver receiver_;
    std::string pvtRecord_;
    std::chrono::steady_clock::time_point nextPvt_ = std::chrono::steady_clock::now();
    PtyServer server_;  // last: its thread uses the members above
};

}  // namespace sim
