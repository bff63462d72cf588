// Fuzz target: the Garmin symbol files, "GarminSymbolSets.dat" and "GarminSymbolNames.dat",
// read from the input.
#include "core/garmin_symbol_sets_file.h"
#include "gps/garmin_symbols.h"
#include "scratch_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzScratchFile(data, size, ".dat");
    if (path.empty()) return 0;
    core::ReadGarminSymbolSets(path);
    gps::ResetGarminSymbolTable();
    gps::LoadGarminSymbolNames(path);
    return 0;
}
