// Feeds arbitrary bytes to the shapefile record reader of the track import: the first byte
// says where the index ends and the main file begins; every record that fits is walked.
#include "data/shapefile_reader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = bytes.size() * data[0] / 255;
    const std::string_view shx = bytes.substr(0, split), shp = bytes.substr(split);
    volatile double sum = data::ShapeFileType(shp);
    data::ShapePolyRecord shape;
    for (const data::ShapeIndexEntry& e : data::ReadShapeIndex(shx, shp.size())) {
        if (!e.Fits || !shape.Read(data::ShapeContent(shp, e))) continue;
        for (int p = 0; p < shape.Parts(); ++p)
            for (int i = shape.PartStart(p); i < shape.PartStart(p + 1); ++i) sum = sum + shape.X(i) + shape.Y(i);
    }
    return 0;
}
