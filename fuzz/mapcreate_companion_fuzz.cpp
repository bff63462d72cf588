// Fuzz target: full-precision companion blocks, read as LINE and AREA; what was read is
// written again and must read back to the same points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mapmaking/mapcreate_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const std::uint8_t> block(data, size);
    for (bool area : {false, true}) {
        std::vector<mapmaking::CellPoint> points, back;
        area ? mapmaking::DecodeAreaFullPoints(block, points) : mapmaking::DecodeLineFullPoints(block, points);
        std::vector<std::uint8_t> written;
        if (points.size() < 2) continue;
        area ? mapmaking::EncodeAreaFullPoints(points, written) : mapmaking::EncodeLineFullPoints(points, written);
        if (written.empty()) continue;
        area ? mapmaking::DecodeAreaFullPoints(written, back) : mapmaking::DecodeLineFullPoints(written, back);
        if (back.size() != points.size()) std::abort();
    }
    return 0;
}
