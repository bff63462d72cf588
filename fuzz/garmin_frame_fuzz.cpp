// Fuzz target: receiver bytes through the Garmin exchange loop (frame assembly, DLE
// pairs, checksums, NAK retries, the record-length limit) on a port that serves the input.
#include "app/program_state.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/garmin_link.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string input;

// Hands out the input as the receiver's bytes; what the program sends is dropped.
class InputPort final : public platform::SerialPort {
public:
    bool Open(const std::string& device, const platform::SerialSettings&) override
    {
        device_ = device;
        return open_ = true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Configure(const platform::SerialSettings&) override { return open_; }
    int Read(unsigned char* buffer, int count, int timeoutMs) override
    {
        if (input.empty()) {
            platform::GetClock().Sleep(std::max(timeoutMs, 1));
            return 0;
        }
        const int n = std::min(count, static_cast<int>(input.size()));
        std::memcpy(buffer, input.data(), static_cast<std::size_t>(n));
        input.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    int Write(const unsigned char*, int count) override { return count; }
    int BytesWaiting() override { return static_cast<int>(input.size()); }
    std::string LastError() const override { return {}; }
    const std::string& Device() const override { return device_; }

private:
    std::string device_;
    bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::FakeClock clock;
    static const bool initialised = [] {
        app::ResetAllState();
        app::SerialDriver = 1;
        platform::InstallClock(&clock);
        platform::InstallSerialPortFactory([] { return std::make_unique<InputPort>(); });
        return gps::OpenGpsSerial();
    }();
    if (!initialised || size < 2) return 0;
    gps::ResetGarminLinkState();
    gps::GarminLink().Expected = {data[0], data[1], 0};
    input.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (gps::GarminTransact("fuzz", gps::GarminAckFrame(27), true)) {
        gps::GarminChecksumOk();
        gps::TGarminProtocolInfo info;
        gps::ApplyGarminProtocolArray(gps::GarminReceivedData(), info);
    }
    return 0;
}
