// Fuzz target: a map search index file read by the three searches (best map, list,
// outlines); point numbers and counts must stay inside the outline arrays, and escaped
// paths read back or are refused.
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_files.h"
#include "mapview/map_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The search reads only index files in the program's "System Files".
    const std::string program = FuzzScratchFolder() + "/program";
    const std::string indexFile = program + "/System Files/input.ndx1";
    static const bool folderIndexWritten = [&program, &indexFile] {
        std::filesystem::create_directories(program + "/System Files");
        // The second line names a sub-folder whose name holds a line break, as the index escapes it.
        std::ofstream(mapview::MapFolderIndexFile(program))
            << "/fuzz/Maps," << indexFile << "\r\n%/fuzz/Maps/e%0Af," << indexFile << "\r\n";
        return true;
    }();
    (void)folderIndexWritten;
    if (!WriteFuzzFile(indexFile, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    std::vector<mapview::MapPolygonRecord> outlines;
    for (mapview::MapSearchMode mode :
         {mapview::MapSearchMode::BestMap, mapview::MapSearchMode::ListMaps, mapview::MapSearchMode::CollectOutlines}) {
        mapview::MapSearchQuery query;
        query.mode = mode;
        query.folder = "/fuzz/Maps";
        query.datum = 118;
        query.lat = 51.5;
        query.lon = 0.5;
        query.viewLat = {-90, -90, 90, 90};
        query.viewLon = {-180, 180, 180, -180};
        query.outlines = &outlines;
        mapview::SearchMapIndex(program, query);
    }
    return 0;
}
