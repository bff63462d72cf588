// The MrSID reader over its run-time library.
#include "images/mrsid.h"

#include "core/globals.h"
#include "images/external_bitmap.h"
#include "images/image_error.h"
#include "images/screen.h"
#include "platform/dialogs.h"
#include "platform/library_loader.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace images {

// Reads MrSID images through a decoder library found at run time, or through a backend installed
// in its place. MrSidOpenForDisplay opens the file and records its reduced size in the shared
// MrSidImage; region, view and rectangle reads need that open state, and MrSidClose ends it.
// Region and view requests are clipped to the recorded size, fetched as strips and copied onto the
// caller's bitmap with the colour mode applied. MrSidLoadWhole works from a file name alone.
constexpr const char* kMrSidLibrary = "libKivMrSid.so";
// Read once, when the library is first needed; a later change does not load another one.
std::string MrSidLibraryName = kMrSidLibrary;
TMrSidImage MrSidImage;

namespace {

// The library's entries, adapted to plain bitmaps (plain_bitmap_abi.h).
class LibraryBackend final : public MrSidBackend {
public:
    explicit LibraryBackend(std::unique_ptr<platform::SharedLibrary> library) : library_(std::move(library))
    {
        open_ = reinterpret_cast<OpenFn>(library_->Symbol("_OpenMrSid"));
        strip_ = reinterpret_cast<StripFn>(library_->Symbol("_LoadMrSidStrip"));
        image_ = reinterpret_cast<ImageFn>(library_->Symbol("_LoadMrSidImage"));
        close_ = reinterpret_cast<CloseFn>(library_->Symbol("_CloseMrSid"));
        free_ = reinterpret_cast<FreeFn>(library_->Symbol("_FreeMrSidBitmap"));
    }
    // The calls go through these pointers unchecked, so a library lacking one entry is refused as
    // a whole.
    bool Complete() const { return open_ && strip_ && image_ && close_ && free_; }
    bool Open(const std::string& fileName, int& width, int& height) override
    {
        return open_(fileName.c_str(), &width, &height) != 0;
    }
    Bitmap LoadStrip(int x, int y, int width, int height, int level) override
    {
        return Take(strip_(x, y, width, height, level));
    }
    Bitmap LoadImage(const std::string& fileName, int level) override { return Take(image_(fileName.c_str(), level)); }
    void Close() override { close_(); }

private:
    Bitmap Take(TrovimPlainBitmap* picture)
    {
        Bitmap b = CopyPlainBitmap(picture);
        if (picture)
            free_(picture);
        return b;
    }
    using OpenFn = int (*)(const char*, int*, int*);
    using StripFn = TrovimPlainBitmap* (*)(int, int, int, int, int);
    using ImageFn = TrovimPlainBitmap* (*)(const char*, int);
    using CloseFn = void (*)();
    using FreeFn = void (*)(TrovimPlainBitmap*);
    std::unique_ptr<platform::SharedLibrary> library_;
    OpenFn open_ = nullptr;
    StripFn strip_ = nullptr;
    ImageFn image_ = nullptr;
    CloseFn close_ = nullptr;
    FreeFn free_ = nullptr;
};

// No reset: a test's stand-in library, installed and removed by the test
MrSidBackend* installed = nullptr;
bool forcedMissing = false;
const platform::StateReset mrSidReset{"images/mrsid", [] {
    MrSidLibraryName = kMrSidLibrary;
    MrSidImage = {};
    forcedMissing = false;
}};

// Copies a strip onto the bitmap at (column, row 0), lines adjusted.
void Place(const Bitmap& strip, Bitmap& bitmap, int column, const ColourMode* mode)
{
    if (strip.bitsPerPixel != 24)
        return;
    for (int y = 0; y < strip.height && y < bitmap.height; ++y) {
        // Cut at the right edge: a strip 200 wide at column 700 of an 800-wide bitmap copies 100
        // pixels, 300 bytes a row.
        const int n = std::min(strip.width, bitmap.width - column);
        if (column >= 0 && n > 0)
            std::memcpy(bitmap.Row(y) + 3 * column, strip.Row(y), std::size_t(n) * 3);
        // The mode covers the bitmap's full row, not just the copied span. MrSidDrawView passes
        // null and adjusts the rows itself at the end.
        if (mode)
            Kvf2ApplyColourMode(bitmap.Row(y), bitmap.width, *mode);
    }
}

// The edges are inclusive, so a width is right - left + 1.
struct Window {
    int left, top, right, bottom;
};
// Clips a request to the open image; a column count of 0 means the full width. With height 800,
// rows -10 to 89 become 0 to 89, while first row 900 with 50 rows gives top 900 and bottom 799,
// the reversed window that callers reject.
Window Clamp(int firstRow, int rowCount, int firstColumn, int columnCount)
{
    int lastColumn = firstColumn + columnCount - 1;
    if (columnCount == 0) {
        firstColumn = 0;
        lastColumn = MrSidImage.width - 1;
    }
    return {std::max(firstColumn, 0), std::max(firstRow, 0), std::min(lastColumn, MrSidImage.width - 1),
            std::min(firstRow + rowCount - 1, MrSidImage.height - 1)};
}

}  // namespace

MrSidBackend* MrSidLibrary()
{
    if (forcedMissing)
        return nullptr;
    if (installed)
        return installed;
    // No reset: loaded once; a test's stand-in takes its place (installed)
    static std::unique_ptr<LibraryBackend> library = [] {
        auto shared = platform::LoadSharedLibrary(MrSidLibraryName);
        auto backend = shared ? std::make_unique<LibraryBackend>(std::move(shared)) : nullptr;
        // An unusable library yields null, and that result is kept too: the load is not tried
        // again.
        return backend && backend->Complete() ? std::move(backend) : nullptr;
    }();
    return library.get();
}

void InstallMrSidBackend(MrSidBackend* backend, bool missing)
{
    // The backend is not owned and must live until another call replaces it; null goes back to the
    // loaded library.
    installed = backend;
    forcedMissing = missing;
}

int MrSidLevel(int factor)
{
    switch (factor) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    default: return 0;
    }
}

bool MrSidOpenForDisplay(Bitmap& mapBitmap, const std::string& fileName, int reductionFactor, bool scrollBars,
                         int& width, int& height, bool& viewMode, const ColourMode& mode)
{
    viewMode = !scrollBars;
    MrSidBackend* library = MrSidLibrary();
    if (!library) {
        platform::ShowMessage(core::ResourceString(kMrSidMissingText));
        SetImageError(kMrSidMissingText);
        return false;
    }
    const int f = std::max(1, reductionFactor);
    int w = 0, h = 0;
    if (!library->Open(fileName, w, h) || w <= 0 || h <= 0) {
        SetImageError("The MrSID file cannot be opened");
        return false;
    }
    // Whole-number division drops the remainder: 10001 at factor 4 is recorded as 2500, and later
    // windows are clipped to that.
    width = w / f;
    height = h / f;
    // Marked open before the bitmap is made, so that MrSidClose still closes the library's image
    // if the bitmap cannot be created.
    MrSidImage = {true, viewMode, width, height};
    const bool made = viewMode ? mapBitmap.Create(ScreenWidthPixels, ScreenHeightPixels, 24)
                               : mapBitmap.Create(width, ScreenHeightPixels * f, 24);
    if (!made) {
        ShowBitmapFailed(false);
        return false;
    }
    // In view mode the bitmap gets no pixels here; MrSidDrawView fetches them for each view.
    if (!viewMode)
        Place(library->LoadStrip(0, 0, ScreenWidthPixels, ScreenHeightPixels * f, f - 1), mapBitmap, 0, &mode);
    return true;
}

bool MrSidReadRegion(Bitmap& bitmap, int reductionFactor, int firstRow, int rowCount, int firstColumn,
                     int columnCount, const ColourMode& mode)
{
    MrSidBackend* library = MrSidLibrary();
    if (!library || !MrSidImage.open)
        return false;
    const Window w = Clamp(firstRow, rowCount, firstColumn, columnCount);
    if (w.right < w.left || w.bottom < w.top)
        return false;
    // The strip goes to the bitmap's row 0 whatever the first row is, but it keeps its column.
    Place(library->LoadStrip(w.left, w.top, w.right - w.left + 1, w.bottom - w.top + 1,
                             MrSidLevel(std::max(1, reductionFactor))),
          bitmap, columnCount == 0 ? 0 : firstColumn, &mode);
    return true;
}

bool MrSidDrawView(Bitmap& bitmap, int firstRow, double factor, int rowCount, int firstColumn, int columnCount,
                   int clientWidth, int clientHeight, const ColourMode& mode)
{
    MrSidBackend* library = MrSidLibrary();
    if (!library || !MrSidImage.open || !bitmap.Create(clientWidth, clientHeight, 24))
        return false;
    const Window w = Clamp(firstRow, rowCount, firstColumn, columnCount);
    if (w.right < w.left || w.bottom < w.top)
        return false;
    // A factor of 1 or more reads a reduced level, 2.7 being cut to 2 and so level 1. Below 1 the
    // level 0 strip is read and stretched.
    const int level = factor >= 1.0 ? MrSidLevel(int(factor)) : 0;
    const Bitmap strip = library->LoadStrip(w.left, w.top, w.right - w.left + 1, w.bottom - w.top + 1, level);
    if (factor >= 1.0) {
        Place(strip, bitmap, 0, nullptr);
    } else if (!strip.Empty() && strip.bitsPerPixel == 24) {
        // Nearest-pixel stretch: with a strip 400 rows high and a client height of 800, row 799
        // takes strip row 399. The products are 64-bit so that large sizes do not overflow.
        for (int y = 0; y < clientHeight; ++y)
            for (int x = 0; x < clientWidth; ++x)
                std::memcpy(bitmap.Row(y) + 3 * x,
                            strip.Row(int(std::int64_t(y) * strip.height / clientHeight)) +
                                3 * (std::int64_t(x) * strip.width / clientWidth),
                            3);
    }
    for (int y = 0; y < bitmap.height; ++y)
        Kvf2ApplyColourMode(bitmap.Row(y), bitmap.width, mode);
    return true;
}

Bitmap MrSidReadRect(const std::string&, int x, int y, int width, int height)
{
    // The file name is not used: the pixels come from the image already open, at level 0.
    MrSidBackend* library = MrSidLibrary();
    if (!library || !MrSidImage.open)
        return {};
    width = std::min(width, MrSidImage.width);
    height = std::min(height, MrSidImage.height);
    Bitmap strip = library->LoadStrip(x, y, width, height, 0);
    return strip.bitsPerPixel == 24 ? strip : Bitmap{};
}

Bitmap MrSidLoadWhole(const std::string& fileName, int level)
{
    MrSidBackend* library = MrSidLibrary();
    if (!library) {
        platform::ShowMessage(core::ResourceString(kMrSidMissingText));
        SetImageError(kMrSidMissingText);
        return {};
    }
    // Needs no open image and leaves MrSidImage as it is.
    return library->LoadImage(fileName, level);
}

void MrSidClose()
{
    // The flag is tested first, so a second close does not reach the library.
    if (MrSidImage.open)
        if (MrSidBackend* library = MrSidLibrary())
            library->Close();
    MrSidImage = {};
}

}  // namespace images
