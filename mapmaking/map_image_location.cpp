// Rewriting the image line of map data files.
#include "mapmaking/map_image_location.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/cp1252.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/map_opening.h"
#include "mapmaking/import_support.h"

namespace mapmaking {

namespace {

// The header every map data file starts with, whatever its version.
constexpr std::string_view MapFileSignature = "Trovimapper Map Data File";

// Rewrites line 3 of one file through the atomic writer; false when the file is no map
// data file or cannot be read.
bool RewriteImageLine(const std::string& path, const std::function<std::string(const std::string&)>& change)
{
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
    data::WriteFileAtomically(path, text);
    return true;
}

int RewriteMapFiles(const std::string& mapFolder, const std::function<std::string(const std::string&)>& change)
{
    std::error_code error;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(NormaliseFolder(mapFolder), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error) || name.empty() || name[0] == '.') continue;
        if (core::UpperCaseText(name).find(".MAP") != std::string::npos) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    int changed = 0;
    // A file that cannot be written ends the run: its failure leaves, not a count without it.
    for (const std::string& file : files) {
        if (RewriteImageLine(file, change)) ++changed;
        ProcessPendingMessages();
    }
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
