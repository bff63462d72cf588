// Fuzz target: receiver bytes through the Garmin downloads: the product data and protocol
// array of the link start (GarminReadProductData), then the waypoint, route, track and
// almanac packet sequences and their record decoders, on a port that serves the input.
// The first byte picks the download.
#include "gps/garmin_commands.h"
#include "gps/garmin_link.h"
#include "fuzz/serial_fuzz_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    fuzzinput::StartReceiverRun("garmin", data + 1, size - 1, fuzzinput::Serving::AllAtOnce);
    switch (data[0] % 6) {
        case 0:
            if (gps::OpenGpsSerial()) gps::GarminReadProductData();
            break;
        case 1:
            gps::GarminGetWaypoints();
            break;
        case 2:
            gps::GarminGetRoutes();
            break;
        case 3:
            gps::GarminGetSelectedRoute(1 + (data[0] >> 3) % 20);
            break;
        case 4:
            gps::GarminGetTrack();
            break;
        default:
            gps::GarminGetAlmanac();
            break;
    }
    return 0;
}
