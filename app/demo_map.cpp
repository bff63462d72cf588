// Copying the installed demo map into the user's data folder.
#include "app/demo_map.h"

#include "data/atomic_file.h"

#include <filesystem>

namespace app {

std::string UserDemoMap(const std::string& installedDemoMap, const std::string& dataFolder)
{
    namespace fs = std::filesystem;
    if (installedDemoMap.empty() || dataFolder.empty()) return installedDemoMap;
    const fs::path installed(installedDemoMap);
    const fs::path copyFolder = fs::path(dataFolder) / "demo";
    const fs::path copy = copyFolder / installed.filename();
    std::error_code error;
    if (fs::exists(copy, error)) return copy.string();  // the user's copy, perhaps changed: kept
    fs::create_directories(copyFolder, error);
    if (error) return installedDemoMap;
    // Each file whole or not at all, the map last: a copy cut short has no map and is made
    // again at the next start.
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(installed.parent_path(), error)) {
            if (!entry.is_regular_file(error) || entry.path().filename() == installed.filename()) continue;
            data::CopyFileAtomically(entry.path().string(), (copyFolder / entry.path().filename()).string());
        }
        if (error) return installedDemoMap;
        data::CopyFileAtomically(installed.string(), copy.string());
    } catch (const data::FileWriteError&) {
        return installedDemoMap;
    }
    return copy.string();
}

}  // namespace app
