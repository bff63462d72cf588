// Feeds arbitrary bytes to the USR reader, and writes back what it accepted.
#include "data/lowrance_usr_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    data::UsrFile file;
    std::string error;
    if (data::ParseUsrFile(std::string_view(reinterpret_cast<const char*>(data), size), file, error))
        data::FormatUsrFile(file);
    return 0;
}
