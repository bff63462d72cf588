// The map data file (".map"): the text file that ties a map image to positions (datum,
// projection, calibration points, neat line, grids) and carries the map's features,
// comments and attached data files. Its writer, its reader with the reader's effects on
// the program's state, and the scale and outline derived after every read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/map_calibration.h"

namespace data {

struct MapComments;
struct MapFeatures;

inline constexpr const char* MapFileHeader = "Trovimapper Map Data File Version 2.2";
inline constexpr int MaxNeatLinePoints = 100;
inline constexpr int MaxMapTracksFromFile = 49;
inline constexpr int NoNeatLineMarker = -77;  // first neat-line x while no neat line was read

// State of the loaded map carried by its map file (the calibration lives in
// data/map_calibration.h, datum shift and grids in core/globals.h).
struct MapFileState {
    std::string MapCode{};  // at most 60 characters
    double MapScaleFactor = 1.0;  // "MSF": calibration and neat-line pixels are divided by it
    // Neat line (the map's usable border): points 1..MapBorderPointCount in image pixels, with
    // the positions worked out from them.
    int MapBorderPointCount = 4;
    std::array<int, MaxNeatLinePoints + 1> MapBorderX{};
    std::array<int, MaxNeatLinePoints + 1> MapBorderY{};
    std::array<double, MaxNeatLinePoints + 1> MapBorderLon{};
    std::array<double, MaxNeatLinePoints + 1> MapBorderLat{};
    bool ClipToNeatLine = false;  // shared by both grids
    std::vector<std::string> AttachedFileList{};  // the TF lines, in order
    int MapOpenX = 0;  // "MOP"; (0, 0) = none
    int MapOpenY = 0;  // "MOP"; (0, 0) = none
    double MapMetresPerPixelX = 0.0;
    double MapMetresPerPixelY = 0.0;
    double MapUpDirection = 0.0;  // bearing of the image's up direction, -180..180
    // Image corners (0,0), (w,0), (w,h), (0,h) moved one degree outward: objects outside
    // this outline are not on the map.
    std::array<double, 4> MapOutlineLat{};
    std::array<double, 4> MapOutlineLon{};
    // Datum of the map before the one being opened, for converting kept objects; -1 = none.
    int PreviousMapDatumIndex = -1;
    double PreviousShiftLatSeconds = 0.0;
    double PreviousShiftLonSeconds = 0.0;
};

namespace detail {
extern MapFileState mapFileState;
}

inline MapFileState& MapFile() { return detail::mapFileState; }
// Every field back to its start value.
void ResetMapFileState();

// Converts the user's waypoints, events, tracks, point sets and routes from the previous
// map's datum to the working datum when objects are kept and the datum changed; resets
// the tracks' pixel cache in every case.
void ConvertKeptObjectsToMapDatum();

// The whole file text for the loaded map, lines ended by CR LF.
std::string FormatMapFile();
// Asks before overwriting a read-only file (false when the user declines), then writes
// the file through a temporary file and a rename and marks the map saved. Throws
// FileWriteError when the file cannot be written, or when the path is blank (a blank map,
// never saved: its message says how to save it).
bool WriteMapFile(const std::string& path);
// WriteMapFile with a failure shown to the user (the file error box). True when written.
bool WriteMapFileReportingErrors(const std::string& path);

// Why a map file could not be read at all.
inline constexpr char UnreadableFileText[] = "Cannot open file";

// Empty path: the plain blank map. Otherwise reads the file into the loaded map's state
// (the caller has emptied the map features and comments); replacementImage, when not
// empty, stands for the image path of line 3. False when the reading was interrupted by
// an error; the derived values are computed in every case. failure, when given, receives
// why the reading failed.
bool ReadMapFile(const std::string& path, const std::string& replacementImage, std::string* failure = nullptr);
// The same from the file's bytes (mapFilePath locates attached files).
bool ReadMapFileText(const std::string& text, const std::string& mapFilePath, const std::string& replacementImage,
                     std::string* failure = nullptr);

// The pieces of the calibration section, shared by every reader of map data files:
// a "Point" line into its entry of the table (numbers outside 1..30 are ignored), its
// pixels divided by the file's scale factor; the "Projection Setup" line; and the
// projection name of line 9, with the older files' "UTM", "BNG" and "DEG" lines, spelled
// as the calibration panel offers it whatever its case.
void ReadCalPointLine(const std::string& line, data::CalPointTable& points, double scaleFactor);
void ReadProjectionSetupLine(const std::string& line, geodesy::MapProjectionParams& params);
std::string OldProjectionName(const std::string& projectionLine);
// A border line ("MM1A" four corners, "MMPNUM" count, "MMPXY" one point) into the border
// points 1..MaxNeatLinePoints; counts above that and point numbers outside it are
// ignored. False when the line is no border line.
using BorderPixels = std::array<int, MaxNeatLinePoints + 1>;
bool ReadBorderLine(const std::string& line, int& count, BorderPixels& xs, BorderPixels& ys, double scaleFactor);

// The fields of an "MF" line other than its number, position and lock: name, code,
// colours, symbol file and the waypoint choice and name ("MF<slot>" when none is given).
void ReadMapFeatureFields(const std::string& line, int slot, MapFeatures& f);
// The fields of an "MC" line after its position: code, colours, box size and font.
void ReadMapCommentFields(const std::string& line, MapComments& c);
// The attached file of an MF line's next line: the path it names where the program looks for
// attachments, the file's text being the code page or UTF-8.
std::string ReadMapFeatureAttachment(const std::string& line);

// The neat line becomes the four corners of a w x h image (blank maps: the whole image is
// the map, nothing of the previous map's border stays).
void SetNeatLineToImage(int w, int h);

// Metres per pixel, up direction and neat-line positions for an image of w x h pixels.
void ComputeMapScale(int w, int h);
void ComputeMapOutline();

}  // namespace data
