// Fuzz target: region data files. The first byte picks a grid of up to 8 x 8 cells; every
// cell is read and decoded as LINE, AREA and NAME, and one cell is rewritten.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/scratch_file.h"
#include "mapmaking/mapcreate_blocks.h"
#include "mapmaking/mapcreate_region.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int rows = 1 + (data[0] & 7), cols = 1 + ((data[0] >> 3) & 7);
    const std::string name = FuzzScratchFile(data + 1, size - 1, ".rgn");
    if (name.empty()) return 0;
    const int header = 400 + rows * cols * 8;
    const mapmaking::CellFrame frame{1000, -2000, 7};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            std::vector<std::uint8_t> block;
            if (mapmaking::ReadCellBytes(name, header, cols, r, c, 4096, block) != mapmaking::CellReadStatus::Read)
                continue;
            std::vector<mapmaking::CellPoint> points;
            std::vector<mapmaking::NameRecord> names;
            mapmaking::DecodeLinePoints(block, frame, points);
            mapmaking::DecodeAreaPoints(block, frame, points);
            mapmaking::DecodeNameRecords(block, frame, names);
            std::vector<std::uint8_t> again;
            mapmaking::EncodeLinePoints(points, frame, again);
            mapmaking::EncodeNameRecords(names, frame, again);
        }
    const std::uint8_t replacement[] = {2, 1, 1, 1, 1, 0};
    mapmaking::RewriteRegionCell(name, header, rows, cols, rows / 2, cols / 2, replacement);
    std::remove(mapmaking::ChangeFileExtension(name, ".bak").c_str());
    std::remove(mapmaking::ChangeFileExtension(name, ".tmp").c_str());
    return 0;
}
