// A simulated device behind a pseudo-terminal, served by a thread of its own: programs
// (ours or another one) open DevicePath() as the device's serial port. The device
// answers the bytes it is fed and may send on its own at every turn of the loop.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace sim {

class PtyServer {
public:
    // feed: the answer to bytes from the program; idle: bytes sent unasked (may be empty).
    // Both run under the server's lock.
    PtyServer(std::function<std::string(std::string_view)> feed, std::function<std::string()> idle = {});
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    const std::string& DevicePath() const { return path_; }
    // Runs the function while the server holds the device still.
    void Locked(const std::function<void()>& fn);
    // The master side, for reading the line settings the program chose (tcgetattr).
    int Master() const { return master_; }

private:
    void Serve();

    std::function<std::string(std::string_view)> feed_;
    std::function<std::string()> idle_;
    std::mutex lock_;
    int master_ = -1;
    int slaveKeep_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sim
