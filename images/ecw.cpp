// The ECW reader over its run-time library.
#include "images/ecw.h"

#include "core/globals.h"
#include "images/image_error.h"
#include "images/screen.h"
#include "platform/dialogs.h"
#include "platform/library_loader.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace images {

// Reads ECW images as 24-bit lines through a run-time library or an installed substitute. An open
// wraps the library's view in a TEcwView, whose destructor closes it, so dropping the handle on
// any path releases the view. Each read then sets a window and output size on the view and pulls
// the lines in order from the top; the window must be set before the first line is read. Display
// reads pass a colour mode along, while whole-image and rectangle reads keep the colours the
// library delivers. The library name, the installed backend and the forced-missing flag are shared
// by all opens.
constexpr const char* kEcwLibrary = "libncsecw.so";
std::string EcwLibraryName = kEcwLibrary;

namespace {

// The library's own entries, bound by name.
class LibraryBackend final : public EcwBackend {
public:
    explicit LibraryBackend(std::unique_ptr<platform::SharedLibrary> library) : library_(std::move(library))
    {
        open_ = reinterpret_cast<OpenFn>(library_->Symbol("NCScbmOpenFileView"));
        info_ = reinterpret_cast<InfoFn>(library_->Symbol("NCScbmGetViewFileInfo"));
        set_ = reinterpret_cast<SetFn>(library_->Symbol("NCScbmSetFileView"));
        read_ = reinterpret_cast<ReadFn>(library_->Symbol("NCScbmReadViewLineBGR"));
        close_ = reinterpret_cast<CloseFn>(library_->Symbol("NCScbmCloseFileViewEx"));
    }
    // The other methods call these pointers without testing them, so an object for which this is
    // false must not be used.
    bool Complete() const { return open_ && info_ && set_ && read_ && close_; }
    void* OpenFileView(const std::string& fileName, EcwFileInfo& info) override
    {
        void* view = nullptr;
        // Status 0 means success, but a null view is treated as a failure as well.
        if (open_(fileName.c_str(), &view, nullptr) != 0 || !view)
            return nullptr;
        const FileInfo* fi = nullptr;
        if (info_(view, &fi) != 0 || !fi) {
            // The caller gets null and so has nothing to close; the view must be closed here or it
            // would leak.
            close_(view, 1);
            return nullptr;
        }
        // The library's sizes are unsigned; capping them keeps a huge value from turning negative
        // as an int.
        info.width = int(std::min<std::uint32_t>(fi->width, INT32_MAX));
        info.height = int(std::min<std::uint32_t>(fi->height, INT32_MAX));
        info.bands = fi->bands;
        info.cellIncrementX = fi->cellIncrementX;
        info.cellIncrementY = fi->cellIncrementY;
        info.originX = fi->originX;
        info.originY = fi->originY;
        // A std::string must not be built from a null pointer, so an absent name becomes an empty
        // one.
        info.datum = fi->datum ? fi->datum : "";
        info.projection = fi->projection ? fi->projection : "";
        return view;
    }
    bool SetFileView(void* view, int bands, int left, int top, int right, int bottom, int outWidth,
                     int outHeight) override
    {
        // The band list is 0, 1, 2 and so on, so 3 bands give {0, 1, 2}; at most 100 bands are
        // requested.
        std::vector<std::uint32_t> list(std::size_t(std::clamp(bands, 0, 100)));
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::uint32_t(i);
        // A negative edge would become a huge unsigned value in these casts; EcwRegionWindow keeps
        // left and top at 0 or above.
        return set_(view, std::uint32_t(list.size()), list.data(), std::uint32_t(left), std::uint32_t(top),
                    std::uint32_t(right), std::uint32_t(bottom), std::uint32_t(outWidth),
                    std::uint32_t(outHeight)) == 0;
    }
    bool ReadViewLineBGR(void* view, std::uint8_t* line) override { return read_(view, line) == 0; }
    void CloseFileView(void* view) override { close_(view, 1); }

private:
    // The library's file information record, in its order.
    struct FileInfo {
        // Field order and widths must match the library's memory, which is read in place through a
        // pointer. Fields not used here still hold their position: the first double starts at byte
        // 16, after 4 + 4 + 2 + 2 + 4.
        std::uint32_t width, height;
        std::uint16_t bands;
        std::uint16_t compressionRate;
        std::int32_t cellSizeUnits;
        double cellIncrementX, cellIncrementY, originX, originY;
        const char* datum;
        const char* projection;
    };
    using OpenFn = int (*)(const char*, void**, void*);
    using InfoFn = int (*)(void*, const FileInfo**);
    using SetFn = int (*)(void*, std::uint32_t, std::uint32_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t, std::uint32_t, std::uint32_t);
    using ReadFn = int (*)(void*, std::uint8_t*);
    using CloseFn = int (*)(void*, int);
    // Owned here so that the library object lives as long as the entry pointers taken from it.
    std::unique_ptr<platform::SharedLibrary> library_;
    OpenFn open_ = nullptr;
    InfoFn info_ = nullptr;
    SetFn set_ = nullptr;
    ReadFn read_ = nullptr;
    CloseFn close_ = nullptr;
};

// No reset: a test's stand-in library, installed and removed by the test
EcwBackend* installed = nullptr;
bool forcedMissing = false;
const platform::StateReset ecwReset{"images/ecw", [] {
    EcwLibraryName = kEcwLibrary;
    forcedMissing = false;
}};

// The library is missing: the message, and the operation fails.
bool Missing()
{
    platform::MessageDlg(core::ResourceString(kEcwMissingText), platform::MsgDlgType::Error, platform::mbOK);
    SetImageError(kEcwMissingText);
    return false;
}

// Reads the set view's lines into rows first.. of the bitmap from pixel column `at`.
bool ReadLines(TEcwView& v, Bitmap& bitmap, int outWidth, int outHeight, int at, const ColourMode* mode)
{
    // Three bytes per pixel, with room for at least one pixel so that the buffer is never empty.
    std::vector<std::uint8_t> line(std::size_t(std::max(outWidth, 1)) * 3);
    for (int i = 0; i < outHeight; ++i) {
        if (!v.backend->ReadViewLineBGR(v.view, line.data()))
            return false;
        // Lines below the bitmap's last row are still read from the view, then dropped.
        if (i >= bitmap.height)
            continue;
        // Clips the copy at the right edge: 300 pixels placed at column 700 of an 800-pixel bitmap
        // copy only 100.
        const int n = std::max(0, std::min(outWidth, bitmap.width - at));
        if (at >= 0)
            std::memcpy(bitmap.Row(i) + 3 * at, line.data(), std::size_t(n) * 3);
        if (mode)
            Kvf2ApplyColourMode(bitmap.Row(i), bitmap.width, *mode);
    }
    return true;
}

}  // namespace

EcwBackend* EcwLibrary()
{
    // Tested first, so the forced-missing state wins even when a backend is installed.
    if (forcedMissing)
        return nullptr;
    if (installed)
        return installed;
    return platform::KeptLibraryBackend<LibraryBackend>(EcwLibraryName);
}

void InstallEcwBackend(EcwBackend* backend, bool missing)
{
    installed = backend;
    forcedMissing = missing;
}

TEcwView::~TEcwView()
{
    // The view is null when the open failed, and there is then nothing to close.
    if (backend && view)
        backend->CloseFileView(view);
}

EcwHandle EcwOpenFile(const std::string& fileName)
{
    EcwBackend* backend = EcwLibrary();
    if (!backend) {
        Missing();
        return nullptr;
    }
    auto v = std::make_unique<TEcwView>();
    v->backend = backend;
    v->view = backend->OpenFileView(fileName, v->info);
    // An image without a positive size is refused too; its view is closed as v goes out of scope.
    if (!v->view || v->info.width <= 0 || v->info.height <= 0) {
        SetImageError("The ECW file cannot be opened");
        return nullptr;
    }
    return v;
}

EcwWindow EcwRegionWindow(const EcwFileInfo& info, int firstRow, double factor, int rowCount,
                          int firstColumn, int columnCount)
{
    const double f = factor >= 1.0 ? factor : 1.0;
    const int lastRow = firstRow + rowCount - 1;
    int lastColumn = firstColumn + columnCount - 1;
    // A column count of 0 asks for the full width and ignores firstColumn. For 1000 pixels at
    // factor 2.5 the last column is 399, the right edge 998 and the output width 400.
    if (columnCount == 0) {
        firstColumn = 0;
        lastColumn = int(std::lround(info.width / f)) - 1;
    }
    EcwWindow w{};
    w.left = std::max(0, int(std::lround(firstColumn * f)));
    w.top = std::max(0, int(std::lround(firstRow * f)));
    w.right = std::min(info.width - 1, int(std::lround(lastColumn * f)));
    w.bottom = std::min(info.height - 1, int(std::lround(lastRow * f)));
    // Edges are inclusive, hence the + 1. A region starting beyond the image has right below left
    // and gives a size of 0 or less, which the callers reject.
    w.outWidth = int(std::lround((w.right - w.left + 1) / f));
    w.outHeight = int(std::lround((w.bottom - w.top + 1) / f));
    return w;
}

Bitmap EcwOpenForDisplay(const std::string& fileName, int reductionFactor, EcwHandle& view, bool& large,
                         int& height, int& width, const ColourMode& mode)
{
    large = false;
    view = EcwOpenFile(fileName);
    if (!view)
        return {};
    const int f = std::max(1, reductionFactor);
    width = view->info.width / f;
    height = view->info.height / f;
    // The limit applies after reduction: 40000 pixels at factor 4 give 10000 and are read at once,
    // at factor 2 they give 20000 and count as large.
    large = width > 15000 || height > 15000;
    Bitmap bitmap;
    const bool made = large ? bitmap.Create(ScreenWidthPixels, ScreenHeightPixels, 24)
                            : bitmap.Create(width, std::min(height, ScreenHeightPixels * f), 24);
    if (!made) {
        ShowBitmapFailed(false);
        // The handle is emptied along with the empty result, so a failed call leaves no open view
        // with the caller.
        view.reset();
        return {};
    }
    if (!large) {
        if (!view->backend->SetFileView(view->view, view->info.bands, 0, 0, bitmap.width - 1, bitmap.height - 1,
                                        bitmap.width, bitmap.height) ||
            !ReadLines(*view, bitmap, bitmap.width, bitmap.height, 0, &mode)) {
            view.reset();
            return {};
        }
    }
    return bitmap;
}

bool EcwReadRegion(TEcwView* view, Bitmap& bitmap, int firstRow, double factor, int rowCount,
                   int firstColumn, int columnCount, const ColourMode& mode)
{
    if (!view)
        return false;
    const EcwWindow w = EcwRegionWindow(view->info, firstRow, factor, rowCount, firstColumn, columnCount);
    if (w.outWidth <= 0 || w.outHeight <= 0)
        return false;
    if (!view->backend->SetFileView(view->view, view->info.bands, w.left, w.top, w.right, w.bottom,
                                    w.outWidth, w.outHeight))
        return false;
    // Lines fill the bitmap from row 0 whatever firstRow is, but columns land at firstColumn. The
    // bitmap must already exist with 24-bit rows, as it is not created here.
    return ReadLines(*view, bitmap, w.outWidth, w.outHeight, columnCount == 0 ? 0 : firstColumn, &mode);
}

bool EcwDrawView(TEcwView* view, Bitmap& bitmap, int firstRow, double factor, int rowCount,
                 int firstColumn, int columnCount, int clientWidth, int clientHeight, const ColourMode& mode)
{
    if (!view || !bitmap.Create(clientWidth, clientHeight, 24))
        return false;
    // Below factor 1 the window is read at full resolution and enlarged here, since
    // EcwRegionWindow does not go below 1.
    const bool zoomedIn = factor < 1.0;
    const EcwWindow w = EcwRegionWindow(view->info, firstRow, zoomedIn ? 1.0 : factor, rowCount, firstColumn,
                                        columnCount);
    if (w.outWidth <= 0 || w.outHeight <= 0 ||
        !view->backend->SetFileView(view->view, view->info.bands, w.left, w.top, w.right, w.bottom, w.outWidth,
                                    w.outHeight))
        return false;
    if (!zoomedIn)
        return ReadLines(*view, bitmap, w.outWidth, w.outHeight, 0, &mode);
    Bitmap temporary;
    // Read without the colour mode, which is applied once per row after the stretch; doing both
    // would dim the pixels twice.
    if (!temporary.Create(clientWidth, clientHeight, 24) ||
        !ReadLines(*view, temporary, w.outWidth, w.outHeight, 0, nullptr))
        return false;
    // The top-left (factor x size) part stretched over the whole bitmap.
    const int sw = std::max(1, int(std::lround(factor * clientWidth)));
    // At least one source row is kept. At factor 0.5 and a height of 800, sh is 400, so output
    // rows 0 and 1 both take source row 0 and row 799 takes 399.
    const int sh = std::max(1, int(std::lround(factor * clientHeight)));
    for (int y = 0; y < clientHeight; ++y) {
        const std::uint8_t* in = temporary.Row(std::min(y * sh / clientHeight, clientHeight - 1));
        std::uint8_t* out = bitmap.Row(y);
        for (int x = 0; x < clientWidth; ++x)
            std::memcpy(out + 3 * x, in + 3 * std::min(x * sw / clientWidth, clientWidth - 1), 3);
        Kvf2ApplyColourMode(out, clientWidth, mode);
    }
    return true;
}

void EcwClose(EcwHandle& view, EcwHandle& largeView)
{
    view.reset();
    largeView.reset();
}

Bitmap EcwLoadWhole(const std::string& fileName, int reductionFactor)
{
    EcwHandle v = EcwOpenFile(fileName);
    const int f = std::max(1, reductionFactor);
    Bitmap bitmap;
    // The null test must come first, because the sizes are read through v.
    if (!v || !bitmap.Create(v->info.width / f, v->info.height / f, 24))
        return {};
    // The window spans the whole image while the output size is the reduced one, so the library
    // does the scaling: 4000 x 3000 at factor 4 arrives as 750 lines of 1000 pixels.
    if (!v->backend->SetFileView(v->view, v->info.bands, 0, 0, v->info.width - 1, v->info.height - 1,
                                 bitmap.width, bitmap.height) ||
        !ReadLines(*v, bitmap, bitmap.width, bitmap.height, 0, nullptr))
        return {};
    return bitmap;
}

bool EcwLoadIntoBitmap(const std::string& fileName, Bitmap& bitmap)
{
    // Loaded into a separate bitmap first, so the caller's bitmap is unchanged when the read
    // fails.
    Bitmap whole = EcwLoadWhole(fileName, 1);
    if (whole.Empty())
        return false;
    bitmap = std::move(whole);
    return true;
}

Bitmap EcwReadRect(const std::string& fileName, int x, int y, int width, int height)
{
    // Checked before EcwOpenFile, which would show the missing-library message; here the call just
    // returns an empty bitmap.
    if (!EcwLibrary())
        return {};
    EcwHandle v = EcwOpenFile(fileName);
    if (!v)
        return {};
    // Trims the rectangle to the image: x 900 with width 200 in a 1000-pixel image leaves 100.
    width = std::min(width, v->info.width - x);
    height = std::min(height, v->info.height - y);
    Bitmap bitmap;
    if (x < 0 || y < 0 || !bitmap.Create(width, height, 24) ||
        !v->backend->SetFileView(v->view, v->info.bands, x, y, x + width - 1, y + height - 1, width, height) ||
        !ReadLines(*v, bitmap, width, height, 0, nullptr))
        return {};
    return bitmap;
}

bool EcwReadInfo(const std::string& fileName, EcwFileInfo& info)
{
    // As in EcwReadRect, a missing library gives a plain false with no message box.
    if (!EcwLibrary())
        return false;
    EcwHandle v = EcwOpenFile(fileName);
    if (!v)
        return false;
    // Copied out because the view and its record are destroyed on return; info is untouched on
    // failure.
    info = v->info;
    return true;
}

}  // namespace images
