// Fuzz target: companion file bytes through the world file, ".sdw", the three FGDC
// layouts and the GeoTIFF listing readers (the first byte picks one).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mapmaking/image_georef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    using Parser = void (*)(const std::string&, mapmaking::TImageGeoref&);
    const Parser parsers[] = {mapmaking::ParseWorldFile, mapmaking::ParseSdwFile,      mapmaking::ParseFgdcText,
                              mapmaking::ParseFgdcTagged, mapmaking::ParseFgdcKeyValue, mapmaking::ParseGeoTiffListing};
    mapmaking::TImageGeoref g;
    parsers[data[0] % 6](bytes, g);
    if (g.ScaleText.size() > 20) std::abort();
    return 0;
}
