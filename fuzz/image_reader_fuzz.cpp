// Fuzz target: the map image readers as the map window reaches them, through the registry
// that picks one by the extension. The first byte picks the extension, the rest is the
// file; an opened image is read as its window would read it (a band, a view, the whole
// image) and its file information asked.
#include "fuzz/image_fuzz_input.h"
#include "images/image_reader.h"

#include <cstdlib>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr const char* kExtensions[] = {".bmp", ".jpg", ".png", ".gif", ".kvf",
                                                  ".kvf2", ".tif", ".kap", ".nos"};
    if (size < 1) return 0;
    const std::string name = FuzzImageFile(data + 1, size - 1, kExtensions[data[0] % std::size(kExtensions)]);
    if (name.empty()) return 0;
    const std::unique_ptr<images::ImageReader> reader = images::CreateImageReader(images::ImageExtension(name));
    if (!reader) std::abort();  // every extension above has its reader
    images::ImageOpenRequest request;
    request.fileName = name;
    request.reductionFactor = 1 + (data[0] >> 7);
    images::Bitmap display;
    if (reader->Open(request, display)) {
        const images::ColourMode mode{};
        images::Bitmap band;
        switch (reader->ReadMode()) {
        case images::ImageReadMode::Regions:
            band = display;
            reader->ReadRegion(band, 0, 16, 0, 0, 1.0, mode);
            reader->ReadRegion(band, reader->Height() / 2, 8, reader->Width() / 3, 32, 2.5, mode);
            break;
        case images::ImageReadMode::View: {
            images::ImageViewWindow view;
            view.clientWidth = view.clientHeight = view.visibleWidth = view.visibleHeight = 64;
            reader->DrawView(band, view, mode);
            view.left = view.top = 10;
            view.zoomPercent = 50;
            view.zoomScale = 2;
            reader->DrawView(band, view, mode);
            break;
        }
        case images::ImageReadMode::Whole: break;
        }
        reader->Levels();
        // Keep to pictures the fuzzer can read whole quickly.
        if (std::int64_t(reader->Width()) * reader->Height() <= 4'000'000) reader->ReadWhole(2);
        reader->Close();
    }
    images::ImageFileInfo info;
    reader->ReadFileInfo(name, info);
    return 0;
}
