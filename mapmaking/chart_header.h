// Header readers of the raster navigation charts that carry their own georeference: BSB
// charts (".KAP", a keyword header ended by Ctrl-Z) and NOS charts (".NOS" with a ".geo"
// file of key=value lines beside it). They fill the chart header record and the loaded
// map's calibration points; the chart importer turns both into a map data file.
#pragma once

#include <array>
#include <string>

#include "images/bsb.h"

namespace mapmaking {

inline constexpr int MaxChartRefPoints = 30;
inline constexpr int MaxChartOutlinePoints = 100;

// One chart import's working record (arrays are indexed from 1; element 0 is not used).
struct TChartHeader {
    std::string ChartFileName;  // full path of the ".KAP" or ".NOS" file
    std::string GeoFileName;    // the ".geo" file of a NOS chart
    std::string Name;
    int Width = 0, Height = 0;
    std::string DatumText;       // as written (a KAP "GD=" upper-cased)
    std::string ProjectionText;  // as written
    std::string ProjectionCode;  // two letters ("KNQ" "PC=")
    double PP = 0, P1 = 0, P2 = 0, P3 = 0, P4 = 0, P5 = 0, P6 = 0;
    std::array<double, MaxChartRefPoints + 1> RefLat{}, RefLon{};
    // Outline (the chart's "PLY" border): places 1..100, core::NoPosition where none was read.
    // OutlineCount is the highest place filled.
    int OutlineCount = 0;
    std::array<double, MaxChartOutlinePoints + 1> OutlineLat{}, OutlineLon{};
    double DtmLatShift = 0, DtmLonShift = 0;
    bool HasDtm = false;
    images::TBsbPolynomial Wpx{}, Wpy{}, Pwx{}, Pwy{};  // element 0 the order
    double Cph = 0;
    bool IsNdi = false;  // a "!" comment line names "NDI"
};

// Reads the BSB header of ChartFileName. Reference points go into CalPoints (the caller
// clears them first). Every physical line read is appended to "kapheaders.dat" in the
// program folder when that file exists. True when the header gave a non-zero width.
bool ReadKapHeader(TChartHeader& header);
// Reads GeoFileName, then the text header of the ".NOS" file ChartFileName. True when
// the "NOS/" record gave a non-zero width.
bool ReadGeoHeader(TChartHeader& header);
// 0: a navigation chart (a "REF/", "FEF/" or "POINT" line); 1: no reference line; 2: the
// file is missing. A ".NOS" name tests its ".geo" file.
int TestNavigationChart(const std::string& fileName);

// The text-level readers (from the bytes of the header files; the text stops at the first
// Ctrl-Z). Used by the file readers above and by the fuzz targets.
void ParseKapHeaderText(const std::string& text, TChartHeader& header);
void ParseGeoText(const std::string& text, TChartHeader& header);
void ParseNosHeaderText(const std::string& text, TChartHeader& header);

// The initial values of a header before it is read; the outline places become core::NoPosition.
void ResetChartHeader(TChartHeader& header);

}  // namespace mapmaking
