// Fuzz target: receiver bytes through the Lowrance reply reader (resynchronisation,
// header checks, lengths) and the record decoders of every get operation, on a port
// that serves the input.
#include "app/program_state.h"
#include "core/globals.h"
#include "gps/lowrance_link.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
    if (!initialised || size < 1) return 0;
    gps::ResetLowranceLinkState();
    input.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    gps::LowranceWaypoint w;
    gps::LowranceRoute r;
    int symbol = 0, deltas = 0;
    double lat = 0, lon = 0;
    std::int32_t n = 0, e = 0;
    std::vector<int> es, ns;
    switch (data[0] % 6) {
        case 0:
            gps::LowranceGetWaypoint(0, w);
            break;
        case 1:
            gps::LowranceGetRoute(0, r);
            break;
        case 2:
            gps::LowranceGetEventCount();
            break;
        case 3:
            gps::LowranceGetEvent(0, symbol, lon, lat);
            break;
        case 4:
            gps::LowranceGetTrackInfo(0, n, e, deltas);
            break;
        default:
            gps::LowranceGetTrackPoints(0, 40, es, ns);
            break;
    }
    return 0;
}
