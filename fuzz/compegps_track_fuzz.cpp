// Feeds arbitrary bytes to the CompeGPS track reader.
#include "data/compegps_track.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    data::CompeGpsPreselectedDatum(data::CompeGpsDatumText(bytes));
    data::ParseCompeGpsTrack(bytes, 32, 45000.0);
    return 0;
}
