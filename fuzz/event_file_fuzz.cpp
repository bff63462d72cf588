// Fuzz target: the event file reader on arbitrary bytes.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/event_file.h"
#include "data/object_tables.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parses each input as event file text into the global event table, after a program state reset
// done once per process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        app::ResetAllState();
        return true;
    }();
    (void)initialised;
    // The table outlives the call, so clearing it keeps one input's events from affecting the
    // next.
    for (auto& e : data::EventTable) e = data::ClearedEvent();
    data::StoreEventFileText(std::string(reinterpret_cast<const char*>(data), size),
                             data::EventFieldDefaults::FromSettings());
    return 0;
}
