// Fuzz target: the waypoint file reader on arbitrary bytes.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/waypoint_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        app::ResetAllState();
        return true;
    }();
    (void)initialised;
    for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
    bool full = false;
    data::StoreWaypointFileText(std::string(reinterpret_cast<const char*>(data), size),
                                data::WaypointFieldDefaults::FromSettings(), full);
    return 0;
}
