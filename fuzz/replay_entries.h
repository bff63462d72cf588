// The table of the fuzz targets built into the replay program: each target's source is
// compiled with its entry point renamed to <target>_entry, and the build writes the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzzreplay {

struct Entry {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

std::span<const Entry> Entries();

}  // namespace fuzzreplay
