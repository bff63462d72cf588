// Readers of the georeference of plain map images: the GeoTIFF key listing, ECW file
// information, world files (".tfw", ".jgw", ".sdw") and FGDC metadata in its indented
// (".fgd"), tagged (".xml") and "key = value" (".met") layouts. Each adds what it finds
// to one record, which the image map import turns into calibration points.
#pragma once

#include <array>
#include <string>

namespace mapmaking {

inline constexpr int NoGridKind = -1;
inline constexpr int NzGridKind = 5;

struct TImageGeoref {
    // [0] easting step per pixel column, [1] [2] pixel column and row of the reference
    // point, [3] northing step per pixel row (negative north-up), [4] [5] the reference
    // point's easting and northing (longitude and latitude on a lat/lon sheet).
    std::array<double, 6> World{};
    // The rotation terms of a world file: easting per pixel row and northing per pixel
    // column (lines 3 and 2). Non-zero only for a rotated or sheared image.
    double EastingPerRow = 0, NorthingPerColumn = 0;
    std::string Title;
    std::string ScaleText;  // at most 20 characters
    std::string ZoneText;
    std::string DatumText;
    double West = 0, East = 0, North = 0, South = 0;  // neat line; 0 = none
    std::string HemisphereLetter;
    int GridKind = NoGridKind;  // a source that names the grid (the NZ map grid)
};

// The sum of |World[0..5]| is not 0.
bool HasWorldData(const TImageGeoref& g);

// The file readers: a file that cannot be read adds nothing.
void ReadWorldFile(const std::string& fileName, TImageGeoref& g);
void ReadSdwFile(const std::string& fileName, TImageGeoref& g);
void ReadFgdcText(const std::string& fileName, TImageGeoref& g);
void ReadFgdcTagged(const std::string& fileName, TImageGeoref& g);
void ReadFgdcKeyValue(const std::string& fileName, TImageGeoref& g);
// Reads the GeoTIFF listing (images::WriteGeoTiffListing) and deletes it unless the
// program runs in developer mode.
void ReadGeoTiffListing(const std::string& listingFile, TImageGeoref& g);
// Takes the datum, cell size, origin and zone from the ECW library's file information.
// False when the library is missing (after its message).
bool ReadEcwGeoref(const std::string& imageFileName, TImageGeoref& g);

// The same from the files' bytes (the fuzz targets and tests use these).
void ParseWorldFile(const std::string& bytes, TImageGeoref& g);
void ParseSdwFile(const std::string& bytes, TImageGeoref& g);
void ParseFgdcText(const std::string& bytes, TImageGeoref& g);
void ParseFgdcTagged(const std::string& bytes, TImageGeoref& g);
void ParseFgdcKeyValue(const std::string& bytes, TImageGeoref& g);
void ParseGeoTiffListing(const std::string& bytes, TImageGeoref& g);

// The text up to, not including, its first "<" (the whole text when there is none).
std::string TextBeforeTag(const std::string& text);

}  // namespace mapmaking
