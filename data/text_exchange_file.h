// Comma-separated text files exchanging waypoints and the active track with other
// programs: a datum line, an optional user grid line, and "WP" or "TP" lines that each
// name their coordinate form by a code (degrees in several packings, UTM, the British,
// Irish, New Zealand, Swedish and Swiss grids, a user transverse Mercator).
#pragma once

#include "platform/hook.h"
#include "core/unknown_values.h"
#include "data/position_check.h"
#include "data/track_load.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// The twelve coordinate codes in the order the writer looks for them in a format text.
inline constexpr const char* TextCoordinateCodes[] = {"D",  "DM", "DMS", "UTM",  "BNG", "IG",
                                                      "NZG", "SG", "SUI", "USER", "DMX", "DMSX"};

// The five user grid parameters; 777 is unset.
struct TextUserGrid {
    double OriginLat = 0.0, CentralMeridian = 0.0, ScaleFactor = 0.0, FalseEasting = 0.0, FalseNorthing = 0.0;
};

// "-33.30750" and "-33.3045123": degrees with minutes (and seconds) packed after the point.
double ParsePackedDegreesMinutes(const std::string& text);
double ParsePackedDegreesMinutesSeconds(const std::string& text);

// The coordinate fields of one code, joined by commas (no leading comma); `track` gives
// the DMX minutes four decimals. Empty for an unknown code.
std::string FormatTextCoordinates(const std::string& code, double lat, double lon, int datum,
                                  const TextUserGrid& grid, bool track);
// The codes of a format text: each one whose "(CODE)" it holds, in the writer's order.
std::vector<std::string> TextFormatCodes(const std::string& format);

std::string TextUserGridLine(const TextUserGrid& grid);
// One waypoint line (position already in the file's datum) for each code; fields after
// the coordinates as the format fixes them.
std::string FormatTextWaypointLine(const std::vector<std::string>& codes, const std::string& name, double lat,
                                   double lon, int datum, const TextUserGrid& grid, double date,
                                   const std::string& description, int symbol, int garminDisplay, float altitudeFeet);

// The datum named by the first "DATUM" line; "WGS 84" when there is none or it is unknown.
std::string TextFileDatum(std::string_view bytes);

struct TextWaypoint {
    std::string Name;  // empty: the reader's slot name applies
    double Lat = 0.0, Lon = 0.0;  // file datum
    double Date = 0.0;
    std::string Description;
    int Symbol = 0;
    int GarminDisplay = -1;  // 1 "S", 2 "C", -1 the default display
    float Altitude = core::NoAltitude;  // feet
};

struct TextParse {
    std::vector<TextWaypoint> Waypoints;
    std::vector<ParsedTrackPoint> Points;
    int SkippedLines = 0;  // WP/TP lines with no known code, or USER before any user grid
    OffEarthLines OffEarth;  // WP/TP lines whose position is off the earth
};

// Reads the WP lines (or the TP lines) with the grids on `fileDatum`.
TextParse ParseTextFile(std::string_view bytes, bool track, int fileDatum, double now);

// What the option windows and the commands exchange.
struct TextFileExchangeState {
    std::string TextFileDatumName = "WGS 84";  // at most 100 characters
    std::string TextFileFormat = "DMX";        // at most 10 characters
    std::string TextImportMode = "append";     // "append" or "replace"
    bool TextExportConfirmed = false;
    bool TextImportConfirmed = false;
};
TextFileExchangeState& TextFileState();
void ResetTextFileState();

// The option windows, installed by the window side; without them the state stands as preset
// and nothing is confirmed.
struct TextFileWindows {
    platform::Hook<void()> ShowExportWp{"TextFileWindows.ShowExportWp"};
    platform::Hook<void()> ShowExportTrack{"TextFileWindows.ShowExportTrack"};
    platform::Hook<void(bool asTrack)> ShowImportWp{"TextFileWindows.ShowImportWp"};
};
TextFileWindows& TextFileWindowHooks();

// The menu commands.
void ExportWaypointsToTextFile();
void ExportTracksToTextFile();
void ImportWaypointsFromTextFile();
void ImportTrackFromTextFile();

}  // namespace data
