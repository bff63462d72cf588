// Fuzz target: the DEM scan and the elevation lookup on one arbitrary file of each kind. The
// first byte picks the kind (and the projection file or line index case); the rest is the
// file, scanned as the data set would hold it and then read at positions across it.
#include "app/program_state.h"
#include "elevation/dem_files.h"
#include "elevation/dem_scan.h"
#include "elevation/elevation_lookup.h"
#include "fuzz/scratch_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace elevation;

void Put(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads across the entries' own extents, with and without interpolation.
void LookUpEverywhere(const DemDataSets& sets)
{
    std::vector<std::pair<double, double>> at = {{49.5, 6.5}, {0, 0}, {-45, 170}};
    for (const auto& e : Dem().DemFileList) {
        at.emplace_back(e->OriginY, e->OriginX);
        at.emplace_back(e->OriginY + e->SpacingY * e->LineCount / 2, e->OriginX + e->SpacingX * e->SamplesPerLine / 2);
        at.emplace_back((e->NWy + e->SEy) / 2, (e->NWx + e->SEx) / 2);
    }
    for (auto [lat, lon] : at)
        for (bool filter : {false, true}) {
            int kind = 0;
            std::string file, resolution;
            GetElevation(Dem(), sets, {true, filter, 0}, kind, 118, 'm', lat, lon, file, resolution, true);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        app::ResetAllState();
        return true;
    }();
    (void)initialised;
    if (size < 1) return 0;
    const int selector = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path root = fs::path(FuzzScratchFolder()) / "dem";
    fs::remove_all(root);
    const int kinds[] = {kGtopo30, kGlobe, kUsaDem24K, kUsaDem250, kGridAscii, kMsiPlanet, kDted};
    const int kind = kinds[selector % 7];
    DemDataSets sets;
    sets.UseElevation = true;
    sets.ByKind[std::size_t(kind)] = {root.string(), true};
    switch (kind) {
        case kGtopo30:
            Put(root / "t.hdr", bytes);
            Put(root / "t.dem", bytes);
            break;
        case kGlobe:
            Put(root / "t.hdr", bytes);
            Put(root / (selector & 8 ? "t.flt" : "t.bil"), bytes);
            break;
        case kUsaDem24K:
        case kUsaDem250:
            Put(root / "t.dem", bytes);
            break;
        case kGridAscii:
            Put(root / "t.asc", bytes);
            break;
        case kMsiPlanet:
            Put(root / "INDEX", bytes);
            Put(root / "projection", "INTERNATIONAL 24\n32\n");
            Put(root / "tile", bytes);
            break;
        case kDted:
            Put(root / "e006" / "n49.dt0", bytes);
            break;
    }
    // The same bytes as the folder's projection file, or as a valid-looking line index.
    if (selector & 16) Put(root / "default.kvproj", bytes);
    if (selector & 32) {
        std::string index = bytes;
        const std::uint32_t signature = DemFileSignature((root / (kind == kGridAscii ? "t.asc" : "t.dem")).string());
        for (std::size_t i = 0; i < 4 && i < index.size(); ++i) index[i] = char((signature >> (8 * i)) & 0xFF);
        Put(root / "t.kvline2", index);
    }
    ResetDemState();
    ScanDemFolders(Dem(), sets);
    LookUpEverywhere(sets);
    ResetDemState();
    fs::remove_all(root);
    return 0;
}
