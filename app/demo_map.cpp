// Copying the installed demo map into the user's data folder.
#include "app/demo_map.h"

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
    for (const fs::directory_entry& entry : fs::directory_iterator(installed.parent_path(), error)) {
        if (!entry.is_regular_file(error) || entry.path().filename() == installed.filename()) continue;
        fs::copy_file(entry.path(), copyFolder / entry.path().filename(), fs::copy_options::overwrite_existing, error);
        if (error) return installedDemoMap;
    }
    // The map last, so that a copy cut short is made again at the next start.
    fs::copy_file(installed, copy, error);
    return error ? installedDemoMap : copy.string();
}

}  // namespace app
