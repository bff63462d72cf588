// Fuzz target: chart header text through the BSB, GEO and NOS record readers (the first
// byte picks one); reference and outline numbers must stay inside their tables.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/map_calibration.h"
#include "mapmaking/chart_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    data::ClearCalibrationPoints(data::MaxCalPoints);
    mapmaking::TChartHeader h;
    mapmaking::ResetChartHeader(h);
    switch (data[0] % 3) {
    case 0: mapmaking::ParseKapHeaderText(text, h); break;
    case 1: mapmaking::ParseGeoText(text, h); break;
    default: mapmaking::ParseNosHeaderText(text, h); break;
    }
    if (h.OutlineCount < 0 || h.OutlineCount > mapmaking::MaxChartOutlinePoints) std::abort();
    for (const data::TCalPoint& p : data::Calibration().CalPoints)
        if (p.x.size() > data::CalPointTextLength || p.y.size() > data::CalPointTextLength) std::abort();
    return 0;
}
