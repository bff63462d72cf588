// Fuzz target: map data files as the index map and the regional map read them, then
// calibrated under each window's rules and converted, coverage polygon included.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mapview/index_map.h"
#include "navigation/regional_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    mapview::IndexMapState index;
    if (data::ReadOwnMapText(input, {.readCoverage = true}, index.Map)) {
        mapview::CalibrateIndexMap(index);
        mapview::PlaceIndexCoverage(index);
        int x = 0, y = 0;
        mapview::LatLonToIndexPixel(index, x, y, 45.5, -120.25);
        mapview::IndexPixelToLon(index, 1000000, -5);
    }

    navigation::RegionalMapState regional;
    if (data::ReadOwnMapText(input, {}, regional.Map)) {
        navigation::CalculateRegionalCalibration(regional);
        int x = 0, y = 0;
        navigation::LatLonToRegionalPixel(regional, -33.9, 151.2, x, y);
    }
    return 0;
}
