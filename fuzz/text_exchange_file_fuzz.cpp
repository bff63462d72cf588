// Feeds arbitrary bytes to the text exchange file reader, waypoints and track.
#include "data/text_exchange_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    data::TextFileDatum(bytes);
    data::ParseTextFile(bytes, false, 88, 45000.0);
    data::ParseTextFile(bytes, true, 118, 45000.0);
    return 0;
}
