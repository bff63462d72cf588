// Fuzz target: received Magellan sentence fields and $GPWPL sentences through their decoders.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gps/magellan_commands.h"
#include "gps/wpl_transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    double lat = 0, lon = 0;
    gps::DecodeMagellanPosition(input, lat, lon);
    gps::MagellanIconSymbol(input);
    gps::CountCommas(input);
    gps::DecodeWplSentence("wpl", input);
    return 0;
}
