// Feeds arbitrary bytes to the Lowrance data file's record areas, both ways.
#include "data/lowrance_data_file.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string file(reinterpret_cast<const char*>(data), size);
    std::vector<data::LowranceRecord> waypoints, events;
    data::ReadLowranceWaypoints(file, waypoints);
    data::ReadLowranceEvents(file, events);
    data::WriteLowranceWaypoints(file, events);
    data::WriteLowranceEvents(file, waypoints);
    return 0;
}
