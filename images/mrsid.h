// MrSID wavelet images through the decoder library, loaded at run time by its configured
// name; it holds the one open image and hands out 24-bit strips at resolution levels.
#pragma once

#include "images/bitmap.h"
#include "images/colour_mode.h"

#include <string>

namespace images {

class MrSidBackend {
public:
    virtual ~MrSidBackend() = default;
    virtual bool Open(const std::string& fileName, int& width, int& height) = 0;
    virtual Bitmap LoadStrip(int x, int y, int width, int height, int level) = 0;  // 24-bit
    virtual Bitmap LoadImage(const std::string& fileName, int level) = 0;
    virtual void Close() = 0;
};

extern std::string MrSidLibraryName;  // "libKivMrSid.so"
MrSidBackend* MrSidLibrary();         // null when missing
void InstallMrSidBackend(MrSidBackend* backend, bool missing = false);

constexpr const char* kMrSidMissingText = "KivMrSID.dll not found";

// Open image state: width and height reduced by the factor the open used.
struct TMrSidImage {
    bool open = false;
    bool viewMode = false;
    int width = 0, height = 0;
};
extern TMrSidImage MrSidImage;

// 2 -> 1, 4 -> 2, 8 -> 3, 16 -> 4, 32 -> 5, anything else 0.
int MrSidLevel(int factor);
// With scroll bars the bitmap is the reduced width by a band of screen heights that the
// map scrolls over; without, it is screen-sized and redrawn view by view (viewMode).
bool MrSidOpenForDisplay(Bitmap& mapBitmap, const std::string& fileName, int reductionFactor, bool scrollBars,
                         int& width, int& height, bool& viewMode, const ColourMode& mode);
bool MrSidReadRegion(Bitmap& bitmap, int reductionFactor, int firstRow, int rowCount, int firstColumn,
                     int columnCount, const ColourMode& mode);
bool MrSidDrawView(Bitmap& bitmap, int firstRow, double factor, int rowCount, int firstColumn,
                   int columnCount, int clientWidth, int clientHeight, const ColourMode& mode);
Bitmap MrSidReadRect(const std::string& fileName, int x, int y, int width, int height);
Bitmap MrSidLoadWhole(const std::string& fileName, int level);
void MrSidClose();

}  // namespace images
