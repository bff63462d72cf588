// Rewriting the image line of map data files.
#include "mapmaking/map_image_location.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "platform/folder_walk.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/map_opening.h"
#include "mapmaking/import_support.h"

namespace mapmaking {

namespace {

// The header every map data file starts with, whatever its version.
constexpr std::string_view MapFileSignature = "Trovimapper Map Data File";

// A map file of the folder: the path it is listed under, where its image is looked for as
// the map opens it, and the file written, where a link leads (so that it stays a link).
struct MapFileToRewrite {
    std::string path;
    std::string written;
};

// Rewrites line 3 of one file through the atomic writer; false when the file is no map
// data file or cannot be read.
bool RewriteImageLine(const MapFileToRewrite& file, const std::function<std::string(const std::string&)>& change)
{
    const std::string& path = file.path;
    std::string text;
    if (!data::ReadWholeFile(path, text) || text.rfind(MapFileSignature, 0) != 0) return false;
    std::size_t start = 0;
    for (int line = 1; line < 3; ++line) {
        start = text.find('\n', start);
        if (start == std::string::npos) return false;
        ++start;
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    // The line names a path in the file's own text; the change works on the path, read the way
    // under which the changed line names an image the map then finds.
    const std::string image =
        platform::PathFromFileText(text.substr(start, end - start), [&](const std::string& reading) {
            return !data::FindMapImageQuietly(path, platform::PathToFileText(change(reading))).empty();
        });
    text.replace(start, end - start, platform::PathToFileText(change(image)));
    data::AtomicFileWriter writer(file.written);
    // The run looks for the temporaries of killed writes in the listed folder once, and makes
    // the renames there durable once at its end.
    if (file.written == file.path) {
        writer.LeaveStaleTemporaries();
        writer.SkipFolderSync();
    }
    writer.Write(text);
    writer.Commit();
    return true;
}

int RewriteMapFiles(const std::string& mapFolder, const std::function<std::string(const std::string&)>& change)
{
    const std::string folder = NormaliseFolder(mapFolder);
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(folder, entries);
    std::vector<MapFileToRewrite> files;
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    std::vector<std::string> names;
    // Each file once, however many names of the folder lead to it.
    for (const platform::FolderEntry& entry : entries) {
        if (!entry.regular || entry.name[0] == '.' || core::UpperCaseText(entry.name).find(".MAP") == std::string::npos ||
            !seen.insert({entry.device, entry.inode}).second)
            continue;
        const std::string path = (std::filesystem::path(folder) / entry.name).string();
        std::error_code error;
        if (!entry.link) {
            files.push_back({path, path});
            names.push_back(entry.name);
        } else if (const std::filesystem::path target = std::filesystem::canonical(path, error); !error) {
            files.push_back({path, target.string()});
        }
    }
    // Once for the folder, not at each write: a listing per file would grow as the square of
    // the folder's size.
    data::RemoveStaleTemporaries(folder, "", [&names](std::string_view target) {
        return std::binary_search(names.begin(), names.end(), target);
    });
    int changed = 0;
    std::string writtenInFolder;  // a file whose rename the folder's sync makes durable
    // A file that cannot be written ends the run: its failure leaves, not a count without it.
    for (const MapFileToRewrite& file : files) {
        if (RewriteImageLine(file, change)) {
            ++changed;
            if (file.written == file.path) writtenInFolder = file.path;
        }
        ProcessPendingMessages();
    }
    if (!writtenInFolder.empty()) data::SyncFolderOf(writtenInFolder);
    return changed;
}

}  // namespace

std::string ImageLineInFolder(const std::string& line, const std::string& folder)
{
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += prefix.find('\\') != std::string::npos && prefix.find('/') == std::string::npos ? '\\' : '/';
    return prefix + core::ExtractFileName(line);
}

std::string ImageLineOnDrive(const std::string& line, char drive)
{
    if (line.find(':') != 1) return line;
    std::string changed = line;
    changed[0] = drive;
    return changed;
}

int ChangeImageFolderInMapFiles(const std::string& mapFolder, const std::string& imageFolder)
{
    return RewriteMapFiles(mapFolder, [&](const std::string& line) { return ImageLineInFolder(line, imageFolder); });
}

int ChangeImageDriveInMapFiles(const std::string& mapFolder, char drive)
{
    return RewriteMapFiles(mapFolder, [drive](const std::string& line) { return ImageLineOnDrive(line, drive); });
}

}  // namespace mapmaking
