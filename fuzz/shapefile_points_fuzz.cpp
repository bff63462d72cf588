// Feeds arbitrary bytes to the shapefile point reader.
#include "data/shapefile_points.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int type = 0;
    std::vector<data::ShapeRecordPoint> records;
    data::ParseShapefilePoints(std::string_view(reinterpret_cast<const char*>(data), size), type, records);
    return 0;
}
