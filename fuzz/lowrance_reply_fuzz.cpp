// Fuzz target: receiver bytes through the Lowrance reply reader (resynchronisation,
// header checks, lengths) and the record decoders of every get operation, on a port
// that puts the input on the line once the request is sent (the get passes over what
// waits there before it asks).
#include "app/program_state.h"
#include "core/globals.h"
#include "gps/lowrance_link.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "fuzz/serial_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::FakeClock clock;
    static const bool initialised = [] {
        app::ResetAllState();
        core::TheSettings().SerialDriver = 1;
        platform::InstallClock(&clock);
        platform::InstallSerialPortFactory([] { return std::make_unique<fuzzinput::InputPort>(); });
        return gps::OpenGpsSerial();
    }();
    if (!initialised || size < 1) return 0;
    gps::ResetLowranceLinkState();
    fuzzinput::ServeInput({reinterpret_cast<const char*>(data) + 1, size - 1}, fuzzinput::Serving::RepliesToRequests);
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
