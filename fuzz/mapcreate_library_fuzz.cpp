// Fuzz target: map-making library files through the line reader, then the region grid and
// cell search of every REGION line as the feature editor uses them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/scratch_file.h"
#include "mapmaking/mapcreate_region.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name = FuzzScratchFile(data, size, ".lib");
    if (name.empty()) return 0;
    std::vector<mapmaking::LibraryLine> lines;
    if (!mapmaking::ReadLibraryLines(name, lines)) return 0;
    for (const auto& line : lines) {
        if (line.keyword != mapmaking::LibraryKeyword::Region) continue;
        for (const char* version : {"1.0", "1.2"}) {
            const auto grid = mapmaking::MakeRegionGrid(line, version);
            int row = 0, col = 0;
            mapmaking::RegionContains(line, line.y0 + line.dy / 2, line.x0 + line.dx / 2);
            mapmaking::FindCell(grid, line.y0 + line.dy * 1.5, line.x0 + line.dx * 1.5, row, col);
        }
    }
    return 0;
}
