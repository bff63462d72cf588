// Fuzz target: the route file reader on arbitrary bytes.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/route_file.h"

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
    data::ClearRouteTable(0.0);
    data::StoreRouteFileText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
