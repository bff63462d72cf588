// A serial port behind which a simulated device answers in-process: what the program
// writes goes to the device at once and its answer waits in the receive queue. Reads
// that find nothing let the installed (fake) clock run for their time-out, so time-outs
// pass without waiting; optionally every byte moves the clock by its wire time.
#pragma once

#include "platform/serial_port.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sim {

// The cable shared by the ports that the drivers open and the test.
struct SimWire {
    std::function<std::string(std::string_view fromHost)> device;
    std::string toHost;         // bytes waiting to be read by the program
    int writeLimit = -1;        // >= 0: each write takes at most this many bytes (a short write)
    bool failOpen = false;
    bool wireTime = false;      // the clock moves by 10 bits a byte at the open baud rate
    int baud = 0;               // the rate of the last open
    int opens = 0;
    bool open = false;
    std::int64_t bytesExchanged = 0;
    double pendingMs = 0;       // wire time not yet passed to the clock
};

std::unique_ptr<platform::SerialPort> MakeSimSerialPort(std::shared_ptr<SimWire> wire);

// Installs the port factory for the wire; the destructor restores the termios ports.
class SimPortInstall {
public:
    explicit SimPortInstall(std::shared_ptr<SimWire> wire);
    ~SimPortInstall();
    SimPortInstall(const SimPortInstall&) = delete;
    SimPortInstall& operator=(const SimPortInstall&) = delete;
};

}  // namespace sim
