// The in-process simulated serial port.
#include "tests/sim/sim_serial_port.h"

#include "platform/clock.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

// One end of the cable. The state that must outlive a port, such as the queue, the rate and the
// counters, lives in the shared SimWire, so a test can watch it while drivers open and close
// ports.
class SimSerialPort final : public platform::SerialPort {
public:
    explicit SimSerialPort(std::shared_ptr<SimWire> wire) : wire_(std::move(wire)) {}

    bool Open(const std::string& device, const platform::SerialSettings& settings) override
    {
        device_ = device;
        if (wire_->failOpen) return false;
        wire_->baud = settings.baud;
        ++wire_->opens;
        wire_->open = open_ = true;
        // Answers left over from an earlier session are dropped, so a newly opened port starts
        // with an empty queue.
        wire_->toHost.clear();
        return true;
    }
    void Close() override
    {
        // Only a port that is itself open clears the shared flag; closing an unopened one leaves
        // the wire's state alone.
        if (open_) wire_->open = false;
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    bool Configure(const platform::SerialSettings& settings) override
    {
        wire_->baud = settings.baud;
        return open_;
    }
    int Read(unsigned char* buffer, int count, int timeoutMs) override
    {
        if (!open_) return -1;
        if (wire_->toHost.empty()) {
            // The whole time-out passes on the installed clock, and 0 then means nothing came, as
            // distinct from -1 for a closed port.
            if (timeoutMs > 0) platform::GetClock().Sleep(timeoutMs);
            return 0;
        }
        const int n = std::min(count, static_cast<int>(wire_->toHost.size()));
        std::memcpy(buffer, wire_->toHost.data(), static_cast<std::size_t>(n));
        wire_->toHost.erase(0, static_cast<std::size_t>(n));
        PassWireTime(n);
        return n;
    }
    int Write(const unsigned char* data, int count) override
    {
        if (!open_ || count <= 0) return 0;
        // With writeLimit 4, a write of 10 bytes returns 4 and the device sees only those 4; the
        // caller has to send the rest.
        const int n = wire_->writeLimit >= 0 ? std::min(count, wire_->writeLimit) : count;
        PassWireTime(n);
        const std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
        if (wire_->device) wire_->toHost += wire_->device(bytes);
        return n;
    }
    int BytesWaiting() override { return open_ ? static_cast<int>(wire_->toHost.size()) : 0; }
    std::string LastError() const override { return wire_->failOpen ? device_ + ": cannot be opened" : std::string(); }
    const std::string& Device() const override { return device_; }

private:
    void PassWireTime(int bytes)
    {
        wire_->bytesExchanged += bytes;
        if (!wire_->wireTime || wire_->baud <= 0) return;
        // Ten bits a byte: at 19200 baud a byte takes about 0.52 ms, so the first moves the clock
        // by nothing and the second by 1 ms. The fraction stays in pendingMs, so short transfers
        // add up without loss.
        wire_->pendingMs += bytes * 10000.0 / wire_->baud;
        const int whole = static_cast<int>(wire_->pendingMs);
        if (whole > 0) {
            wire_->pendingMs -= whole;
            platform::GetClock().Sleep(whole);
        }
    }

    std::shared_ptr<SimWire> wire_;
    std::string device_;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<platform::SerialPort> MakeSimSerialPort(std::shared_ptr<SimWire> wire)
{
    return std::make_unique<SimSerialPort>(std::move(wire));
}

SimPortInstall::SimPortInstall(std::shared_ptr<SimWire> wire)
{
    // The factory keeps its own share of the wire, and the ports it makes all use that same one.
    platform::InstallSerialPortFactory([wire] { return MakeSimSerialPort(wire); });
}

SimPortInstall::~SimPortInstall() { platform::InstallSerialPortFactory(nullptr); }

}  // namespace sim
