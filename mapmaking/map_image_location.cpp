// Rewriting the image line of map data files.
#include "mapmaking/map_image_location.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "platform/folder_walk.h"
#include "platform/profile_file.h"
#include "platform/system_reason.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/map_opening.h"
#include "mapmaking/import_support.h"

namespace mapmaking {

namespace {

// The header every map data file starts with, whatever its version.
constexpr std::string_view MapFileSignature = "Trovimapper Map Data File";

using LineChange = std::function<std::string(const std::string&)>;

// A map file of the folder, however many of its names lead to it: read under the first of
// them and written once, under its first name that is no link (a hard-linked map is written
// in place, so that its names stay one file) or, when only links lead to it, where they
// lead (so that they stay links).
struct MapFileToRewrite {
    std::string read;
    std::string written;    // empty: where the links lead could not be found
    bool inFolder = false;  // written under a name of the listed folder
};

// The map's text with line 3 changed; none when the file is no map data file.
std::optional<std::string> WithImageLineChanged(std::string text, const std::string& path, const LineChange& change)
{
    if (text.rfind(MapFileSignature, 0) != 0) return std::nullopt;
    std::size_t start = 0;
    for (int line = 1; line < 3; ++line) {
        start = text.find('\n', start);
        if (start == std::string::npos) return std::nullopt;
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
    text.replace(start, end - start, core::OneLineText(platform::PathToFileText(change(image))));
    return text;
}

void WriteMapText(const std::string& path, bool inFolder, const std::string& text)
{
    data::AtomicFileWriter writer(path);
    // The run looks for the temporaries of killed writes in the listed folder once, and makes
    // the renames there durable once at its end.
    if (inFolder) {
        writer.LeaveStaleTemporaries();
        writer.SkipFolderSync();
    }
    writer.Write(text);
    writer.Commit();
}

std::string Failure(const char* sentence, const std::string& path, int error)
{
    return core::ResourceString(sentence, {platform::PathInMessage(path), platform::SystemReason(error ? error : EIO)});
}

// The map files of the listed folder, in name order; the names that are no links go into
// plainNames.
std::vector<MapFileToRewrite> MapFilesOf(const std::string& folder, const std::vector<platform::FolderEntry>& entries,
                                         std::vector<std::string>& plainNames, MapFilesChanged& run)
{
    std::vector<MapFileToRewrite> files;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> byFile;
    for (const platform::FolderEntry& entry : entries) {
        if (!entry.regular || entry.name[0] == '.' || core::UpperCaseText(entry.name).find(".MAP") == std::string::npos)
            continue;
        const std::string path = platform::PathInFolder(folder, entry.name);
        const auto [at, first] = byFile.try_emplace({entry.device, entry.inode}, files.size());
        if (first) files.push_back({path, {}, false});
        if (!entry.link) {
            MapFileToRewrite& file = files[at->second];
            if (!file.inFolder) file.written = path;
            file.inFolder = true;
            plainNames.push_back(entry.name);
        }
    }
    for (MapFileToRewrite& file : files) {
        if (file.inFolder) continue;
        std::error_code error;
        if (const std::filesystem::path target = std::filesystem::canonical(file.read, error); !error)
            file.written = target.string();
        else
            run.failures.push_back(Failure("Cannot open file %1: %2", file.read, error.value()));
    }
    return files;
}

MapFilesChanged RewriteMapFiles(const std::string& mapFolder, const LineChange& change)
{
    MapFilesChanged run;
    const std::string normalised = NormaliseFolder(mapFolder);
    const std::string folder = normalised.empty() ? "/" : normalised;
    std::vector<platform::FolderEntry> entries;
    errno = 0;
    if (!platform::ListFolder(folder, entries)) run.failures.push_back(Failure("Cannot open folder %1: %2", folder, errno));
    std::vector<std::string> names;
    const std::vector<MapFileToRewrite> files = MapFilesOf(folder, entries, names, run);
    // Once for the folder, not at each write: a listing per file would grow as the square of
    // the folder's size.
    data::RemoveStaleTemporaries(folder, "", [&names](std::string_view target) {
        return std::binary_search(names.begin(), names.end(), target);
    });
    std::string writtenInFolder;  // a file whose rename the folder's sync makes durable
    for (const MapFileToRewrite& file : files) {
        if (file.written.empty()) continue;
        std::string text;
        errno = 0;
        std::optional<std::string> changed;
        if (!data::ReadWholeFile(file.read, text)) {
            run.failures.push_back(Failure("Cannot read file %1: %2", file.read, errno));
        } else {
            try {
                changed = WithImageLineChanged(std::move(text), file.read, change);
            } catch (const platform::PathHoldsNul& e) {
                // An image line that no file can be named by: this map is named, the rest go on.
                run.failures.push_back(platform::PathInMessage(file.read) + ": " + e.what());
            }
        }
        if (changed && platform::IsReadOnlyFile(file.written)) {
            // As the map save: a map the user made read-only is not written over. The run
            // asks nobody; the map is named among those not written.
            run.failures.push_back(
                platform::PathInMessage(file.written) + ": " +
                core::ResourceString("This file has an attribute of Read Only and cannot be saved."));
        } else if (changed) {
            try {
                WriteMapText(file.written, file.inFolder, *changed);
                ++run.changed;
                if (file.inFolder) writtenInFolder = file.written;
            } catch (const data::FileWriteError& e) {
                run.failures.push_back(e.what());
            }
        }
        ProcessPendingMessages();
    }
    if (!writtenInFolder.empty()) {
        try {
            data::SyncFolderOf(writtenInFolder);
        } catch (const data::FileWriteError& e) {
            run.failures.push_back(e.what());
        }
    }
    return run;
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

MapFilesChanged ChangeImageFolderInMapFiles(const std::string& mapFolder, const std::string& imageFolder)
{
    return RewriteMapFiles(mapFolder, [&](const std::string& line) { return ImageLineInFolder(line, imageFolder); });
}

MapFilesChanged ChangeImageDriveInMapFiles(const std::string& mapFolder, char drive)
{
    return RewriteMapFiles(mapFolder, [drive](const std::string& line) { return ImageLineOnDrive(line, drive); });
}

std::string ChangedCountText(const MapFilesChanged& run)
{
    std::string text = std::to_string(run.changed) + core::ResourceString(" Map files have been changed");
    if (!run.failures.empty()) text += "\r\n";
    for (const std::string& failure : run.failures) text += "\r\n" + failure;
    return text;
}

}  // namespace mapmaking
