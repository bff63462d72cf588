// ECW wavelet images through the vendor's reading library, loaded at run time by its
// configured name: open and report size (screen-sized with view drawing above 15000
// pixels), region reads at a factor, view drawing, whole-image, rectangle and size
// reads. Lines shown on screen get the display colour mode.
#pragma once

#include "images/bitmap.h"
#include "images/colour_mode.h"

#include <memory>
#include <string>

namespace images {

struct EcwFileInfo {
    int width = 0, height = 0, bands = 0;
    // The georeference the file carries: cell size, the upper-left cell's position and
    // the datum and projection names as the library gives them.
    double cellIncrementX = 0, cellIncrementY = 0, originX = 0, originY = 0;
    std::string datum, projection;
};

// What the reader needs of the library: file views, window setting and BGR lines.
class EcwBackend {
public:
    virtual ~EcwBackend() = default;
    virtual void* OpenFileView(const std::string& fileName, EcwFileInfo& info) = 0;  // null on error
    virtual bool SetFileView(void* view, int bands, int left, int top, int right, int bottom,
                             int outWidth, int outHeight) = 0;
    virtual bool ReadViewLineBGR(void* view, std::uint8_t* line) = 0;
    virtual void CloseFileView(void* view) = 0;
};

extern std::string EcwLibraryName;  // "libncsecw.so"
// The library, loaded on first use; null when it is missing. Tests install a fake
// (nullptr: back to the library; InstallEcwBackend(nullptr, true) acts as missing).
EcwBackend* EcwLibrary();
void InstallEcwBackend(EcwBackend* backend, bool missing = false);

constexpr const char* kEcwMissingText = "The DLLs to load ECW files were not found or could not be loaded";

struct TEcwView {
    EcwBackend* backend = nullptr;
    void* view = nullptr;
    EcwFileInfo info;
    ~TEcwView();
};
using EcwHandle = std::unique_ptr<TEcwView>;

EcwHandle EcwOpenFile(const std::string& fileName);
// The display bitmap (24-bit); with a reduced side above 15000 pixels `large` is set and
// the bitmap is a blank screen-sized one drawn through EcwDrawView.
Bitmap EcwOpenForDisplay(const std::string& fileName, int reductionFactor, EcwHandle& view,
                         bool& large, int& height, int& width, const ColourMode& mode);
bool EcwReadRegion(TEcwView* view, Bitmap& bitmap, int firstRow, double factor, int rowCount,
                   int firstColumn, int columnCount, const ColourMode& mode);
bool EcwDrawView(TEcwView* view, Bitmap& bitmap, int firstRow, double factor, int rowCount,
                 int firstColumn, int columnCount, int clientWidth, int clientHeight,
                 const ColourMode& mode);
void EcwClose(EcwHandle& view, EcwHandle& largeView);
bool EcwLoadIntoBitmap(const std::string& fileName, Bitmap& bitmap);
Bitmap EcwLoadWhole(const std::string& fileName, int reductionFactor);
Bitmap EcwReadRect(const std::string& fileName, int x, int y, int width, int height);
// What the file says of itself (size, bands, georeference); false without the library
// or when the file cannot be opened.
bool EcwReadInfo(const std::string& fileName, EcwFileInfo& info);

// The image window and output size of a region read at factor f (f below 1 taken as 1).
struct EcwWindow {
    int left, top, right, bottom, outWidth, outHeight;
};
EcwWindow EcwRegionWindow(const EcwFileInfo& info, int firstRow, double factor, int rowCount,
                          int firstColumn, int columnCount);

}  // namespace images
