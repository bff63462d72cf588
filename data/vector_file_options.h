// The vector-file options shared by the shapefile export and import and the E00 import:
// the datum of the file's positions and how X and Y are read (latitude/longitude or one of
// 17 grids), kept in the [DRG Import] settings, and the conversions by position-format code.
#pragma once

#include <functional>
#include <string>

namespace core {
struct TextKey;
}

namespace data {

// Position-format codes, the item numbers of the options window's list.
enum VectorPositionFormat {
    vpLatLon = 0, vpUtm, vpUserTm, vpBng, vpIrishGrid, vpNzmg, vpSwedish, vpSwiss, vpFranceI,
    vpFranceII, vpFranceIII, vpFranceIV, vpItaly1, vpItaly2, vpVicmap, vpVicgrid, vpAlbers,
    vpMontanaSp, vpLastFormat = vpMontanaSp
};

struct VectorFileOptions {
    std::string DatumName = "WGS 84";  // at most 80 characters
    std::string Zone;                   // UTM zone, or the 100 km square letters of BNG and IG
    std::string Hemisphere = "N";
    int PositionFormat = vpLatLon;
    double pjlat1 = 34, pjlat2 = 40.5, pjlon0 = -120, pjlat0 = 0;
    double pjx0 = 0, pjy0 = -4000000, pjk0 = 0.9996;

    int DatumIndex() const;
};

// The options as the [DRG Import] settings hold them (defaults where a key is missing).
VectorFileOptions LoadVectorFileOptions();
// The same from the texts `text` gives for the keys, as the settings would hold them.
using SettingTexts = std::function<std::string(const core::TextKey& key)>;
VectorFileOptions VectorFileOptionsFromTexts(const SettingTexts& text);
void SaveVectorFileOptions(const VectorFileOptions& options);

// File kinds the options window is shown for.
enum class VectorFileKind { ShapeFile = 0, E00File = 1 };
// The options window (the map import's "fmDRGdefaults" for a vector file); answers 999 when
// accepted. Until a window installs it the saved options are taken as they stand.
using ShowVectorOptionsSignature = int(VectorFileKind kind, const std::string& fileName, VectorFileOptions& options);
using ShowVectorOptionsHook = std::function<ShowVectorOptionsSignature>;
void SetShowVectorOptionsHook(ShowVectorOptionsHook hook);
// Empties the datum name and zone, lets the user set the options, and answers whether they were
// accepted; the accepted options are in `options`.
bool AskVectorFileOptions(VectorFileKind kind, const std::string& fileName, VectorFileOptions& options);

// X and Y of a file position to latitude and longitude on the options' datum (its index
// given, looked up once by the caller); false (0, 0) when the grid cannot place it.
bool VectorGridToLatLon(const VectorFileOptions& options, int datum, double x, double y, double& lat, double& lon);
// Latitude and longitude on the options' datum to the X and Y written to a file.
bool LatLonToVectorGrid(const VectorFileOptions& options, int datum, double lat, double lon, double& x, double& y);

}  // namespace data
