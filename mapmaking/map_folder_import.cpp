// Map folder import: the copy of a tree of map files with their image lines repaired.
#include "mapmaking/map_folder_import.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

#include "platform/cp1252.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "mapmaking/import_support.h"
#include "platform/dialogs.h"

namespace mapmaking {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t ImageLine = 2;  // line 3 of a map file names its image

bool Hidden(const fs::directory_entry& entry) { return entry.path().filename().string().rfind('.', 0) == 0; }

// A folder to enter: a real folder (not a link) on the device of the search.
bool Enterable(const fs::directory_entry& entry, dev_t device)
{
    std::error_code error;
    if (!entry.is_directory(error) || entry.is_symlink(error)) return false;
    struct stat st {};
    return stat(entry.path().c_str(), &st) == 0 && st.st_dev == device;
}

std::string Search(const fs::path& folder, const std::string& upperName, dev_t device)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (Hidden(entry)) continue;
        if (Enterable(entry, device)) {
            if (std::string found = Search(entry.path(), upperName, device); !found.empty()) return found;
        } else if (!entry.is_directory(error) && core::UpperCaseText(entry.path().filename().string()) == upperName) {
            return entry.path().string();
        }
        ProcessPendingMessages();
    }
    return {};
}

// The entry of the folder named like `name` in upper case; empty when none.
std::string FindBeside(const fs::path& folder, const std::string& upperName)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (!entry.is_directory(error) && core::UpperCaseText(entry.path().filename().string()) == upperName)
            return entry.path().string();
    return {};
}

struct Copy {
    std::string source, destination, searchRoot;
    MapFolderCopy result;
};

// Where the image the line names is: beside the map, else on the volume; each path the
// line may name (the code page or UTF-8) is looked for in both before the next.
std::string ImagePath(const Copy& copy, const fs::path& mapFile, const std::string& imageText)
{
    const std::vector<std::string> readings = platform::PathReadings(imageText);
    const std::string name = core::ExtractFileName(readings.front());
    if (name.empty()) return readings.front();
    for (const std::string& reading : readings)
        if (std::string beside = FindBeside(mapFile.parent_path(), core::UpperCaseText(core::ExtractFileName(reading)));
            !beside.empty())
            return beside;
    const std::string root = copy.searchRoot.empty() ? VolumeRoot(mapFile.string()).string() : copy.searchRoot;
    for (const std::string& reading : readings)
        if (std::string found = root.empty() ? std::string() : FindFileOnVolume(root, core::ExtractFileName(reading));
            !found.empty())
            return found;
    return name;
}

void CopyMapFile(Copy& copy, const fs::path& from, const std::string& to)
{
    const std::runtime_error unreadable(core::ResourceString("Cannot open file") + " " + from.string());
    std::ifstream in(from, std::ios::binary);
    if (!in) throw unreadable;
    data::AtomicFileWriter out(to);
    std::string line;
    for (std::size_t n = 0; core::ReadTextLine(in, line); ++n)
        out.WriteLine(n == ImageLine ? platform::PathToFileText(ImagePath(copy, from, line)) : line);
    // A read that failed part-way would commit a cut copy.
    if (in.bad()) throw unreadable;
    out.Commit();
    ++copy.result.count;
}

void Walk(Copy& copy, const std::string& sub)
{
    std::error_code error;
    for (const fs::directory_entry& entry : ImportFolderEntries(copy.source + sub, copy.result.unreadFolders)) {
        if (Hidden(entry)) continue;
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            // The destination inside the source tree is not copied into itself.
            if (fs::equivalent(entry.path(), copy.destination, error)) continue;
            fs::create_directory(copy.destination + sub + name, error);
            Walk(copy, sub + name + "/");
        } else if (core::UpperCaseText(name).find(".MAP") != std::string::npos) {
            CopyMapFile(copy, entry.path(), copy.destination + sub + name);
            ProcessPendingMessages();
        }
    }
}

}  // namespace

std::string FindFileOnVolume(const std::string& folder, const std::string& name)
{
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return {};
    return Search(folder, core::UpperCaseText(name), st.st_dev);
}

MapFolderCopy CopyMapFolder(const std::string& source, const std::string& destination, const std::string& searchRoot)
{
    Copy copy{core::AddTrailingBackslash(core::RemoveTrailingBackslash(source)),
              core::AddTrailingBackslash(core::RemoveTrailingBackslash(destination)), searchRoot, {}};
    std::error_code error;
    fs::create_directories(copy.destination, error);
    if (!fs::is_directory(copy.destination, error))
        throw data::FileWriteError(core::ResourceString("Unable to create directory") + " " + copy.destination);
    Walk(copy, "");
    return copy.result;
}

int ImportKivMaps(const std::string& source, const std::string& destination)
{
    MapFolderCopy copy;
    try {
        copy = CopyMapFolder(source, destination);
    } catch (const std::exception& e) {
        platform::MessageDlg(core::FailureText(e), platform::MsgDlgType::Error, platform::mbOK);
        return 0;
    }
    platform::ShowMessage(WithUnreadFolders(
        std::to_string(copy.count) + " " + core::ResourceString("maps were imported successfully"), copy.unreadFolders));
    return copy.count;
}

}  // namespace mapmaking
