// Fuzz target: received Magellan and MLR sentence fields, MLR binary records and $GPWPL
// sentences through their decoders.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gps/magellan_commands.h"
#include "gps/mlr_commands.h"
#include "gps/mlr_link.h"
#include "gps/wpl_transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    double lat = 0, lon = 0;
    gps::DecodeMagellanPosition(input, lat, lon);
    gps::MagellanIconSymbol(input);
    gps::CountCommas(input);
    gps::DecodeWplSentence("wpl", input);
    std::string name, comment;
    int symbol = 0;
    gps::DecodeMlrIdentifier(input, name, symbol, comment);
    gps::MlrBigEndian32(input);
    gps::MlrBigEndian24(input);
    gps::MlrBigEndian16(input);
    return 0;
}
