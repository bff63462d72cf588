// New Zealand topographic tile sheets.
#include "images/nz_topo_map.h"

#include "core/string_helpers.h"
#include "images/jpeg.h"
#include "images/screen.h"
#include "images/view_tiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

namespace images {

namespace {

// Draws part of a New Zealand tile sheet from separate JPEG files onto a bitmap. ParseNzSeries
// turns a comma-separated text into the origins and size of the series, and NzTileFolder gets the
// folder from the image name. DrawNzTopoTiles then walks the rows and columns of the view, with
// NzTileFileName naming each tile. Positions are rounded here to the nearest whole pixel, an exact
// half going to the even neighbour in the default rounding mode.
int Round(double value) { return int(std::nearbyint(value)); }

// A whole positive number of at most nine digits after blanks are trimmed; false otherwise.
bool PositiveField(const std::string& text, long long& value)
{
    const std::string field = core::TrimBlanks(text);
    // Nine digits at most keep the value inside an int, to which ParseNzSeries casts the width and
    // height.
    if (field.empty() || field.size() > 9) return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() && value > 0;
}

std::string Padded(long long number)
{
    std::string text = std::to_string(number);
    if (text.size() < 6) text.insert(0, 6 - text.size(), '0');
    return text;
}

}  // namespace

bool ParseNzSeries(const std::string& text, NzSeries& series)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (fields.size() < 5) return false;
    const std::string code = core::TrimBlanks(fields[0]);
    long long a = 0, width = 0, b = 0, height = 0;
    if (!PositiveField(fields[1], a) || !PositiveField(fields[2], width) || !PositiveField(fields[3], b) ||
        !PositiveField(fields[4], height))
        return false;
    if (code == "NZ260-S") {
        // For example, 2000000 and 6000000 give column origin 20000 and row origin 100000;
        // NzTileFileName then names the tile at column 0, row 0 "100000/020000.jpg".
        series.columnOrigin = a / 10 - 180000;
        series.rowOrigin = 700000 - b / 10;
    } else if (code == "NZ262-S") {
        series.columnOrigin = a / 50 - 36000;
        series.rowOrigin = 140000 - b / 50;
    } else {
        return false;
    }
    series.width = int(width);
    series.height = int(height);
    return true;
}

std::string NzTileFileName(const std::string& folder, const NzSeries& series, int column, int row)
{
    const long long rowName = (long long)row * kNzTileSize + series.rowOrigin;
    const long long columnName = (long long)column * kNzTileSize + series.columnOrigin;
    return folder + "/" + Padded(rowName) + "/" + Padded(columnName) + ".jpg";
}

std::string NzTileFolder(const std::string& imageName)
{
    const std::string name = core::ExtractFileName(imageName);
    const std::size_t dot = name.find_last_of('.');
    // The dot is looked for in the file name alone, so one in a folder name does not count:
    // "maps.v1/sheet.nz" gives "maps.v1/sheet".
    if (dot == std::string::npos) return imageName;
    return imageName.substr(0, imageName.size() - (name.size() - dot));
}

void DrawNzTopoTiles(const std::string& folder, const NzSeries& series, Bitmap& target, double left, double top,
                     double right, double bottom, double scale, TileProgress* progress)
{
    // Written this way round so that NaN is refused too.
    if (!(scale > 0)) return;
    // With a progress object the caller's bitmap is drawn on as it is; without one a new
    // background is made.
    if (!progress) {
        // The screen and a tile more; a print strip larger than the screen gets its own size.
        const int width = std::max(ScreenWidthPixels, int(std::ceil((right - left) / scale))) + kNzTileSize;
        const int height = std::max(ScreenHeightPixels, int(std::ceil((bottom - top) / scale))) + kNzTileSize;
        if (!CreateViewBackground(target, width, height)) return;
    }
    const int firstColumn = int(std::trunc(left)) / kNzTileSize, firstRow = int(std::trunc(top)) / kNzTileSize;
    const int lastColumn = Round(right) / kNzTileSize, lastRow = Round(bottom) / kNzTileSize;
    // The part of the first tile that lies left of the view, in target pixels; each tile is
    // shifted by it.
    const int xOffset = Round((Round(left) % kNzTileSize) / scale);
    const int yOffset = Round((Round(top) % kNzTileSize) / scale);
    const double step = kNzTileSize / scale;
    const int extra = progress ? 1 : 0;
    Bitmap tile;
    double y = 0;
    for (int row = firstRow; row <= lastRow; ++row, y += step) {
        double x = 0;
        for (int column = firstColumn; column <= lastColumn; ++column, x += step) {
            if (progress) progress->ShowRow(row - firstRow + 1, lastRow - firstRow + 1);
            // Sizes are differences of rounded edges, so that neighbours meet without gaps: a step
            // of 33.4 gives edges 0, 33, 67 and widths 33, 34. With progress each tile is one
            // pixel larger and overlaps the next.
            const int width = Round(x + step) - Round(x) + extra, height = Round(y + step) - Round(y) + extra;
            const std::string name = NzTileFileName(folder, series, column, row);
            std::error_code error;
            // A tile that is missing or cannot be decoded is skipped, leaving the target as it was
            // there.
            if (std::filesystem::is_regular_file(name, error) && JpegLoadIntoBitmap(tile, name, false, true))
                StretchTileInto(tile, kNzTileSize, kNzTileSize, target, Round(x) - xOffset, Round(y) - yOffset, width,
                                height);
            // The tiles drawn so far stay in the target.
            if (progress && progress->Cancelled()) return;
        }
    }
}

}  // namespace images
