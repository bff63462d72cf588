// Maptech mosaics: tile counts and palettes, tile placement and the drawn-tile table.
#include "images/rml.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "images/external_bitmap.h"
#include "images/image_error.h"
#include "images/image_file.h"
#include "images/pcx.h"
#include "platform/dialogs.h"
#include "platform/library_loader.h"
#include "platform/state_reset.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace images {

// Assembles a mosaic chart into one 8-bit bitmap from 640 x 480 tiles, drawn all at once or as
// views reach them. RmlLibrary picks the backend, PrepareMosaic fixes the counts, size and
// palette, and DrawTile copies one tile's indices into place. RmlOpenForDisplay fills the shared
// RmlState, on which RmlDrawTile, RmlDrawView and RmlDrawAllTiles then depend, so it must succeed
// before they are called. RmlLoadIntoBitmap keeps its counts in locals and leaves the open map's
// table alone.
constexpr const char* kRmlLibrary = "libkivpcx.so";
std::string RmlLibraryName = kRmlLibrary;
TRmlState RmlState;

namespace {

// The library's entries; RML tiles come as plain bitmaps (plain_bitmap_abi.h).
class LibraryBackend final : public RmlBackend {
public:
    explicit LibraryBackend(std::unique_ptr<platform::SharedLibrary> library) : library_(std::move(library))
    {
        x_ = reinterpret_cast<CountFn>(library_->Symbol("GetXtiles"));
        y_ = reinterpret_cast<CountFn>(library_->Symbol("GetYtiles"));
        px_ = reinterpret_cast<CountFn>(library_->Symbol("GetPCXXtiles"));
        py_ = reinterpret_cast<CountFn>(library_->Symbol("GetPCXYtiles"));
        palette_ = reinterpret_cast<PaletteFn>(library_->Symbol("GetRMLpalette"));
        dib_ = reinterpret_cast<DibFn>(library_->Symbol("GetRMLdib"));
        free_ = reinterpret_cast<FreeFn>(library_->Symbol("FreeRMLdib"));
    }
    // The calls below go through these pointers unchecked, so this must hold before any of them is
    // made.
    bool Complete() const { return x_ && y_ && px_ && py_ && palette_ && dib_ && free_; }
    int GetXtiles(const std::string& f) override { return x_(f.c_str()); }
    int GetYtiles(const std::string& f) override { return y_(f.c_str()); }
    int GetPCXXtiles(const std::string& f) override { return px_(f.c_str()); }
    int GetPCXYtiles(const std::string& f) override { return py_(f.c_str()); }
    bool GetRMLpalette(const std::string& f, Palette& palette) override
    {
        // Four leading bytes, then 16 entries of four bytes whose last byte is skipped: entry 1 is
        // read from bytes 8 to 10. No length is passed to the library, so the buffer must hold the
        // full 68 bytes.
        std::uint8_t buffer[4 + 16 * 4]{};
        palette_(f.c_str(), buffer);
        for (int i = 0; i < 16; ++i)
            palette[std::size_t(i)] = {buffer[4 + 4 * i], buffer[5 + 4 * i], buffer[6 + 4 * i]};
        return true;
    }
    Bitmap GetRMLdib(const std::string& f, int column, int row) override
    {
        TrovimPlainBitmap* picture = dib_(f.c_str(), column, row);
        Bitmap b = CopyPlainBitmap(picture);
        // The picture goes back through the library's own entry, and only after its contents have
        // been taken into b.
        if (picture)
            free_(picture);
        return b;
    }

private:
    using CountFn = std::int16_t (*)(const char*);
    using PaletteFn = void (*)(const char*, std::uint8_t*);
    using DibFn = TrovimPlainBitmap* (*)(const char*, int, int);
    using FreeFn = void (*)(TrovimPlainBitmap*);
    // The function pointers lead into this library, so it is held for as long as they are.
    std::unique_ptr<platform::SharedLibrary> library_;
    CountFn x_ = nullptr, y_ = nullptr, px_ = nullptr, py_ = nullptr;
    PaletteFn palette_ = nullptr;
    DibFn dib_ = nullptr;
    FreeFn free_ = nullptr;
};

// No reset: a test's stand-in library, installed and removed by the test
RmlBackend* installed = nullptr;
bool forcedMissing = false;
const platform::StateReset rmlReset{"images/rml", [] {
    RmlLibraryName = kRmlLibrary;
    RmlState = {};
    forcedMissing = false;
}};

// Matches anywhere in the name and in any letter case, not just at the end.
bool IsRml(const std::string& name) { return core::UpperCaseText(name).find(".RML") != std::string::npos; }

// Sizes the bitmap for the mosaic and sets its colours; false when the counts or the
// palette cannot be had.
bool PrepareMosaic(RmlBackend& library, const std::string& imageFileName, Bitmap& bitmap, int& columns, int& rows)
{
    const std::string upper = core::UpperCaseText(imageFileName);
    Palette palette{};
    if (IsRml(imageFileName)) {
        columns = library.GetXtiles(imageFileName);
        rows = library.GetYtiles(imageFileName);
        if (columns <= 0 || rows <= 0 || !library.GetRMLpalette(imageFileName, palette))
            return false;
    } else if (upper.find(".HDR") != std::string::npos) {
        columns = library.GetPCXXtiles(imageFileName);
        rows = library.GetPCXYtiles(imageFileName);
        ImageFile first;
        std::uint8_t header[66];
        // An HDR chart takes its colours from the header of tile (0, 0): 16 three-byte entries in
        // bytes 16 to 63. Tiles are later copied as bare indices, so this one palette serves the
        // whole mosaic.
        if (columns <= 0 || rows <= 0 || !first.Open(RmlTileFileName(imageFileName, 0, 0)) ||
            !first.ReadAt(0, header, sizeof header))
            return false;
        for (int i = 0; i < 16; ++i)
            palette[std::size_t(i)] = {header[16 + 3 * i], header[17 + 3 * i], header[18 + 3 * i]};
    } else {
        return false;
    }
    // 3 columns by 2 rows make a bitmap of 1920 x 960.
    if (!bitmap.Create(kRmlTileWidth * columns, kRmlTileHeight * rows, 8)) {
        SetImageError("The map is too large");
        return false;
    }
    bitmap.palette = palette;
    return true;
}

void DrawTile(RmlBackend& library, const std::string& imageFileName, Bitmap& bitmap, int column, int row,
              int columns, int rows)
{
    // The bitmap must hold the whole tile area: tile (1, 0) needs at least 1280 x 480.
    if (column < 0 || row < 0 || column + 1 > columns || row + 1 > rows || bitmap.bitsPerPixel != 8 ||
        bitmap.width < (column + 1) * kRmlTileWidth || bitmap.height < (row + 1) * kRmlTileHeight)
        return;
    // Positions count from 0 here but from 1 in the library, hence the added ones; RmlTileFileName
    // takes them from 0.
    const Bitmap tile = IsRml(imageFileName) ? library.GetRMLdib(imageFileName, column + 1, row + 1)
                                             : Pcx2Dib(RmlTileFileName(imageFileName, column, row));
    if (tile.Empty() || tile.bitsPerPixel != 8)
        return;
    // Smaller tiles fill only part of their place and larger ones are cut, so neighbours stay
    // untouched. Row 0 of tile (2, 1) lands in bitmap row 480 from byte 1280.
    for (int y = 0; y < kRmlTileHeight && y < tile.height; ++y)
        std::memcpy(bitmap.Row(row * kRmlTileHeight + y) + column * kRmlTileWidth, tile.Row(y),
                    std::size_t(std::min(kRmlTileWidth, tile.width)));
    // DrawTile returns nothing; RmlDrawTile sees success by the change in this count.
    ++RmlState.tilesDrawn;
}

}  // namespace

RmlBackend* RmlLibrary()
{
    // The forced absence outranks an installed backend, which in turn outranks the loaded library.
    if (forcedMissing)
        return nullptr;
    if (installed)
        return installed;
    return platform::KeptLibraryBackend<LibraryBackend>(RmlLibraryName);
}

void InstallRmlBackend(RmlBackend* backend, bool missing)
{
    // Only the pointer is kept, so the caller must keep the backend alive while it is installed.
    installed = backend;
    forcedMissing = missing;
}

std::string RmlTileFileName(const std::string& hdrFile, int column, int row)
{
    std::error_code error;
    std::string absolute = std::filesystem::absolute(hdrFile, error).string();
    std::string folder = core::ExtractFileDir(absolute);
    // The tiles lie in a folder named after the chart, beside the header's folder.
    folder = folder.size() > 8 ? folder.substr(0, folder.size() - 8) : std::string();
    std::string chart = core::ExtractFileName(absolute);
    chart = chart.substr(0, chart.find_last_of('.'));
    char suffix[8];
    // Column 2, row 11 gives ".C12"; the remainder holds the number to two digits.
    std::snprintf(suffix, sizeof suffix, ".%c%02d", 'A' + column, (row + 1) % 100);
    return folder + chart + "/" + chart + suffix;
}

void RmlDrawTile(const std::string& imageFileName, Bitmap& mapBitmap, int column, int row, bool useTable)
{
    RmlBackend* library = RmlLibrary();
    if (!library || column < 0 || row < 0 || column >= RmlState.columns || row >= RmlState.rows)
        return;
    // Slots run down each column: with 2 rows, tile (2, 1) has slot 2 * 2 + 1 = 5.
    const std::size_t slot = std::size_t(column) * std::size_t(RmlState.rows) + std::size_t(row);
    if (useTable && RmlState.drawn[slot])
        return;
    const auto before = RmlState.tilesDrawn;
    DrawTile(*library, imageFileName, mapBitmap, column, row, RmlState.columns, RmlState.rows);
    // A tile that could not be drawn stays unmarked, so a later view tries it again.
    if (useTable && RmlState.tilesDrawn != before)
        RmlState.drawn[slot] = true;
}

int RmlOpenForDisplay(const std::string& mapFileName, const std::string& imageFileName, Bitmap& mapBitmap)
{
    RmlBackend* library = RmlLibrary();
    if (!library) {
        platform::MessageDlg(core::ResourceString(kRmlMissingText), platform::MsgDlgType::Error, platform::mbOK);
        SetImageError(kRmlMissingText);
        return 0;
    }
    // Cleared only once a library is found; without one, the previous map's state stays.
    RmlState = {};
    if (!PrepareMosaic(*library, imageFileName, mapBitmap, RmlState.columns, RmlState.rows))
        return 0;
    // The table needs the counts from PrepareMosaic and must be sized before the first tile is
    // drawn.
    RmlState.drawn.assign(std::size_t(RmlState.columns) * std::size_t(RmlState.rows), false);
    // For "chart.map" this looks for "chart.mvh". If it exists, the tiles are left for
    // RmlDrawView; otherwise all are drawn now.
    const std::string overview = mapFileName.substr(0, mapFileName.find_last_of('.')) + ".mvh";
    if (!core::FileExists(overview))
        RmlDrawAllTiles(imageFileName, mapBitmap);
    return 1;
}

void RmlDrawView(const std::string& imageFileName, Bitmap& mapBitmap, double left, double top, double right,
                 double bottom)
{
    // The last row and column are included: left 600 and right 1300 cover columns 0 to 2.
    // Positions outside the mosaic are turned away by RmlDrawTile.
    const int row1 = int(std::lround(bottom)) / kRmlTileHeight;
    const int column1 = int(std::lround(right)) / kRmlTileWidth;
    for (int row = int(top) / kRmlTileHeight; row <= row1; ++row)
        for (int column = int(left) / kRmlTileWidth; column <= column1; ++column)
            RmlDrawTile(imageFileName, mapBitmap, column, row, true);
}

void RmlDrawAllTiles(const std::string& imageFileName, Bitmap& mapBitmap)
{
    for (int row = 0; row < RmlState.rows; ++row)
        for (int column = 0; column < RmlState.columns; ++column)
            RmlDrawTile(imageFileName, mapBitmap, column, row, true);
}

int RmlLoadIntoBitmap(const std::string& imageFileName, Bitmap& bitmap)
{
    RmlBackend* library = RmlLibrary();
    int columns = 0, rows = 0;
    // Built apart from the caller's bitmap, which therefore keeps its contents on failure. A tile
    // that cannot be read leaves a gap but does not fail the load.
    Bitmap mosaic;
    if (!library || !PrepareMosaic(*library, imageFileName, mosaic, columns, rows))
        return 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            DrawTile(*library, imageFileName, mosaic, column, row, columns, rows);
    bitmap = std::move(mosaic);
    return 1;
}

}  // namespace images
