// For the test programs and the fuzz replay: a socket's path holds at most 107 bytes, and
// they make the program's sockets in their temporary folders, some 64 bytes below TMPDIR at
// most. Under a longer TMPDIR a run takes a private folder of its own in /tmp, as the X
// server keeps its sockets there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

inline bool TemporaryFolderTooLongForSockets()
{
    constexpr std::size_t room = 107 - 64;
    return std::filesystem::temp_directory_path().string().size() > room;
}

// A fresh folder of the run's own, "/tmp/<prefix>-XXXXXX", which the run removes.
inline std::string ShortTemporaryFolder(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder for " + pattern);
    return pattern;
}

}  // namespace platform
