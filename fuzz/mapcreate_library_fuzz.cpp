// Fuzz target: map-making library files through the line reader, then the region grid and
// cell search of every REGION line as the feature editor uses them; then the feature
// editor itself on a product folder holding the library: the feature list, each feature
// opened for editing and viewed, and the library read as background data, with the cells
// read from the region data files the library names. The parts of the input cut at
// "\n@@\n" are the library, "data/R01/R01.rds", its companion "track_R01.rds" and
// "R01.nam" (the files the seeds' library names); a missing part is a missing file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/globals.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/idle_store_hooks.h"
#include "geodesy/lowrance_mercator.h"
#include "mapmaking/feature_edit.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/mapcreate_region.h"

namespace {

constexpr double kNorth = 500, kEast = 500;  // the map centre, in mercator units

class CentredWindow final : public mapmaking::FeatureEditNotifications {
public:
    bool ViewCentre(double& lat, double& lon) override
    {
        lat = geodesy::LowranceMercatorToLat(kNorth);
        lon = geodesy::LowranceMercatorToLon(kEast);
        return true;
    }
    bool ViewScroll(int&, int&, int&, int&) override { return false; }
    void SetRowStatus(int, const std::string&) override {}
    void ShowFeatureLabels(const std::string&, const std::string&) override {}
    void PressShowTracks() override {}
    void PressOpenPointProperties() override {}
};

void ReadRegions(const std::string& library)
{
    std::vector<mapmaking::LibraryLine> lines;
    if (!mapmaking::ReadLibraryLines(library, lines)) return;
    for (const auto& line : lines) {
        if (line.keyword != mapmaking::LibraryKeyword::Region) continue;
        for (const char* version : {"1.0", "1.2"}) {
            const auto grid = mapmaking::MakeRegionGrid(line, version);
            int row = 0, col = 0;
            mapmaking::RegionContains(line, line.y0 + line.dy / 2, line.x0 + line.dx / 2);
            mapmaking::FindCell(grid, line.y0 + line.dy * 1.5, line.x0 + line.dx * 1.5, row, col);
        }
    }
}

void EditFeatures(const std::string& library)
{
    mapmaking::ResetFeatureEditState();
    mapmaking::FeatureEditState& state = mapmaking::FeatureEdit();
    std::vector<mapmaking::FeatureListRow> rows = mapmaking::BuildFeatureList(state, 0, kNorth, kEast);
    if (rows.size() > 4) rows.resize(4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int listRow = int(i) + 1;
        mapmaking::OpenFeatureForEdit(state, listRow, rows[i]);
        mapmaking::ToggleFeatureView(state, listRow, rows[i]);
    }
    const std::vector<std::pair<double, double>> around{
        {kEast - 50, kNorth - 50}, {kEast + 50, kNorth - 50}, {kEast + 50, kNorth + 50}, {kEast - 50, kNorth + 50}};
    mapmaking::LoadLibraryBackground(state, 8, library, around);
    data::ClearAllTracks(false);
    data::ClearAllPointSets(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AnsweringDialogs dialogs;
    static CentredWindow window;
    static const std::string program = FuzzScratchSubfolder("mapcreate");
    static const std::string product = program + "/MapCreate";
    static const bool started = [] {
        FillIdleStoreHooks();
        mapmaking::InstallFeatureEditNotifications(&window);
        std::filesystem::create_directories(product + "/res");
        std::filesystem::create_directories(product + "/data/R01");
        WriteFuzzFile(program + "/kivmc.ini", "[Main]\r\nMapCreate Software Path=" + product + "\r\n");
        dialogs.saveFile = program + "/saved";
        return true;
    }();
    (void)started;
    core::TheProgramFiles().ProgramFolder = program;
    const std::vector<std::string_view> parts = FuzzParts(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string library = product + "/res/wmsa_kiv_n.lib";
    const char* const files[] = {"/R01.rds", "/track_R01.rds", "/R01.nam"};
    WriteFuzzPart(library, parts, 0);
    for (std::size_t i = 0; i < std::size(files); ++i) WriteFuzzPart(product + "/data/R01" + files[i], parts, i + 1);
    ReadRegions(library);
    EditFeatures(library);
    return 0;
}
