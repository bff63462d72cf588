// Fuzz target: the series text of a New Zealand tile sheet and the map code of a RIK map
// piece (both come from a map file's "Map Code" line), and the tile names they give.
#include "images/nz_topo_map.h"
#include "images/rik_map.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    images::NzSeries series;
    if (images::ParseNzSeries(text, series)) {
        images::NzTileFileName("/tiles", series, series.width / images::kNzTileSize,
                               series.height / images::kNzTileSize);
    }
    int width = 0, height = 0;
    images::RikPieceSize(text, width, height);
    return 0;
}
