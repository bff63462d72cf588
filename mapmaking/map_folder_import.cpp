// Map folder import: the copy of a tree of map files with their image lines repaired.
#include "mapmaking/map_folder_import.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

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

std::runtime_error Unreadable(const std::string& mapFile)
{
    return std::runtime_error(core::ResourceString("Cannot open file") + " " + mapFile);
}

// The line that names the map's image; none when the file is shorter.
std::optional<std::string> ImageText(const std::string& mapFile)
{
    std::ifstream in(mapFile, std::ios::binary);
    if (!in) throw Unreadable(mapFile);
    std::string line;
    for (std::size_t n = 0; core::ReadTextLine(in, line); ++n)
        if (n == ImageLine) return line;
    if (in.bad()) throw Unreadable(mapFile);
    return std::nullopt;
}

// The copy of the map file with its image line naming image.
void WriteMapCopy(const std::string& from, const std::string& to, const std::string& image)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) throw Unreadable(from);
    data::AtomicFileWriter out(to);
    out.LeaveStaleTemporaries();  // looked for once a folder, as the walk enters it
    std::string line;
    for (std::size_t n = 0; core::ReadTextLine(in, line); ++n)
        out.WriteLine(n == ImageLine ? platform::PathToFileText(image) : line);
    // A read that failed part-way would commit a cut copy.
    if (in.bad()) throw Unreadable(from);
    out.Commit();
}

// The files of a folder by their names in upper case: the first in name order of each.
using FilesByName = std::map<std::string, std::string>;

// The files beside a map: their names as they are, so that of names differing in case only
// the one the map names is taken, and by their names in upper case, for a name the map's
// system wrote in another case.
struct FilesBeside {
    std::set<std::string> names;
    FilesByName byUpper;
};

FilesBeside ListFilesBeside(const std::string& folder)
{
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(folder, entries);
    FilesBeside files;
    for (const platform::FolderEntry& entry : entries)
        if (!entry.folder) {
            files.names.insert(entry.name);
            files.byUpper.emplace(core::UpperCaseText(entry.name), platform::PathInFolder(folder, entry.name));
        }
    return files;
}

// The file names in upper case that an image line may name, one for each reading of the
// line (the code page or UTF-8) in the order they are tried.
std::vector<std::string> ImageNames(const std::vector<std::string>& readings)
{
    std::vector<std::string> names;
    for (const std::string& reading : readings) names.push_back(core::UpperCaseText(core::ExtractFileName(reading)));
    return names;
}

// The first of the names that files holds.
std::optional<std::string> FirstFound(const std::vector<std::string>& names, const FilesByName& files)
{
    for (const std::string& name : names)
        if (const auto found = files.find(name); found != files.end()) return found->second;
    return std::nullopt;
}

// Where the first file of each name (upper case) lies under root, on root's volume. The
// search passes over hidden names, as the copy does, and ends once every name is found.
// Stopped when the user cancelled it.
bool FindFilesOnVolume(const std::string& root, const std::set<std::string>& names, FilesByName& found)
{
    platform::FolderWalkOptions options;
    options.sameVolume = true;
    platform::FolderVisitor visitor;
    visitor.entry = [&](const platform::WalkedFolder& folder, const platform::FolderEntry& entry) {
        if (const std::string upper = core::UpperCaseText(entry.name); names.contains(upper))
            found.emplace(upper, platform::PathInFolder(folder.path, entry.name));
        return found.size() < names.size();
    };
    return platform::WalkFolders(root, options, visitor).stopped && found.size() < names.size();
}

// A map whose image is not beside it: copied once the volume has been searched for it.
struct MapAwaitingImage {
    std::string from, to, root;
    std::vector<std::string> readings;
};

// One copy: each folder of the source is listed once, by the walk and, for a map whose
// image is looked for beside it, once more; the images not beside their maps are then
// looked for on each volume in one search for them all.
class Copy {
public:
    Copy(std::string source, std::string destination, std::string searchRoot)
        : source_(std::move(source)), destination_(std::move(destination)), searchRoot_(std::move(searchRoot))
    {
    }

    MapFolderCopy Run()
    {
        platform::FolderVisitor visitor;
        visitor.enter = [this](const platform::WalkedFolder& folder) { return Enter(folder); };
        visitor.entry = [this](const platform::WalkedFolder& folder, const platform::FolderEntry& entry) {
            if (core::UpperCaseText(entry.name).find(".MAP") != std::string::npos) Take(folder, entry.name);
            return true;
        };
        visitor.leave = [this](const platform::WalkedFolder& folder) { listings_.erase(folder.path); };
        try {
            result_.walk = platform::WalkFolders(source_, {}, visitor);
        } catch (...) {
            // A map that cannot be copied ends the import; the maps the walk came to before it
            // stay copied, those whose image is looked for after the walk too.
            CopyAwaiting();
            throw;
        }
        if (!result_.walk.stopped) CopyAwaiting();
        return std::move(result_);
    }

private:
    bool Enter(const platform::WalkedFolder& folder)
    {
        std::error_code error;
        if (!folder.sub.empty()) {
            // The destination inside the source tree is not copied into itself.
            if (fs::equivalent(folder.path, destination_, error)) return false;
            fs::create_directory(destination_ + folder.sub, error);
        }
        // What killed copies of maps left there, removed once for all the maps of the folder.
        data::RemoveStaleTemporaries(destination_ + folder.sub, {}, [](std::string_view target) {
            return core::UpperCaseText(std::string(target)).find(".MAP") != std::string::npos;
        });
        return true;
    }

    void Take(const platform::WalkedFolder& folder, const std::string& name)
    {
        const std::string from = platform::PathInFolder(folder.path, name), to = destination_ + folder.sub + name;
        const std::optional<std::string> text = ImageText(from);
        if (!text) return Write(from, to, {});
        std::vector<std::string> readings = platform::PathReadings(*text);
        if (core::ExtractFileName(readings.front()).empty()) return Write(from, to, readings.front());
        auto listing = listings_.find(folder.path);
        if (listing == listings_.end()) listing = listings_.emplace(folder.path, ListFilesBeside(folder.path)).first;
        for (const std::string& reading : readings)
            if (const std::string name = core::ExtractFileName(reading); listing->second.names.contains(name))
                return Write(from, to, platform::PathInFolder(folder.path, name));
        if (const std::optional<std::string> beside = FirstFound(ImageNames(readings), listing->second.byUpper))
            return Write(from, to, *beside);
        const std::string root = searchRoot_.empty() ? VolumeRoot(from).string() : searchRoot_;
        if (!root.empty())
            for (const std::string& image : ImageNames(readings)) wanted_[root].insert(image);
        awaiting_.push_back({from, to, root, std::move(readings)});
    }

    void CopyAwaiting()
    {
        std::map<std::string, FilesByName> found;
        for (const auto& [root, names] : wanted_)
            if (FindFilesOnVolume(root, names, found[root])) {
                result_.walk.stopped = true;
                return;
            }
        for (const MapAwaitingImage& map : awaiting_) {
            const std::optional<std::string> image = FirstFound(ImageNames(map.readings), found[map.root]);
            Write(map.from, map.to, image ? *image : core::ExtractFileName(map.readings.front()));
        }
    }

    void Write(const std::string& from, const std::string& to, const std::string& image)
    {
        WriteMapCopy(from, to, image);
        ++result_.count;
    }

    const std::string source_, destination_, searchRoot_;
    MapFolderCopy result_;
    std::map<std::string, FilesBeside> listings_;  // the folders being walked, by path
    std::map<std::string, std::set<std::string>> wanted_;  // the images not beside their maps, by root
    std::vector<MapAwaitingImage> awaiting_;
};

}  // namespace

namespace {

// The folder with one "/" at its end; a "\" there belongs to the folder's name.
std::string WithSlash(const std::string& folder)
{
    return core::IsBlank(folder) ? std::string() : NormaliseFolder(folder) + "/";
}

}  // namespace

MapFolderCopy CopyMapFolder(const std::string& source, const std::string& destination, const std::string& searchRoot)
{
    const std::string to = WithSlash(destination);
    std::error_code error;
    fs::create_directories(to, error);
    if (!fs::is_directory(to, error))
        throw data::FileWriteError(core::ResourceString("Unable to create directory") + " " + to);
    return Copy(WithSlash(source), to, searchRoot).Run();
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
    platform::ShowMessage(
        WithWalkReport(std::to_string(copy.count) + " " + core::ResourceString("maps were imported successfully"),
                       copy.walk));
    return copy.count;
}

}  // namespace mapmaking
