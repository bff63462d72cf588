// A pseudo-terminal pair standing in for a serial cable in the receiver tests: the
// program opens the device path, the simulated receiver talks through the master side.
#pragma once

#include <string>

namespace testsupport {

class GpsPty {
public:
    GpsPty();  // fails the current test when no pair can be made
    ~GpsPty();
    GpsPty(const GpsPty&) = delete;
    GpsPty& operator=(const GpsPty&) = delete;

    const std::string& DevicePath() const { return path_; }
    // Sends bytes as the receiver would (all of them, blocking).
    void Send(const std::string& bytes);
    // Collects what the program wrote until `count` bytes came or timeoutMs passed.
    std::string Receive(std::size_t count, int timeoutMs);  // 0: what has come
    // Collects what the program wrote until it ends with `end` (or timeoutMs passed, a
    // limit only for a test whose bytes never come).
    std::string ReceiveUntil(const std::string& end, int timeoutMs = 30000);

private:
    int master_ = -1;
    int slaveKeep_ = -1;  // holds the line open so that the master never sees a hang-up
    std::string path_;
};

}  // namespace testsupport
