// Band reader adapters over the image readers.
#include "mapview/band_readers.h"

#include "images/bsb.h"
#include "images/ecw.h"
#include "images/kvf.h"
#include "images/map_image_loader.h"
#include "images/mrsid.h"
#include "images/tiff.h"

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

int Step(double scale) { return std::max(1, int(scale)); }

}  // namespace

std::unique_ptr<BandReader> OpenBandReaderForLoadedImage()
{
    using images::Bitmap;
    if (images::TiffReader)
        return std::make_unique<RegionBandReader>(BandReaderKind::Tiff, [](Bitmap& b, int t, int n, int l, int w, double s) {
            images::TiffReadRegion(images::TiffReader.get(), b, Step(s), t, n, l, w);
        });
    if (images::BsbReader)
        return std::make_unique<RegionBandReader>(BandReaderKind::Bsb, [](Bitmap& b, int t, int n, int l, int w, double s) {
            images::BsbReadRegion(images::BsbReader.get(), b, Step(s), t, n, l, w);
        });
    if (images::KvfReader)
        return std::make_unique<RegionBandReader>(BandReaderKind::Kvf, [](Bitmap& b, int t, int n, int l, int w, double s) {
            images::KvfReadRegion(images::KvfReader.get(), b, t, s, n, l, w);
        });
    if (images::EcwReader)
        return std::make_unique<RegionBandReader>(BandReaderKind::Ecw, [](Bitmap& b, int t, int n, int l, int w, double s) {
            images::EcwReadRegion(images::EcwReader.get(), b, t, s, n, l, w, images::Host().CurrentColourMode());
        });
    if (images::MrSidImage.open && !images::MrSidImage.viewMode)
        return std::make_unique<RegionBandReader>(BandReaderKind::MrSid, [](Bitmap& b, int t, int n, int l, int w, double s) {
            images::MrSidReadRegion(b, Step(s), t, n, l, w, images::Host().CurrentColourMode());
        });
    return nullptr;
}

}  // namespace mapview
