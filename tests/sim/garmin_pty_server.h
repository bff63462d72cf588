// The simulated Garmin receiver behind a pseudo-terminal, served by a thread of its
// own: programs (ours or another one) open DevicePath() as the receiver's serial port.
// While the receiver streams positions, a D800 record goes out every 100 ms.
#pragma once

#include "tests/sim/garmin_receiver.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sim {

class GarminPtyServer {
public:
    explicit GarminPtyServer(Product product);
    ~GarminPtyServer();
    GarminPtyServer(const GarminPtyServer&) = delete;
    GarminPtyServer& operator=(const GarminPtyServer&) = delete;

    const std::string& DevicePath() const { return path_; }
    // Runs the function on the receiver while the server holds it still.
    void WithReceiver(const std::function<void(GarminReceiver&)>& fn);
    // The position record streamed while the stream is on.
    void SetPvtRecord(const std::string& d800);

private:
    void Serve();

    GarminReceiver receiver_;
    std::mutex lock_;
    std::string pvtRecord_;
    int master_ = -1;
    int slaveKeep_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sim
