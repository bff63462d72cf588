// Feeds arbitrary bytes to the GDM clipboard text reader.
#include "data/gdm_text.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<data::ParsedTrackPoint> points;
    data::OffEarthLines offEarth;
    data::ParseGdmText(std::string_view(reinterpret_cast<const char*>(data), size), points, offEarth);
    return 0;
}
