// Fuzz target: a map data file read by the coverage test of the map change; border
// point numbers and counts must stay inside the border arrays.
#include "fuzz/data_fuzz_input.h"
#include "navigation/map_change.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = FuzzDataFile(data, size, ".map");
    if (name.empty()) return 0;
    navigation::MapContainsPosition(false, name, 51.5, 0.5, {{50, 1}, {-10, 20}}, 118);
    navigation::MapContainsPosition(true, name, 51.5, 0.5, {}, 118);
    return 0;
}
