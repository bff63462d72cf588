// Fuzz target: received lines through the Garmin position stream decoder.
#include "core/globals.h"
#include "fuzz/moving_map_nmea_host.h"
#include "gps/garmin_sequences.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MovingMapNmeaHost host;
    gps::InstallNmeaInputHost(&host);
    gps::DecodeGarminPvtPacket(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
