// Band reader adapters over the image readers.
#include "mapview/band_readers.h"

#include "images/map_image_loader.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace mapview {

namespace {

using RegionRead = std::function<void(images::Bitmap& into, int top, int height, int left, int width, double scale)>;

// The image readers write from the first row of the bitmap they are given; rows further
// down the band are read into a scratch strip and copied into place.
class RegionBandReader final : public BandReader {
public:
    RegionBandReader(BandReaderKind kind, RegionRead read) : kind_(kind), read_(std::move(read)) {}
    BandReaderKind Kind() const override { return kind_; }

    void ReadRegion(images::Bitmap& band, int destRow, int top, int height, int left, int width,
                    double scale) override
    {
        if (destRow == 0 && height <= band.height) {
            read_(band, top, height, left, width, scale);
            return;
        }
        if (scratch_.width != band.width || scratch_.height < height || scratch_.bitsPerPixel != band.bitsPerPixel)
            if (!scratch_.Create(band.width, height, band.bitsPerPixel)) return;
        scratch_.palette = band.palette;
        read_(scratch_, top, height, left, width, scale);
        band.palette = scratch_.palette;
        const int bytes = band.bitsPerPixel / 8;
        const int c0 = width == 0 ? 0 : std::clamp(left, 0, band.width);
        const int c1 = width == 0 ? band.width : std::clamp(left + width, 0, band.width);
        if (c1 <= c0) return;
        for (int r = 0; r < height && destRow + r < band.height; ++r)
            std::memcpy(band.Row(destRow + r) + std::size_t(c0) * bytes, scratch_.Row(r) + std::size_t(c0) * bytes,
                        std::size_t(c1 - c0) * bytes);
    }

private:
    BandReaderKind kind_;
    RegionRead read_;
    images::Bitmap scratch_;
};

}  // namespace

std::unique_ptr<BandReader> OpenBandReaderForLoadedImage()
{
    const images::ImageReader* opened = images::LoadedImageState().reader.get();
    if (!opened || opened->ReadMode() != images::ImageReadMode::Regions)
        return nullptr;
    BandReaderKind kind{};
    switch (opened->Kind()) {
    case images::ImageKind::Tiff: kind = BandReaderKind::Tiff; break;
    case images::ImageKind::Chart: kind = BandReaderKind::Bsb; break;
    case images::ImageKind::Kvf: kind = BandReaderKind::Kvf; break;
    case images::ImageKind::Ecw: kind = BandReaderKind::Ecw; break;
    case images::ImageKind::MrSid: kind = BandReaderKind::MrSid; break;
    default: return nullptr;
    }
    // Reads go to the reader open at the time of the read, and only while it is this one.
    return std::make_unique<RegionBandReader>(kind, [opened](images::Bitmap& b, int t, int n, int l, int w, double s) {
        images::ImageReader* reader = images::LoadedImageState().reader.get();
        if (reader == opened)
            reader->ReadRegion(b, t, n, l, w, s, images::Host().CurrentColourMode());
    });
}

}  // namespace mapview
