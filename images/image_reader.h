// The map image as the map window reads it, whatever its kind: one reader per image kind
// (open and report size, levels, read a region at a zoom, draw the window's view, read
// whole, palette, file information, close) and the registry that picks the reader by the
// file's extension. The loader keeps the one open reader; painting and night vision ask it.
#pragma once

#include "images/bitmap.h"
#include "images/colour_mode.h"

#include <memory>
#include <string>
#include <vector>

namespace images {

// The kinds the registry knows; mapview keys its zoom lists and band scale rules on them.
enum class ImageKind { Picture, NamedSize, Kvf, Kvf2, Tiff, Chart, MrSid, Rml, Rik, NzTopo, Ecw };

// How the window gets the pixels once the image is open.
enum class ImageReadMode {
    Whole,    // the display bitmap holds the whole image
    Regions,  // the window's band is filled by ReadRegion as it scrolls
    View,     // the window's view is redrawn by DrawView on each scroll and zoom
};

struct ImageOpenRequest {
    std::string fileName;
    std::string mapFileName;  // the map file ("RML" charts find their overview beside it)
    int reductionFactor = 1;  // display pixels are this many image pixels on each side
    ColourMode colourMode;    // for kinds that recolour as they read
    // The user's "load the whole image" choices, by kind, and the 64-bit JPEG reader.
    bool tiffWhole = false, chartWhole = false, mrsidWhole = false, ecwWhole = false, jpeg64 = false;
    bool mrsidScrollBars = false;  // MrSID maps scroll over a bitmap of the reduced width
    int newMapFlag = 0;     // a map being calibrated (RIK maps refuse it)
    std::string mapCode;    // the map file's code: a tile sheet's series, a RIK map's piece
};

// The window's view of the zoomed image, in screen pixels.
struct ImageViewWindow {
    int left = 0, top = 0;                     // scroll position
    int clientWidth = 0, clientHeight = 0;     // the window
    int visibleWidth = 0, visibleHeight = 0;   // the window cut to the zoomed image
    double zoomPercent = 100.0;
    double zoomScale = 1.0;                    // image pixels per screen pixel
    bool fixedWindow = false;                  // the window keeps the bitmap still (no scrolling)
};

// What the file says of itself, in full-resolution pixels.
struct ImageFileInfo {
    ImageFileInfo() = default;
    ImageFileInfo(int w, int h, int b) : width(w), height(h), bands(b) {}

    int width = 0, height = 0;
    int bands = 0;  // 1 paletted or grey, 3 colour; 0 not known
    // The georeference a file of its own kind carries (ECW): cell size, the upper-left
    // cell's position, and the datum and projection names as the file gives them.
    double cellIncrementX = 0, cellIncrementY = 0, originX = 0, originY = 0;
    std::string datum, projection;
};

// What a kind does beside reading pixels; fixed for the kind.
struct ReaderTraits {
    // The kind may go back to its file after opening: the loader notes the file's stamp.
    bool stampsFile = false;
    // The opener makes the overview image beside the map file (".mvh" or ".mvt") itself.
    bool ownOverviewImage = false;
    // Night vision and dimming reach the pixels as regions and views are read (24-bit
    // views), so a colour change is a redraw; the other kinds recolour through the
    // display's palette.
    bool colourModeOnRead = false;
    // Its views scroll with the window (a mosaic that is the whole image).
    bool viewScrolls = false;
    // The map kind the position code needs ("bsb", "nosgeo"; "normal" for the rest).
    const char* mapKind = "normal";
};

class ImageReader {
public:
    explicit ImageReader(const ReaderTraits& traits = {}) : traits_(traits) {}
    virtual ~ImageReader() = default;
    virtual ImageKind Kind() const = 0;

    // Opens the image for the map window and puts the bitmap the window starts from into
    // `display`. False on failure, with LastImageError() set or the reason shown.
    virtual bool Open(const ImageOpenRequest& request, Bitmap& display) = 0;
    // The file actually read (an ".ecwp" file names its image inside).
    const std::string& FileName() const { return fileName_; }
    // The image size in display pixels (the open's reduction applied).
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual ImageReadMode ReadMode() const = 0;
    // The window keeps its bitmap still and redraws it (view readers, the RIK and tile maps).
    bool NoScroll() const { return ReadMode() == ImageReadMode::View && !traits_.viewScrolls; }
    bool StampsFile() const { return traits_.stampsFile; }
    std::string MapKind() const { return traits_.mapKind; }
    bool ColourModeOnRead() const { return traits_.colourModeOnRead && ReadMode() != ImageReadMode::Whole; }
    bool OwnOverviewImage() const { return traits_.ownOverviewImage; }

    // Regions: rows top .. top + height - 1, columns left .. left + width - 1 (width 0: all)
    // at `scale` image pixels per band pixel into `into` from its first row; false when
    // nothing was read.
    virtual bool ReadRegion(Bitmap& into, int top, int height, int left, int width, double scale,
                            const ColourMode& mode) = 0;
    // View: redraws the map bitmap for the window's view; false when nothing was drawn.
    virtual bool DrawView(Bitmap& map, const ImageViewWindow& view, const ColourMode& mode) = 0;
    // The zoom percents of the file's pre-scaled levels, level 0 first; empty when none.
    virtual std::vector<double> Levels() const = 0;
    // The whole image reduced by the factor where the kind can reduce (pictures come whole);
    // empty on failure and for the RIK and tile maps, whose openers own their files.
    virtual Bitmap ReadWhole(int reductionFactor) const = 0;
    // Draws into the map bitmap what views have not drawn yet (the tiles of a mosaic), for
    // those that read the bitmap whole, such as printing.
    virtual void CompleteMapBitmap(Bitmap& map) = 0;
    // The image's own colours (paletted kinds); all black for colour images.
    Palette Colours() const { return colours_; }
    ImageFileInfo Info() const { return info_; }
    // What a file of this kind says of itself, read without opening it for display; false
    // when the kind cannot tell or the file cannot be read.
    virtual bool ReadFileInfo(const std::string& fileName, ImageFileInfo& info) const = 0;
    virtual void Close() = 0;

protected:
    // Size, colours and file information taken from a whole display bitmap.
    void DescribeWhole(const Bitmap& display);

    std::string fileName_;
    int width_ = 0, height_ = 0;
    Palette colours_{};
    ImageFileInfo info_;

private:
    ReaderTraits traits_;
};

// Upper-case extension with its point (".TIF"); empty when the name has none.
std::string ImageExtension(const std::string& fileName);
// The reader of an extension (with its point, in any case); null when no built-in kind
// takes it.
std::unique_ptr<ImageReader> CreateImageReader(const std::string& extension);

}  // namespace images
