// One ImageReader per image kind over the readers of this folder, and the registry of
// extensions that picks them.
#include "images/image_reader.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "images/bmp.h"
#include "images/bsb.h"
#include "images/ecw.h"
#include "images/gif.h"
#include "images/image_error.h"
#include "images/jpeg.h"
#include "images/kvf.h"
#include "images/kvf2.h"
#include "images/map_image_loader.h"
#include "images/mrsid.h"
#include "images/nz_topo_map.h"
#include "images/png.h"
#include "images/rml.h"
#include "images/rik_map.h"
#include "images/tiff.h"
#include "images/view_tiles.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace images {

void ImageReader::DescribeWhole(const Bitmap& display)
{
    width_ = display.width;
    height_ = display.height;
    colours_ = display.bitsPerPixel == 8 ? display.palette : Palette{};
    info_ = {display.width, display.height, display.bitsPerPixel == 8 ? 1 : 3};
}

namespace {

// The ECW and MrSID decoders can take a while for a region: the hourglass meanwhile, and
// the normal cursor again however the read ends.
struct BusyRegionRead {
    BusyRegionRead() { Host().SetBusyCursor(true); }
    ~BusyRegionRead() { Host().SetBusyCursor(false); }
    BusyRegionRead(const BusyRegionRead&) = delete;
    BusyRegionRead& operator=(const BusyRegionRead&) = delete;
};

// Halves to even, as the map window rounds its view sizes.
int RoundView(double value) { return int(std::nearbyint(value)); }
// TIFF, charts and MrSID read at whole steps.
int WholeStep(double scale) { return std::max(1, int(scale)); }

// The window of a view reader that keeps it still, in image pixels at the reader's scale:
// above 100 % the window's screen pixels are divided back to image pixels.
struct WindowRead {
    int top, left, height, width;
};
WindowRead WindowReadOf(const ImageViewWindow& view)
{
    if (view.zoomPercent < 100)
        return {view.top, view.left, view.clientHeight, view.clientWidth};
    const double d = view.zoomPercent / 100;
    return {int(std::trunc(view.top / d)), int(std::trunc(view.left / d)), RoundView(view.clientHeight / d),
            RoundView(view.clientWidth / d)};
}

// ---- pictures: the whole image in the display bitmap
// Loads the picture into the display; false when it cannot.
using PictureLoad = bool (*)(const std::string& fileName, int reductionFactor, bool jpeg64, Bitmap& display);
using SizeRead = bool (*)(const std::string& fileName, int& width, int& height);

// The size of a file by the kind's size reader.
bool ReadSizeInfo(SizeRead read, const std::string& fileName, int bands, ImageFileInfo& info)
{
    int width = 0, height = 0;
    if (!read || !read(fileName, width, height)) return false;
    info = {width, height, bands};
    return true;
}

bool LoadBmp(const std::string& fileName, int, bool, Bitmap& display)
{
    display = BmpLoadFromFile(fileName);
    return !display.Empty();
}

bool LoadJpeg(const std::string& fileName, int reductionFactor, bool jpeg64, Bitmap& display)
{
    display = JpegLoadWhole(fileName, reductionFactor, jpeg64);
    return !display.Empty();
}

template <bool (*Load)(const std::string&, Bitmap&)>
bool LoadInto(const std::string& fileName, int, bool, Bitmap& display)
{
    Bitmap loaded;
    if (!Load(fileName, loaded))
        return false;
    display = std::move(loaded);
    return true;
}

// "640x480.xxx": a white image of the size the name gives, the width before the first
// lower-case 'x', the height up to the first '.'; each capped so that a name cannot ask
// for unbounded memory.
bool LoadNamedSize(const std::string& fileName, int, bool, Bitmap& display)
{
    const std::string name = core::ExtractFileName(fileName);
    const std::size_t x = name.find('x');
    const std::size_t dot = name.find('.');
    int width = 0, height = 0;
    if (x != std::string::npos && dot != std::string::npos && dot > x) {
        width = core::StrToIntDef(name.substr(0, x), 0);
        height = core::StrToIntDef(name.substr(x + 1, dot - x - 1), 0);
    }
    if (width <= 0 || height <= 0) {
        SetImageError("The image name does not give its size");
        return false;
    }
    display = CreateGreyDib(std::min(width, kMaxNamedImageSide), std::min(height, kMaxNamedImageSide));
    std::fill(display.pixels.begin(), display.pixels.end(), 255);
    return !display.Empty();
}

class PictureReader final : public ImageReader {
public:
    PictureReader(ImageKind kind, PictureLoad load, SizeRead size = nullptr) : kind_(kind), load_(load), size_(size) {}
    ImageKind Kind() const override { return kind_; }
    bool ReadFileInfo(const std::string& fileName, ImageFileInfo& info) const override
    {
        return ReadSizeInfo(size_, fileName, 0, info);
    }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        jpeg64_ = request.jpeg64;
        if (!load_(fileName_, 1, jpeg64_, display))
            return false;
        DescribeWhole(display);
        return true;
    }
    Bitmap ReadWhole(int reductionFactor) const override
    {
        Bitmap whole;
        return load_(fileName_, reductionFactor, jpeg64_, whole) ? whole : Bitmap{};
    }
    // A picture is read whole at its open and keeps no file open.
    ImageReadMode ReadMode() const override { return ImageReadMode::Whole; }
    bool ReadRegion(Bitmap&, int, int, int, int, double, const ColourMode&) override { return false; }
    bool DrawView(Bitmap&, const ImageViewWindow&, const ColourMode&) override { return false; }
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override { return {}; }
    void Close() override {}

private:
    ImageKind kind_;
    PictureLoad load_;
    SizeRead size_;
    bool jpeg64_ = false;
};

// ---- KVF: tiled or row images read band by band
class KvfReader final : public ImageReader {
public:
    KvfReader() : ImageReader({.stampsFile = true}) {}
    ImageKind Kind() const override { return ImageKind::Kvf; }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        display = KvfOpenForDisplay(fileName_, request.reductionFactor, handle_, width_, height_);
        if (!handle_)
            return false;
        colours_ = display.palette;
        info_ = {handle_->width, handle_->height, 1};
        return true;
    }
    ImageReadMode ReadMode() const override { return ImageReadMode::Regions; }
    // Read band by band, never as views; its size is known only once open.
    bool DrawView(Bitmap&, const ImageViewWindow&, const ColourMode&) override { return false; }
    bool ReadFileInfo(const std::string&, ImageFileInfo&) const override { return false; }
    bool ReadRegion(Bitmap& into, int top, int height, int left, int width, double scale, const ColourMode&) override
    {
        return KvfReadRegion(handle_.get(), into, top, scale, height, left, width);
    }
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override { return handle_ ? LevelsOf(*handle_) : std::vector<double>{}; }
    Bitmap ReadWhole(int reductionFactor) const override { return KvfLoadWhole(fileName_, reductionFactor, 0); }
    void Close() override { KvfClose(handle_); }

    // The level scales of a tiled file; row files have none.
    static std::vector<double> LevelsOf(const TKvfImage& image)
    {
        std::vector<double> levels;
        if (image.levelScales.empty() || image.levelScales[0] == -1.0f)
            return levels;
        for (int i = 0; i < image.levelCount && i < int(image.levelScales.size()); ++i)
            levels.push_back(image.levelScales[std::size_t(i)]);
        return levels;
    }

private:
    KvfHandle handle_;
};

// ---- KVF2: the window's view redrawn from cached tiles
class Kvf2Reader final : public ImageReader {
public:
    Kvf2Reader() : ImageReader({.stampsFile = true, .colourModeOnRead = true}) {}
    ImageKind Kind() const override { return ImageKind::Kvf2; }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        display = Kvf2OpenForDisplay(fileName_, request.reductionFactor, handle_, width_, height_);
        if (!handle_)
            return false;
        colours_ = display.palette;
        info_ = {handle_->image->width, handle_->image->height, 1};
        return true;
    }
    ImageReadMode ReadMode() const override { return ImageReadMode::View; }
    // Drawn as views only; its size is known only once open.
    bool ReadRegion(Bitmap&, int, int, int, int, double, const ColourMode&) override { return false; }
    bool ReadFileInfo(const std::string&, ImageFileInfo&) const override { return false; }
    bool DrawView(Bitmap& map, const ImageViewWindow& view, const ColourMode& mode) override
    {
        const double z = view.zoomPercent;
        // The window's place in screen pixels, and in full-resolution pixels from 100 % up.
        const WindowRead window = WindowReadOf(view);
        Kvf2DrawView(handle_.get(), map, int(std::trunc(100 / z * view.top)), view.zoomScale,
                     RoundView(view.clientHeight * 100 / z), int(std::trunc(100 / z * view.left)),
                     RoundView(view.clientWidth * 100 / z), window.top, view.clientHeight, window.left,
                     view.clientWidth, mode);
        return true;
    }
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override
    {
        return handle_ ? KvfReader::LevelsOf(*handle_->image) : std::vector<double>{};
    }
    Bitmap ReadWhole(int reductionFactor) const override { return Kvf2LoadWhole(fileName_, reductionFactor, 0); }
    void Close() override { Kvf2Close(handle_); }

private:
    Kvf2Handle handle_;
};

// ---- TIFF: paletted and grey images band by band, colour images whole
class TiffReader final : public ImageReader {
public:
    TiffReader() : ImageReader({.stampsFile = true}) {}
    ImageKind Kind() const override { return ImageKind::Tiff; }
    bool ReadFileInfo(const std::string& fileName, ImageFileInfo& info) const override
    {
        return ReadSizeInfo(TiffGetSize, fileName, 0, info);
    }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        bool rgb = false;
        if (!request.tiffWhole)
            display = TiffOpenForDisplay(fileName_, request.reductionFactor, handle_, width_, height_, rgb);
        if (request.tiffWhole || rgb)
            display = ReadWhole(1);
        if (display.Empty())
            return false;
        if (!handle_) {
            DescribeWhole(display);
            return true;
        }
        colours_ = display.palette;
        info_ = {handle_->width, handle_->height, handle_->samplesPerPixel};
        return true;
    }
    ImageReadMode ReadMode() const override { return handle_ ? ImageReadMode::Regions : ImageReadMode::Whole; }
    bool ReadRegion(Bitmap& into, int top, int height, int left, int width, double scale, const ColourMode&) override
    {
        return TiffReadRegion(handle_.get(), into, WholeStep(scale), top, height, left, width);
    }
    // Read band by band or whole, never as views, and without pre-scaled levels.
    bool DrawView(Bitmap&, const ImageViewWindow&, const ColourMode&) override { return false; }
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override { return {}; }
    Bitmap ReadWhole(int reductionFactor) const override
    {
        bool rgb = false;
        Bitmap whole = TiffLoadWhole(fileName_, reductionFactor, rgb);
        return rgb ? TiffLoadWholeRgb(fileName_) : whole;
    }
    void Close() override { TiffClose(handle_); }

private:
    TiffHandle handle_;
};

// ---- BSB and NOS/GEO charts
class ChartReader final : public ImageReader {
public:
    explicit ChartReader(const char* mapKind) : ImageReader({.stampsFile = true, .mapKind = mapKind}) {}
    ImageKind Kind() const override { return ImageKind::Chart; }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        if (request.chartWhole)
            display = ReadWhole(1);
        else
            display = BsbOpenForDisplay(fileName_, request.reductionFactor, handle_, width_, height_);
        if (display.Empty())
            return false;
        if (!handle_) {
            DescribeWhole(display);
            return true;
        }
        colours_ = display.palette;
        info_ = {handle_->width, handle_->rowCount, 1};
        return true;
    }
    ImageReadMode ReadMode() const override { return handle_ ? ImageReadMode::Regions : ImageReadMode::Whole; }
    // Read band by band or whole, never as views, without pre-scaled levels; its size is
    // known only once open.
    bool DrawView(Bitmap&, const ImageViewWindow&, const ColourMode&) override { return false; }
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override { return {}; }
    bool ReadFileInfo(const std::string&, ImageFileInfo&) const override { return false; }
    bool ReadRegion(Bitmap& into, int top, int height, int left, int width, double scale, const ColourMode&) override
    {
        return BsbReadRegion(handle_.get(), into, WholeStep(scale), top, height, left, width);
    }
    // The chart's polynomials are read again, as every chart open clears them.
    Bitmap ReadWhole(int reductionFactor) const override { return BsbLoadWhole(fileName_, reductionFactor, true); }
    void Close() override { BsbClose(handle_); }

private:
    BsbHandle handle_;
};

// ---- MrSID: the decoder library holds the one open image
class MrSidReader final : public ImageReader {
public:
    MrSidReader() : ImageReader({.stampsFile = true, .colourModeOnRead = true}) {}
    ~MrSidReader() override { MrSidReader::Close(); }
    ImageKind Kind() const override { return ImageKind::MrSid; }
    bool ReadFileInfo(const std::string& fileName, ImageFileInfo& info) const override
    {
        MrSidBackend* sid = MrSidLibrary();
        int width = 0, height = 0;
        if (!sid || !sid->Open(fileName, width, height)) return false;
        sid->Close();
        info = {width, height, 3};
        return true;
    }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        if (request.mrsidWhole) {
            display = ReadWhole(1);
            if (display.Empty())
                return false;
            DescribeWhole(display);
            return true;
        }
        bool viewMode = false;
        if (!MrSidOpenForDisplay(display, fileName_, request.reductionFactor, request.mrsidScrollBars, width_,
                                 height_, viewMode, request.colourMode))
            return false;
        opened_ = true;
        info_ = {request.reductionFactor == 1 ? width_ : 0, request.reductionFactor == 1 ? height_ : 0, 3};
        return true;
    }
    ImageReadMode ReadMode() const override
    {
        if (!opened_ || !MrSidImage.open)
            return ImageReadMode::Whole;
        return MrSidImage.viewMode ? ImageReadMode::View : ImageReadMode::Regions;
    }
    // The decoder library picks its own levels.
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override { return {}; }
    bool ReadRegion(Bitmap& into, int top, int height, int left, int width, double scale,
                    const ColourMode& mode) override
    {
        const BusyRegionRead busy;
        return MrSidReadRegion(into, WholeStep(scale), top, height, left, width, mode);
    }
    bool DrawView(Bitmap& map, const ImageViewWindow& view, const ColourMode& mode) override
    {
        if (!view.fixedWindow || ReadMode() != ImageReadMode::View)
            return false;
        const WindowRead read = WindowReadOf(view);
        const BusyRegionRead busy;
        MrSidDrawView(map, read.top, view.zoomScale, read.height, read.left, read.width, view.clientWidth,
                      view.clientHeight, mode);
        return true;
    }
    Bitmap ReadWhole(int reductionFactor) const override
    {
        return MrSidLoadWhole(fileName_, MrSidLevel(reductionFactor));
    }
    void Close() override
    {
        if (opened_ && MrSidImage.open)
            MrSidClose();
        opened_ = false;
    }

private:
    bool opened_ = false;
};

// ---- ECW: band by band, or the window's view above 15000 pixels; ".ecwp" names the image
class EcwReader final : public ImageReader {
public:
    explicit EcwReader(bool indirect)
        : ImageReader({.stampsFile = true, .colourModeOnRead = true}), indirect_(indirect)
    {
    }
    ImageKind Kind() const override { return ImageKind::Ecw; }
    bool ReadFileInfo(const std::string& fileName, ImageFileInfo& info) const override
    {
        EcwFileInfo ecw;
        if (!EcwReadInfo(indirect_ ? NamedInside(fileName) : fileName, ecw)) return false;
        info = {ecw.width, ecw.height, ecw.bands};
        info.cellIncrementX = ecw.cellIncrementX;
        info.cellIncrementY = ecw.cellIncrementY;
        info.originX = ecw.originX;
        info.originY = ecw.originY;
        info.datum = ecw.datum;
        info.projection = ecw.projection;
        return true;
    }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = indirect_ ? NamedInside(request.fileName) : request.fileName;
        if (request.ecwWhole) {
            display = ReadWhole(1);
            if (display.Empty())
                return false;
            DescribeWhole(display);
            return true;
        }
        display = EcwOpenForDisplay(fileName_, request.reductionFactor, handle_, large_, height_, width_,
                                    request.colourMode);
        if (!handle_)
            return false;
        info_ = {handle_->info.width, handle_->info.height, handle_->info.bands};
        return true;
    }
    ImageReadMode ReadMode() const override
    {
        if (!handle_)
            return ImageReadMode::Whole;
        return large_ ? ImageReadMode::View : ImageReadMode::Regions;
    }
    // The decoder library picks its own levels.
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override { return {}; }
    bool ReadRegion(Bitmap& into, int top, int height, int left, int width, double scale,
                    const ColourMode& mode) override
    {
        const BusyRegionRead busy;
        return EcwReadRegion(handle_.get(), into, top, scale, height, left, width, mode);
    }
    bool DrawView(Bitmap& map, const ImageViewWindow& view, const ColourMode& mode) override
    {
        if (!view.fixedWindow || ReadMode() != ImageReadMode::View)
            return false;
        const WindowRead read = WindowReadOf(view);
        const BusyRegionRead busy;
        EcwDrawView(handle_.get(), map, read.top, view.zoomScale, read.height, read.left, read.width,
                    view.clientWidth, view.clientHeight, mode);
        return true;
    }
    Bitmap ReadWhole(int reductionFactor) const override { return EcwLoadWhole(fileName_, reductionFactor); }
    void Close() override { handle_.reset(); }

private:
    // The first line of an ".ecwp" file: the image's name or address.
    static std::string NamedInside(const std::string& fileName)
    {
        std::ifstream in(fileName);
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return core::TrimBlanks(line);
    }

    bool indirect_;
    bool large_ = false;
    EcwHandle handle_;
};

// ---- RML and HDR charts: a mosaic whose tiles are drawn as views reach them
class RmlReader final : public ImageReader {
public:
    // The mosaic is the whole image: its views scroll with the window.
    RmlReader() : ImageReader({.viewScrolls = true}) {}
    ImageKind Kind() const override { return ImageKind::Rml; }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        Bitmap loaded;
        if (!RmlOpenForDisplay(request.mapFileName, fileName_, loaded))
            return false;
        display = std::move(loaded);
        DescribeWhole(display);
        return true;
    }
    ImageReadMode ReadMode() const override { return ImageReadMode::View; }
    // Drawn as views of its tiles, which stay closed between them; the mosaic's size is
    // known only once open.
    bool ReadRegion(Bitmap&, int, int, int, int, double, const ColourMode&) override { return false; }
    std::vector<double> Levels() const override { return {}; }
    bool ReadFileInfo(const std::string&, ImageFileInfo&) const override { return false; }
    void Close() override {}
    bool DrawView(Bitmap& map, const ImageViewWindow& view, const ColourMode&) override
    {
        const double sf = view.zoomScale;
        RmlDrawView(fileName_, map, view.left * sf, view.top * sf, (view.left + view.visibleWidth) * sf,
                    (view.top + view.visibleHeight) * sf);
        return true;
    }
    void CompleteMapBitmap(Bitmap& map) override { RmlDrawAllTiles(fileName_, map); }
    Bitmap ReadWhole(int) const override
    {
        Bitmap whole;
        RmlLoadIntoBitmap(fileName_, whole);
        return whole;
    }
};

// ---- New Zealand topographic sheets: the view drawn from the sheet's tiles
class NzTopoReader final : public ImageReader {
public:
    NzTopoReader() : ImageReader({.ownOverviewImage = true}) {}
    ImageKind Kind() const override { return ImageKind::NzTopo; }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        folder_ = NzTileFolder(fileName_);
        std::error_code error;
        if (!std::filesystem::is_directory(folder_, error)) {
            SetImageError("The tile folder %1 does not exist", {folder_});
            return false;
        }
        if (!ParseNzSeries(request.mapCode, series_)) {
            SetImageError("The map's series text \"%1\" names no New Zealand sheet", {request.mapCode});
            return false;
        }
        width_ = series_.width;
        height_ = series_.height;
        info_ = {width_, height_, 3};
        display = CreateRgbDib(50, 50);  // the view sizes it
        MapViewImageJob job{request.mapFileName, width_, height_, {}};
        job.draw = [folder = folder_, series = series_](Bitmap& target, double scale, TileProgress& progress) {
            DrawNzTopoTiles(folder, series, target, 0, 0, series.width, series.height, scale, &progress);
        };
        Host().EnsureMapViewImage(job);
        return true;
    }
    ImageReadMode ReadMode() const override { return ImageReadMode::View; }
    // Drawn as views of its tiles, which stay closed between them; the sheet's size comes
    // from the map's series text.
    bool ReadRegion(Bitmap&, int, int, int, int, double, const ColourMode&) override { return false; }
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override { return {}; }
    bool ReadFileInfo(const std::string&, ImageFileInfo&) const override { return false; }
    void Close() override {}
    bool DrawView(Bitmap& map, const ImageViewWindow& view, const ColourMode&) override
    {
        const double sf = view.zoomScale;
        DrawNzTopoTiles(folder_, series_, map, view.left * sf, view.top * sf, (view.left + view.visibleWidth) * sf,
                        (view.top + view.visibleHeight) * sf, sf, nullptr);
        return !map.Empty();
    }
    Bitmap ReadWhole(int) const override { return {}; }

private:
    std::string folder_;
    NzSeries series_;
};

// ---- RIK maps: the view rendered by the RIK map engine
class RikReader final : public ImageReader {
public:
    RikReader() : ImageReader({.ownOverviewImage = true}) {}
    ImageKind Kind() const override { return ImageKind::Rik; }
    bool Open(const ImageOpenRequest& request, Bitmap& display) override
    {
        fileName_ = request.fileName;
        if (request.newMapFlag) {
            platform::MessageDlg(core::ResourceString(kRikCalibrateText), platform::MsgDlgType::Warning,
                                 platform::mbOK);
            return false;
        }
        if (!SelectRikMap(fileName_)) return false;
        const RikMapState& map = RikMap();
        if (!RikImageSize(map.resolution, map.xMin, map.yMin, map.xMax, map.yMax, width_, height_)) {
            SetImageError("The RIK map engine gives the map no size");
            return false;
        }
        // A piece of a large map shows only its own part.
        int pieceWidth = 0, pieceHeight = 0;
        if (RikPieceSize(request.mapCode, pieceWidth, pieceHeight)) {
            width_ = std::min(width_, pieceWidth);
            height_ = std::min(height_, pieceHeight);
        }
        info_ = {width_, height_, 3};
        display = CreateRgbDib(50, 50);  // the view sizes it
        MapViewImageJob job{request.mapFileName, width_, height_, {}};
        job.draw = [w = width_, h = height_](Bitmap& target, double scale, TileProgress& progress) {
            RikReadRegion(target, scale, 0, 0, w, h, &progress);
        };
        Host().EnsureMapViewImage(job);
        RikMap().open = true;
        return true;
    }
    ImageReadMode ReadMode() const override { return ImageReadMode::View; }
    // Drawn as views by the map engine, which picks its own scales; the map's size comes
    // from the engine once the map is selected.
    bool ReadRegion(Bitmap&, int, int, int, int, double, const ColourMode&) override { return false; }
    // No view leaves part of the map bitmap undrawn (only a mosaic does): nothing to complete.
    void CompleteMapBitmap(Bitmap&) override {}
    std::vector<double> Levels() const override { return {}; }
    bool ReadFileInfo(const std::string&, ImageFileInfo&) const override { return false; }
    bool DrawView(Bitmap& map, const ImageViewWindow& view, const ColourMode&) override
    {
        // The map window's view, or a rectangle at full resolution for printing and saving.
        if (!view.fixedWindow)
            return RikReadRectangle(map, view.left, view.top, view.clientHeight, view.clientWidth);
        const double sf = view.zoomScale;
        RikReadRegion(map, sf, view.left * sf, view.top * sf, (view.left + view.visibleWidth) * sf,
                      (view.top + view.visibleHeight) * sf, nullptr);
        return !map.Empty();
    }
    Bitmap ReadWhole(int) const override { return {}; }
    void Close() override { RikMap().open = false; }
};

// ---- the registry
struct ReaderRow {
    std::string_view extension;
    bool prefix;  // the extension begins so (".NO1", ".NOS", ...)
    std::unique_ptr<ImageReader> (*make)();
};

template <ImageKind Kind, PictureLoad Load, SizeRead Size = nullptr>
std::unique_ptr<ImageReader> MakePicture()
{
    return std::make_unique<PictureReader>(Kind, Load, Size);
}

template <typename Reader>
std::unique_ptr<ImageReader> Make()
{
    return std::make_unique<Reader>();
}

const ReaderRow kReaders[] = {
    {".XXX", false, MakePicture<ImageKind::NamedSize, LoadNamedSize>},
    {".BMP", false, MakePicture<ImageKind::Picture, LoadBmp>},
    {".JPG", false, MakePicture<ImageKind::Picture, LoadJpeg, JpegGetSize>},
    {".JPEG", false, MakePicture<ImageKind::Picture, LoadJpeg, JpegGetSize>},  // as Linux tools name them
    {".PNG", false, MakePicture<ImageKind::Picture, LoadInto<PngLoadIntoBitmap>, PngGetSize>},
    {".GIF", false, MakePicture<ImageKind::Picture, LoadInto<GifLoadIntoBitmap>>},
    {".KVF", false, Make<KvfReader>},
    {".KVF2", false, Make<Kvf2Reader>},
    {".TIF", false, Make<TiffReader>},
    {".TIFF", false, Make<TiffReader>},
    {".KAP", false, []() -> std::unique_ptr<ImageReader> { return std::make_unique<ChartReader>("bsb"); }},
    {".NO", true, []() -> std::unique_ptr<ImageReader> { return std::make_unique<ChartReader>("nosgeo"); }},
    {".SID", false, Make<MrSidReader>},
    {".RML", false, Make<RmlReader>},
    {".HDR", false, Make<RmlReader>},
    {".RIK", false, Make<RikReader>},
    {".NZT", false, Make<NzTopoReader>},
    {".ECW", false, []() -> std::unique_ptr<ImageReader> { return std::make_unique<EcwReader>(false); }},
    {".ECWP", false, []() -> std::unique_ptr<ImageReader> { return std::make_unique<EcwReader>(true); }},
};

}  // namespace

std::string ImageExtension(const std::string& fileName)
{
    const std::string name = core::ExtractFileName(fileName);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : core::UpperCaseText(name.substr(dot));
}

std::unique_ptr<ImageReader> CreateImageReader(const std::string& extension)
{
    const std::string upper = core::UpperCaseText(extension);
    for (const ReaderRow& row : kReaders) {
        const bool match = row.prefix ? upper.starts_with(row.extension) : upper == row.extension;
        if (match)
            return row.make();
    }
    return nullptr;
}

}  // namespace images
