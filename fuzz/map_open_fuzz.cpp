// Fuzz target: map data files as the program meets them by name. The first byte picks the
// path, the rest is the file:
//  0  File > Load Map opens it (its image line, the image search, the reader), then File >
//     Import Map Features adds its features and comments to the map it opened;
//  1  it lies in a searched map folder, which the map search index scans and indexes;
//  2  it is the folder index "MapFolderIndex.fdx1" of the map search, pruned at start-up,
//     brought up to date by a scan and searched; "%SCRATCH%" in it stands for the scratch
//     folder, whose name changes from run to run. The folder index must then hold only lines
//     naming an index file inside "System Files" by a plain name: any other line is foreign
//     and is dropped, and the file it names is neither written nor deleted.
// Everything lives in a scratch folder, which holds a small image for the maps to name; an
// input after which that image is gone or changed stops the target.
#include "app/program_state.h"
#include "core/exception_handler.h"
#include "core/globals.h"
#include "data/map_opening.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/idle_store_hooks.h"
#include "fuzz/small_bitmap.h"
#include "mapview/map_index.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// A control character in the text is shown as \xNN: a NUL would end it where it matters.
[[noreturn]] void Fail(const std::string& what)
{
    std::string shown;
    for (const char c : what) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
        shown += c >= 0 && c < ' ' ? std::string(hex) : std::string(1, c);
    }
    std::fprintf(stderr, "map_open_fuzz: %s\n", shown.c_str());
    std::abort();
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each line of the folder index is freed (empty or beginning with "*") or a folder, a comma
// and an index file of ours: the program's "System Files", "/" and a name without a
// separator or control character; no line holds a NUL.
void ExpectOnlyOwnIndexFiles(const std::string& program)
{
    const std::string own = "," + program + "/System Files/";
    const std::string index = FileBytes(mapview::MapFolderIndexFile(program));
    std::size_t start = 0;
    for (std::size_t end; (end = index.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = index.substr(start, end - start);
        const std::size_t at = line.rfind(own);
        const std::string name = at == std::string::npos ? std::string() : line.substr(at + own.size());
        const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos &&
                           std::none_of(name.begin(), name.end(), [](char c) { return c >= 0 && c < ' '; }) &&
                           line.find('\0') == std::string::npos;
        if (!line.empty() && line[0] != '*' && !plain) Fail("the folder index kept a foreign line: " + line);
    }
    if (start != index.size()) Fail("the folder index ends without a line end");
}

void SearchEveryWay(const std::string& program, const std::string& maps)
{
    std::vector<mapview::MapPolygonRecord> outlines;
    for (mapview::MapSearchMode mode :
         {mapview::MapSearchMode::BestMap, mapview::MapSearchMode::ListMaps, mapview::MapSearchMode::CollectOutlines}) {
        mapview::MapSearchQuery query;
        query.mode = mode;
        query.folder = maps;
        query.datum = 118;
        query.lat = 49.5;
        query.lon = 11.0;
        query.viewLat = {-90, -90, 90, 90};
        query.viewLon = {-180, 180, 180, -180};
        query.outlines = &outlines;
        mapview::SearchMapIndex(program, query);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AnsweringDialogs dialogs;
    static const std::string image = SmallBitmapBytes();
    static const std::string folder = FuzzScratchSubfolder("mapopen");
    static const std::string maps = folder + "/Maps";
    static const bool started = [] {
        app::ResetAllState();
        FillIdleStoreHooks();
        std::filesystem::create_directories(maps);
        WriteFuzzFile(maps + "/map.bmp", image);
        core::TheProgramFiles().ProgramFolder = core::TheProgramFiles().MapFilePath = folder;
        dialogs.saveFile = folder + "/saved.map";
        dialogs.folder = folder;
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string mapFile = maps + "/input.map";
    mapview::ResetMapIndexState();
    switch (data[0] % 3) {
        case 0:
            if (!WriteFuzzFile(mapFile, file)) return 0;
            dialogs.openFile = mapFile;
            data::OpenMap(mapFile);
            // A command of the menu, under the program's guard of a command.
            core::RunShowingFailure(data::ImportMapFeaturesFromMapFile);
            break;
        case 1:
            if (!WriteFuzzFile(mapFile, file)) return 0;
            mapview::UpdateMapSearchIndex(folder, maps, false, mapview::IndexRequest::Program);
            SearchEveryWay(folder, maps);
            break;
        default: {
            std::filesystem::create_directories(folder + "/System Files");
            std::string index(file);
            for (std::size_t at; (at = index.find("%SCRATCH%")) != std::string::npos;) index.replace(at, 9, folder);
            if (!WriteFuzzFile(mapview::MapFolderIndexFile(folder), index)) return 0;
            mapview::PruneMapFolderIndex(folder);
            ExpectOnlyOwnIndexFiles(folder);
            mapview::UpdateMapSearchIndex(folder, maps, true, mapview::IndexRequest::Program);
            ExpectOnlyOwnIndexFiles(folder);
            SearchEveryWay(folder, maps);
            break;
        }
    }
    if (FileBytes(maps + "/map.bmp") != image) Fail("Maps/map.bmp was deleted or written");
    return 0;
}
