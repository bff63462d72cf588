// A simulated device behind a pseudo-terminal, served by a thread of its own: programs
// (ours or another one) open DevicePath() as the device's serial port. What they write
// goes to `respond`, whose answer is written back; `idle` may add bytes on every pass
// (about every 20 ms, and on every Settle). Both run under the server's lock.
//
// A program in this process can run on PtyClock: its pauses then take no real time, yet
// each one first lets the device answer everything written so far, so a time-out means
// the device stayed silent, whatever the machine's load.
#pragma once

#include "platform/clock.h"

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
    // Runs the function once the device has read all that came, while the server holds
    // it still.
    void WithLock(const std::function<void()>& fn);
    // The master side, for reading the line settings the program chose (tcgetattr).
    int Master() const { return master_; }
    // Returns once the device has read and answered all the program wrote, and the
    // answer is in the program's receive queue (or the queue is full).
    void Settle();
    // The bytes sent that the program has not read yet (a port opened anew drops them).
    // Only from `respond`, `idle` or WithLock, which hold the server.
    std::size_t Unread() const;

private:
    void Serve();
    // One pass under the lock: read what came, answer, add the idle bytes, write what
    // fits. True when something was read.
    bool Pass();

    Respond respond_;
    Idle idle_;
    std::mutex lock_;
    std::string outbox_;  // answers the line could not take yet
    int master_ = -1;
    int slaveKeep_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A fake clock for a program that talks to a PtyServer: every pause first settles the
// device, then moves the clock by the pause. Safe to read from the server's thread.
class PtyClock final : public platform::Clock {
public:
    explicit PtyClock(PtyServer& server) : server_(server) {}
    ~PtyClock() override
    {
        if (&platform::GetClock() == this) platform::InstallClock(nullptr);  // a test that ended early
    }
    PtyClock(const PtyClock&) = delete;
    PtyClock& operator=(const PtyClock&) = delete;
    std::int64_t TickCount() override { return ticks_; }
    double Now() override { return kStart + ticks_ / 86400000.0; }
    int UtcOffsetMinutes() override { return 0; }
    double UtcNow() override { return Now(); }
    void Sleep(int milliseconds) override
    {
        server_.Settle();
        ticks_ += milliseconds;
    }

private:
    static constexpr double kStart = 45000.0;  // 15 Mar 2023
    PtyServer& server_;
    std::atomic<std::int64_t> ticks_{0};
};

}  // namespace sim
