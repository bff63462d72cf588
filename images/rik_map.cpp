// RIK maps through the RIK map engine.
#include "images/rik_map.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "images/bmp.h"
#include "images/map_image_loader.h"
#include "images/screen.h"
#include "images/view_tiles.h"
#include "platform/dialogs.h"
#include "platform/rik_engine.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace images {

namespace {

// Computes sizes and codes of RIK maps and draws rectangles of the selected map. SelectRikMap has
// to run first: it gives the engine its input and its scratch bitmap file, and stores the extent
// in RikMap(), which the drawing uses as limits. RikReadRegion and RikReadRectangle prepare the
// destination and leave the rest to RenderTiles, which has the engine render one tile at a time
// into the scratch file, loads it and stretches it into place.
int Round(double value) { return int(std::nearbyint(value)); }

}  // namespace

// The state is created on first use and shared by all callers, so a returned reference sees later
// changes, including a reset.
RikMapState& RikMap()
{
    static RikMapState state;
    return state;
}
const platform::StateReset rikMapReset{"images/rik_map", [] { RikMap() = RikMapState{}; }};

// Width comes from the Y extent and height from X, because Y runs east here. With Y from 0 to 4999
// at resolution 5 the width is 1000. The outputs are set only on success.
bool RikImageSize(double resolution, double xMin, double yMin, double xMax, double yMax, int& width, int& height)
{
    // Written as a negation so that NaN is refused too; the size test below does the same.
    if (!(resolution > 0)) return false;
    const double w = std::trunc((yMax - yMin + 1) / resolution), h = std::trunc((xMax - xMin + 1) / resolution);
    if (!(w >= 1 && h >= 1 && w <= 2e9 && h <= 2e9)) return false;
    width = int(w);
    height = int(h);
    return true;
}

std::string RikPieceCode(long long columnOffset, long long width, long long rowOffset, long long height)
{
    return "RIK," + std::to_string(columnOffset) + "," + std::to_string(width) + "," + std::to_string(rowOffset) + "," +
           std::to_string(height);
}

// Reads exactly four whole numbers after the prefix. Offsets may be 0, width and height may not,
// and the outputs change only when the whole text is valid.
bool RikPieceSize(const std::string& mapCode, int& width, int& height)
{
    if (!mapCode.starts_with("RIK,")) return false;
    long long values[4] = {};
    std::size_t at = 4;
    for (long long& value : values) {
        if (at > mapCode.size()) return false;  // fewer than four numbers
        const std::size_t comma = std::min(mapCode.find(',', at), mapCode.size());
        const auto [end, error] = std::from_chars(mapCode.data() + at, mapCode.data() + comma, value);
        // The number must end exactly at the comma, so an empty field or "12x" fails.
        if (error != std::errc() || end != mapCode.data() + comma || value < 0 || value > 2000000000) return false;
        at = comma + 1;
    }
    // After a last number that ends the text, the position is one past the length; a smaller one
    // means a trailing comma or further fields.
    if (at <= mapCode.size() || values[1] <= 0 || values[3] <= 0) return false;
    width = int(values[1]);
    height = int(values[3]);
    return true;
}

std::string RikRenderFile()
{
    const std::string folder =
        core::TheProgramFiles().TempFolder.empty() ? core::GetTempFolder() : core::TheProgramFiles().TempFolder;
    return core::RemoveTrailingBackslash(folder) + "/temp.bmp";
}

int RikTileCount(int pixels)
{
    if (pixels <= 0) return 0;
    // Rounds up: 1000 gives 1 - 1 + 1 = 1 and 1001 gives 1 - 0 + 1 = 2.
    return pixels / kRikTileSize - (pixels % kRikTileSize == 0 ? 1 : 0) + 1;
}

bool SelectRikMap(const std::string& rikFile)
{
    platform::RikEngine* engine = platform::StartRikEngine();
    if (!engine) return false;
    RikMapState& map = RikMap();
    // The calls stop at the first refusal, and the stored state is written only after all have
    // succeeded.
    if (!engine->OpenApp("") || !engine->SetRIKin(rikFile) || !engine->SetBMPut(RikRenderFile())) return false;
    map.resolution = engine->GetMapResolution();
    map.scale = engine->GetMapScale();
    map.xMin = engine->GetMapXmin();
    map.yMin = engine->GetMapYmin();
    map.xMax = engine->GetMapXmax();
    map.yMax = engine->GetMapYmax();
    return true;
}

namespace {

// The tiles of the region into a destination made ready by the caller.
void RenderTiles(Bitmap& destination, double scale, double x0, double y0, double x1, double y1, TileProgress* progress)
{
    platform::RikEngine* engine = platform::StartRikEngine();
    const RikMapState& map = RikMap();
    if (!engine || !(scale > 0)) return;
    // Tiles are counted in full-resolution pixels, so the scale changes their drawn size, not
    // their number.
    const int across = RikTileCount(Round(x1 - x0)), down = RikTileCount(Round(y1 - y0));
    // The step is kept fractional so that rounding errors do not add up along a row. At scale 3 it
    // is 333.33: tiles start at 0, 333 and 666, and the second ends at 667.
    const double step = kRikTileSize / scale;
    // The additional pixel lets neighbouring tiles overlap when the caller passes progress.
    const int extra = progress ? 1 : 0;
    // Grid coordinates at least one unit inside the map, so the engine takes every corner.
    auto clampNorth = [&](double v) { return std::clamp(v, map.xMin + 1, std::max(map.xMin + 1, map.xMax - 1)); };
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow, when the extent is under 2 units.
    auto clampEast = [&](double v) { return std::clamp(v, map.yMin + 1, std::max(map.yMin + 1, map.yMax - 1)); };
    double y = 0;
    for (int row = 0; row < down; ++row, y += step) {
        double x = 0;
        for (int column = 0; column < across; ++column, x += step) {
            if (progress) progress->ShowRow(row + 1, down);
            const int left = int(std::trunc(x0)) + column * kRikTileSize;
            const int top = int(std::trunc(y0)) + row * kRikTileSize;
            double north1 = 0, east1 = 0, north2 = 0, east2 = 0;
            Host().PixelToSwedishGrid(left, top, north1, east1);
            Host().PixelToSwedishGrid(left + kRikTileSize, top + kRikTileSize, north2, east2);
            if (!engine->SetArea(clampNorth(north1), clampEast(east1), clampNorth(north2), clampEast(east2))) {
                platform::MessageDlg(core::ResourceString(kSetRikAreaError), platform::MsgDlgType::Error,
                                     platform::mbOK);
                return;
            }
            if (!engine->GetMap()) {
                platform::MessageDlg(core::ResourceString(kGetRikMapError), platform::MsgDlgType::Error,
                                     platform::mbOK);
                return;
            }
            // All tiles go through the same file, so this one must be loaded before the next
            // GetMap.
            const Bitmap tile = BmpLoadFromFile(RikRenderFile());
            const int at = int(std::trunc(x)), down0 = int(std::trunc(y));
            // The start is cut down and the end rounded, so a tile's size is the difference of the
            // two and may vary by a pixel.
            StretchTileInto(tile, kRikTileSize, kRikTileSize, destination, at, down0, Round(x + step) - at + extra,
                            Round(y + step) - down0 + extra);
            if (progress && progress->Cancelled()) return;
        }
    }
}

}  // namespace

void RikReadRegion(Bitmap& destination, double scale, double x0, double y0, double x1, double y1,
                   TileProgress* progress)
{
    if (!progress && !CreateViewBackground(destination, ScreenWidthPixels * 3 / 2, ScreenHeightPixels * 3 / 2)) return;
    RenderTiles(destination, scale, x0, y0, x1, y1, progress);
}

bool RikReadRectangle(Bitmap& destination, int x, int y, int height, int width)
{
    if (!CreateViewBackground(destination, width, height)) return false;
    // Scale 1 draws the tiles at full size, and converting to double before adding avoids integer
    // overflow.
    RenderTiles(destination, 1.0, x, y, double(x) + width, double(y) + height, nullptr);
    return true;
}

}  // namespace images
