// Thumbnail sizes, sources and the cache of tiled images.
#include "mapview/overview_thumbnail.h"

#include "core/units.h"
#include "images/image_reader.h"
#include "mapview/image_file_output.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace mapview {

namespace fs = std::filesystem;

namespace {

int Round(double value) { return core::RoundHalfEven(value); }

// Reads the file as BMP whatever its extension, since thumbnails carry names such as .mv1. A
// missing file, no reader or a failed open all give an empty bitmap, which the callers take as the
// sign to try the next source.
images::Bitmap LoadBmp(const std::string& path)
{
    images::Bitmap bitmap;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return bitmap;
    std::unique_ptr<images::ImageReader> reader = images::CreateImageReader(".BMP");
    images::ImageOpenRequest request;
    request.fileName = path;
    if (!reader || !reader->Open(request, bitmap)) bitmap.Clear();
    return bitmap;
}

}  // namespace

ThumbnailSize OverviewThumbnailSize(int imageWidth, int imageHeight)
{
    ThumbnailSize size;
    if (imageWidth <= 0 || imageHeight <= 0) return size;
    // 4000 x 3000 gives ratio 1.333, width 300, height 225 and reduction 13.
    const double ratio = double(imageWidth) / imageHeight;
    if (ratio > 1) {
        size.width = kThumbnailSide;
        size.height = std::max(1, Round(kThumbnailSide / ratio));
    } else {
        size.height = kThumbnailSide;
        // An extreme shape would round to 0, as 10 x 10000 does with 0.3; the minimum of 1 also
        // keeps the reduction below from dividing by zero.
        size.width = std::max(1, Round(ratio * kThumbnailSide));
    }
    // Whole division rounds down, and an image narrower than its thumbnail would give 0.
    size.reduction = std::max(1, imageWidth / size.width);
    return size;
}

double OverviewSizeDivisor(const std::string& sizeName)
{
    struct Entry {
        const char* name;
        double divisor;
    };
    static constexpr Entry kSizes[] = {
        {"vsmall", 4.5}, {"small", 3.0}, {"medium", 2.25}, {"normal", 1.5}, {"large", 1.0}};
    for (const Entry& e : kSizes)
        if (sizeName == e.name) return e.divisor;
    return 1.5;
}

std::string ThumbnailFileName(const std::string& mapFile, const std::string& extension)
{
    return fs::path(mapFile).replace_extension(extension).string();
}

bool SaveThumbnail(const images::Bitmap& thumbnail, const std::string& path)
{
    if (thumbnail.Empty()) return false;
    try {
        ImageFileOutput out(path, ImageOutputKind::Bmp, thumbnail.width, thumbnail.height, false);
        std::vector<std::uint8_t> row(std::size_t(thumbnail.width) * 3);
        for (int y = 0; y < thumbnail.height; ++y) {
            const std::uint8_t* p = thumbnail.Row(y);
            for (int x = 0; x < thumbnail.width; ++x) {
                std::uint8_t* q = row.data() + 3 * std::size_t(x);
                if (thumbnail.bitsPerPixel == 8) {
                    // Palette indices are expanded to the blue, green, red order that the other
                    // branch copies unchanged from three-byte pixels.
                    const images::Rgb c = thumbnail.palette[p[x]];
                    q[0] = c.b;
                    q[1] = c.g;
                    q[2] = c.r;
                } else {
                    std::copy_n(p + 3 * x, 3, q);
                }
            }
            out.WriteRow(row.data());
        }
        out.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

images::Bitmap TiledThumbnail(const images::ImageReader& reader, const std::string& mapFile,
                              const std::string& imageFile, const ThumbnailSize& size, bool useCache)
{
    std::error_code error;
    // file_size reports failure as the largest value, which passes the size test, so error has to
    // be checked after it.
    const bool cached = useCache && !mapFile.empty() &&
                        fs::file_size(imageFile, error) > std::uintmax_t(kThumbnailCacheMinBytes) && !error;
    const std::string cache = ThumbnailFileName(mapFile, ".mv1");
    const fs::file_time_type imageDate = fs::last_write_time(imageFile, error);
    if (cached && !error) {
        std::error_code cacheError;
        // Equality rather than newer-or-same, so an image replaced by an older file also makes the
        // cache stale. A matching cache that does not load falls through to the reader.
        if (fs::last_write_time(cache, cacheError) == imageDate && !cacheError) {
            images::Bitmap thumbnail = LoadBmp(cache);
            if (!thumbnail.Empty()) return thumbnail;
        }
    }
    images::Bitmap thumbnail = reader.ReadWhole(size.reduction);
    // The cache is dated like the image, so a new image file invalidates it; a read-only
    // folder simply gets none.
    if (cached && !error && SaveThumbnail(thumbnail, cache)) fs::last_write_time(cache, imageDate, error);
    return thumbnail;
}

images::Bitmap SuppliedThumbnail(const std::string& mapFile)
{
    if (mapFile.empty()) return {};  // an image without a map file has none beside it
    for (const char* extension : {".mvh", ".mvt"}) {
        images::Bitmap thumbnail = LoadBmp(ThumbnailFileName(mapFile, extension));
        if (!thumbnail.Empty()) return thumbnail;
    }
    return {};
}

GuideBox OverviewGuideBox(int centreX, int centreY, int windowWidth, int windowHeight, double scaleX, double scaleY,
                          double zoomPercent, int paintWidth, int paintHeight)
{
    // An 800-pixel window at zoom 50 with 10 image pixels per thumbnail pixel covers 800 / (10 x
    // 0.5) = 160.
    const int w = Round(windowWidth / (scaleX * zoomPercent / 100));
    const int h = Round(windowHeight / (scaleY * zoomPercent / 100));
    GuideBox box;
    // Slides the box inside 0..room without shrinking it: size 160 about centre 280 gives
    // 200..360, which in a room of 300 becomes 140..300. A size above room ends as 0..room.
    auto place = [](int centre, int size, int room, int& low, int& high) {
        low = std::max(0, centre - Round(0.5 * size));
        high = low + size;
        if (high > room) {
            low = std::max(0, room - size);
            high = room;
        }
    };
    place(centreX, w, paintWidth, box.left, box.right);
    place(centreY, h, paintHeight, box.top, box.bottom);
    box.marker = box.right - box.left < 4 || box.bottom - box.top < 4;
    return box;
}

int GuideCentre(int scrollPosition, int windowSize, int imageSize, double zoomPercent, int thumbnailSize)
{
    // Divides the middle of the view by the zoomed map pixels per thumbnail pixel: scroll 600,
    // window 800, image 3000 at zoom 50 and thumbnail 300 give 1000 / 5 = 200.
    return Round((scrollPosition + windowSize / 2) / (imageSize * zoomPercent / 100 / thumbnailSize));
}

int ScrollForGuide(int at, int imageSize, double zoomPercent, int thumbnailSize, int windowSize)
{
    // Reverses GuideCentre, with the zoomed size rounded to whole pixels first: 200 x 5 - 400 =
    // 600 in the same example. Near the left or top edge, 40 x 5 - 400 = -200 becomes 0.
    const double zoomed = Round(imageSize / (100 / zoomPercent));
    return std::max(0, int(std::trunc(at * (zoomed / thumbnailSize) - windowSize / 2)));
}

}  // namespace mapview
