// The map-set import family: one frame (prompts, the blank map before and after, the
// mirrored folder walk, the counts and their messages) shared by the importers of whole
// map sets, each a row of the member table with its file test, per-file routine, texts
// and run-time library check.
#pragma once

#include <string>
#include <vector>

namespace mapmaking {

// Results of a per-file routine: 0 the map file was written, anything else not imported.
inline constexpr int MapSetFileImported = 0;
inline constexpr int MapSetFileNotImported = 1;

// When the count of files not imported gets its own message.
enum class NotImportedMessage {
    AnyNotImported,   // whenever a file was not imported
    NothingImported,  // only when nothing at all was imported
    Never,
};

struct MapSetImportMember {
    const char* formName;  // the window's form name
    const char* caption;
    const char* section;    // settings section of the window
    const char* sourceKey;  // the source folder's key in it ("Map File Path" holds the map folder)
    const char* sourceLabel;
    const char* sourceEditName;  // object name of the source folder edit
    std::vector<const char*> memoLines;
    const char* helpKind;
    const char* helpPage;
    NotImportedMessage notImportedMessage;
    // The files of the walk, by the upper-cased file name.
    bool (*takesFile)(const std::string& upperName) = nullptr;
    // One file into a map file in mapFolder: MapSetFileImported or a failure code.
    int (*importFile)(const std::string& fileName, const std::string& mapFolder) = nullptr;
    // Members without a walk: the whole source folder at once; the number of map files written.
    int (*importWhole)(const std::string& sourceFolder, const std::string& mapFolder) = nullptr;
    // The run-time library the member needs: null when none; false shows missingText
    // before anything else and nothing is done.
    bool (*backendAvailable)() = nullptr;
    const char* missingText = nullptr;
};

// Every member, in menu order; the windows are registered from it.
const std::vector<MapSetImportMember>& MapSetImportMembers();

struct MapSetImportCounts {
    int imported = 0, notImported = 0;
    bool ran = false;  // false when the run stopped before the walk
};

// The run: library check, prompts and blank map, folders normalised and the map folder
// created, the walk mirroring the source tree under the map folder (or the member's whole
// import), the count messages, and the blank map again whatever happened.
MapSetImportCounts RunMapSetImport(const MapSetImportMember& member, const std::string& sourceFolder,
                                   const std::string& mapFolder);

// The loaded map's state that every imported map starts from: projection parameters
// unset, no map code, open position 0, 0, zoom 100, no chart options, no datum shift,
// moving map on, no magnetic variation, no calibration points and no attached files.
void ResetMapStateForImport();

// A map in a grid whose image corners lie on whole metres: the corners are rounded to the
// metre; calibration points 1 to 4 and the moving-map border get the pixels (0, 0),
// (width, 0), (width, height), (0, height) at (west, north), (east, north), (east, south),
// (west, south), the border's positions by toLatLon (false: the corner stays unplaced).
using GridToLatLon = bool (*)(double easting, double northing, int datum, double& lat, double& lon);
void SetGridCorners(int width, int height, double west, double north, double east, double south, GridToLatLon toLatLon);

}  // namespace mapmaking
