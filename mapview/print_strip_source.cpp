// The strips of a map printout, read from the file or copied from the map bitmap.
#include "mapview/print_strip_source.h"

#include "core/string_helpers.h"
#include "images/bsb.h"
#include "images/ecw.h"
#include "images/kvf.h"
#include "images/mrsid.h"
#include "images/rik_map.h"
#include "images/tiff.h"

#include <algorithm>
#include <cstring>

namespace mapview {

// The first match wins and an extension counts anywhere in the name, so "chart.kap.png" is taken
// as Bsb. The plug-in test comes first because a plug-in's picture is copied from the bitmap
// whatever the file is called.
PrintStripSource ChoosePrintStripSource(const std::string& imageFileName, bool pluginLoaded, bool readsRegions)
{
    if (pluginLoaded) return PrintStripSource::MapBitmap;
    const std::string name = core::UpperCaseText(imageFileName);
    auto has = [&name](const char* ext) { return name.find(ext) != std::string::npos; };
    if (name.empty()) return PrintStripSource::MapBitmap;  // a blank map
    if (has(".TIF")) return readsRegions ? PrintStripSource::Tiff : PrintStripSource::MapBitmap;
    if (has(".KVF")) return PrintStripSource::Kvf;
    if (has(".RIK")) return PrintStripSource::Rik;
    if (has(".KAP") || has(".NOS")) return PrintStripSource::Bsb;
    if (has(".ECW")) return readsRegions ? PrintStripSource::Ecw : PrintStripSource::MapBitmap;
    if (has(".SID")) return readsRegions ? PrintStripSource::MrSid : PrintStripSource::MapBitmap;
    for (const char* ext : {".RML", ".HDR", ".XXX", ".PNG", ".GIF", ".JPG", ".BMP"})
        if (has(ext)) return PrintStripSource::MapBitmap;
    // An unknown name gives None, for which ReadPrintStrip returns an empty bitmap.
    return PrintStripSource::None;
}

namespace {

// Copies the part of the rectangle that lies on the map, so the strip can be smaller than asked: x
// 900 and width 200 on a map 1000 wide give 100 columns.
images::Bitmap CopyFromMapBitmap(const images::Bitmap& map, int x, int y, int width, int height)
{
    images::Bitmap strip;
    width = std::min(width, map.width - x);
    height = std::min(height, map.height - y);
    // Only the right and bottom edges are clipped; a negative corner gives an empty strip. Create
    // comes last, so it sees positive sizes only.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || !strip.Create(width, height, map.bitsPerPixel)) return strip;
    // 8-bit pixels are copied as palette indices and mean nothing without the same palette.
    strip.palette = map.palette;
    const int bytes = map.bitsPerPixel / 8;
    for (int r = 0; r < height; ++r)
        std::memcpy(strip.Row(r), map.Row(y + r) + std::size_t(x) * bytes, std::size_t(width) * bytes);
    return strip;
}

}  // namespace

images::Bitmap ReadPrintStrip(PrintStripSource source, const std::string& imageFileName,
                              const images::Bitmap& mapBitmap, int x, int y, int width, int height)
{
    switch (source) {
        case PrintStripSource::MapBitmap:
            return CopyFromMapBitmap(mapBitmap, x, y, width, height);
        case PrintStripSource::Tiff:
            return images::TiffReadRect(imageFileName, x, y, width, height);
        case PrintStripSource::Kvf:
            return images::KvfReadRect(imageFileName, x, y, width, height);
        case PrintStripSource::Rik: {
            images::Bitmap strip;
            // This reader takes height before width and no file name. A failed read is replaced by
            // an empty bitmap, so nothing left in strip reaches the caller.
            if (!images::RikReadRectangle(strip, x, y, height, width)) strip = {};
            return strip;
        }
        case PrintStripSource::Bsb:
            return images::BsbReadRect(imageFileName, x, y, width, height);
        case PrintStripSource::Ecw:
            return images::EcwReadRect(imageFileName, x, y, width, height);
        case PrintStripSource::MrSid:
            return images::MrSidReadRect(imageFileName, x, y, width, height);
        case PrintStripSource::None:
            break;
    }
    return {};
}

}  // namespace mapview
