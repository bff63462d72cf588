// Fuzz target: received lines through the NMEA decoders with every option on. Each input
// is a run of lines from a receiver that has just been connected: the decoders' state
// starts afresh, so an RMC of one input does not keep GGA, GLL and VTG of later inputs
// from being decoded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/globals.h"
#include "fuzz/moving_map_nmea_host.h"
#include "gps/nmea_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MovingMapNmeaHost host;
    gps::InstallNmeaInputHost(&host);
    gps::ResetState();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    core::TheSettings().CheckNmeaChecksum = size > 0 && (data[0] & 1);
    core::TheSettings().UseDepthSentence = true;
    core::TheSettings().GpsMake = size > 1 && (data[1] & 1) ? "magellan" : "nmea";
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end + 1 - start));
        start = end + 1;
        gps::ProcessNmeaLine(line);
        gps::ProcessExternalNmeaSentence(line);
        gps::NmeaChecksumOk(line);
        gps::NmeaTimeToDateTime(line.substr(0, 8));
        gps::NmeaPositionToDegrees(line, "S");
    }
    return 0;
}
