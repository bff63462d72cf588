// Reader of BSB raster charts (".KAP") and NOS/GEO charts (".NO..."): the text header,
// run-length coded rows of palette indices reached through a row index, and the KAP
// polynomials (WPX, WPY, PWX, PWY, CPH) that map between positions and chart pixels.
// Row index entries and row lengths are checked before a row is read.
#pragma once

#include "images/bitmap.h"
#include "images/image_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace images {

struct TBsbChart {
    std::string version;  // at most 4 characters
    int width = 0;
    int rowCount = 0;  // the RA height minus 1: the last raster row is never shown
    int rowsPerEntry = 1;
    int depth = 1;
    int colourCount = 0;
    std::vector<std::uint32_t> rowIndex;  // (rowCount div rowsPerEntry) + 2 file offsets
    ImageFile file;
    Palette palette{};
    std::vector<std::uint8_t> packed;   // scratch: the coded bytes of one entry
    std::vector<std::uint8_t> decoded;  // scratch: one decoded entry
};

using BsbHandle = std::unique_ptr<TBsbChart>;

// Element 0 the order (0 = none), elements 1..12 the coefficients c1..c12.
using TBsbPolynomial = std::array<double, 13>;
extern TBsbPolynomial BsbWPX, BsbWPY, BsbPWX, BsbPWY;
extern double BsbCPH;

constexpr int kBsbNoValue = -99999;

// ---- chart access
// Opens a chart; every open clears the polynomials and CPH, and a KAP open asked for
// them fills them again. Null with LastImageError() set when the chart is not sound.
BsbHandle BsbOpenChart(const std::string& fileName, bool readPolynomials);
void BsbReleaseChart(BsbHandle& handle);
// Decodes index entry `entry` into buffer (width x rowsPerEntry bytes); pixels no run
// reaches keep their value. False when the entry's offsets or bytes are not sound.
bool BsbDecodeRow(TBsbChart& chart, int entry, std::uint8_t* buffer);

// ---- the map image operations
Bitmap BsbOpenForDisplay(const std::string& fileName, int reductionFactor, BsbHandle& handle,
                         int& width, int& height);
bool BsbReadRegion(TBsbChart* handle, Bitmap& destination, int reductionFactor, int firstRow,
                   int rowCount, int firstColumn, int columnCount);
Bitmap BsbLoadWhole(const std::string& fileName, int reductionFactor, bool readPolynomials);
Bitmap BsbReadRect(const std::string& fileName, int x, int y, int width, int height);
void BsbClose(BsbHandle& handle);

// ---- chart polynomials
void BsbSetPolynomials(const TBsbPolynomial& wpx, const TBsbPolynomial& wpy,
                       const TBsbPolynomial& pwx, const TBsbPolynomial& pwy, double cph);
bool BsbHasPolynomial();
int BsbPolyLatLonToX(bool use, double latitude, double longitude, double zoomPercent);
int BsbPolyLatLonToY(bool use, double latitude, double longitude, double zoomPercent);
double BsbPolyPixelToLon(int x, int y, bool use);
double BsbPolyPixelToLat(int x, int y, bool use);

}  // namespace images
