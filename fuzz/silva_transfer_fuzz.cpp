// Fuzz target: receiver bytes through the Brunton/Silva downloads ("$PSIL" identity and
// rate sentences, then the packets of waypoints, track points and routes) on a port that
// serves the input. The first byte picks the download and the link rate.
#include "core/globals.h"
#include "gps/silva_commands.h"
#include "gps/silva_link.h"
#include "fuzz/serial_fuzz_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    fuzzinput::StartReceiverRun("silva", data + 1, size - 1, fuzzinput::Serving::AllAtOnce);
    core::TheSettings().GpsBaudRate = data[0] & 0x80 ? gps::kSilvaFastBaud : 4800;
    switch (data[0] % 4) {
        case 0:
            gps::SilvaGetWaypoints();
            break;
        case 1:
            gps::SilvaGetTrack();
            break;
        case 2:
            gps::SilvaGetRoutes(0);
            break;
        default:
            gps::SilvaGetRoutes(1 + (data[0] >> 2) % 10);
            break;
    }
    return 0;
}
