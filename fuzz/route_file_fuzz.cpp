// Fuzz target: the route file reader on arbitrary bytes. The reader only overwrites the
// records it reads and never looks at what they held, so the table is emptied once, not
// for every input (emptying 101 routes of 255 points took most of the time).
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
        data::ClearRouteTable(0.0);
        return true;
    }();
    (void)initialised;
    data::StoreRouteFileText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
