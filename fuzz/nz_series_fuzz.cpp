// Fuzz target: the series text of a New Zealand tile sheet and the map code of a RIK map
// piece (both come from a map file's "Map Code" line), and the tile names they give. A
// second part after "\n@@\n" is the sheet's first tile (a JPEG), drawn as the map window
// draws its view and as the overview draws the whole map (here the same corner of it).
#include "fuzz/fuzz_files.h"
#include "images/nz_topo_map.h"
#include "images/rik_map.h"
#include "images/screen.h"
#include "images/view_tiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

struct RunningProgress final : images::TileProgress {
    void ShowRow(int, int) override {}
    bool Cancelled() override { return false; }
};

void DrawTiles(const images::NzSeries& series, const std::vector<std::string_view>& parts)
{
    static const std::string folder = FuzzScratchSubfolder("nz");
    images::ScreenWidthPixels = images::ScreenHeightPixels = 64;
    const std::string tile = images::NzTileFileName(folder, series, 0, 0);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(tile).parent_path(), ignored);
    WriteFuzzPart(tile, parts, 1);
    const double right = std::min(series.width, 1000), bottom = std::min(series.height, 1000);
    images::Bitmap view;
    images::DrawNzTopoTiles(folder, series, view, 0, 0, right, bottom, 4, nullptr);
    images::Bitmap overview;
    RunningProgress progress;
    if (images::CreateViewBackground(overview, 64, 64))
        images::DrawNzTopoTiles(folder, series, overview, 0, 0, right, bottom, std::max(right, bottom) / 64, &progress);
    std::filesystem::remove_all(std::filesystem::path(tile).parent_path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> parts = FuzzParts(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text(parts.front());
    images::NzSeries series;
    if (images::ParseNzSeries(text, series)) {
        images::NzTileFileName("/tiles", series, series.width / images::kNzTileSize,
                               series.height / images::kNzTileSize);
        DrawTiles(series, parts);
    }
    int width = 0, height = 0;
    images::RikPieceSize(text, width, height);
    return 0;
}
