// A simulated device behind a pseudo-terminal, served by a thread of its own: programs
// (ours or another one) open DevicePath() as the device's serial port. What they write
// goes to `respond`, whose answer is written back; `idle` may add bytes on every pass
// (about every 20 ms). Both run under the server's lock.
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
    using Respond = std::function<std::string(std::string_view fromHost)>;
    using Idle = std::function<std::string()>;
    PtyServer(Respond respond, Idle idle = {});
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    const std::string& DevicePath() const { return path_; }
    // Runs the function while the server holds the device still.
    void WithLock(const std::function<void()>& fn);
    // The master side, for reading the line settings the program chose (tcgetattr).
    int Master() const { return master_; }

private:
    void Serve();

    Respond respond_;
    Idle idle_;
    std::mutex lock_;
    int master_ = -1;
    int slaveKeep_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sim
