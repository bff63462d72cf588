// Fuzz target: the overview's thumbnails, BMP files read in place of the map's image: a
// thumbnail supplied beside a map (".mvh") and the thumbnail cache of a large tiled image
// (".mv1", dated like the image). The BMP reader itself is pcx_fuzz's, which stays in the
// lowest layers so that the sanitizer part of the tests replays it.
#include "fuzz/fuzz_files.h"
#include "fuzz/small_bitmap.h"
#include "images/image_reader.h"
#include "images/screen.h"
#include "mapview/overview_thumbnail.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// The overview of a map whose tiled image is larger than the cache threshold: the image is
// a sparse file, and the reader that would read it whole is opened on a small bitmap, with a
// small screen so that display bitmaps stay small.
void ReadThumbnails(std::string_view bytes)
{
    static const std::string folder = FuzzScratchSubfolder("thumbnails");
    static const std::string map = folder + "/map.map", image = folder + "/image.kvf";
    static const std::unique_ptr<images::ImageReader> reader = [] {
        images::ScreenHeightPixels = 64;
        images::ScreenWidthPixels = 64;
        const std::string small = folder + "/small.bmp";
        WriteFuzzFile(small, SmallBitmapBytes());
        WriteFuzzFile(image, "");
        std::error_code ignored;
        fs::resize_file(image, mapview::kThumbnailCacheMinBytes + 1, ignored);
        std::unique_ptr<images::ImageReader> r = images::CreateImageReader(".BMP");
        images::ImageOpenRequest request;
        request.fileName = small;
        images::Bitmap display;
        r->Open(request, display);
        return r;
    }();
    WriteFuzzFile(mapview::ThumbnailFileName(map, ".mvh"), bytes);
    mapview::SuppliedThumbnail(map);
    const std::string cache = mapview::ThumbnailFileName(map, ".mv1");
    WriteFuzzFile(cache, bytes);
    std::error_code ignored;
    fs::last_write_time(cache, fs::last_write_time(image, ignored), ignored);
    mapview::TiledThumbnail(*reader, map, image, mapview::OverviewThumbnailSize(8, 8), true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadThumbnails(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
