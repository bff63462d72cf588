// Automatic map change: the most detailed indexed map at a position, the switch to it
// that carries the active track across, and the test whether one map data file covers a
// position.
#pragma once

#include "navigation/moving_map_seams.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace navigation {

// The folder searched for maps: "Map File Path" with its sub-folders, or with "Current
// Map Dir" the loaded map's folder alone.
struct MapSearchFolder {
    std::string folder;
    bool subFolders = true;
};
MapSearchFolder MapChangeFolder(const std::string& loadedMap);

// The position (working datum) lies inside the loaded map's border; true when the map
// has no border.
bool InsideLoadedMap(double lat, double lon);
// The loaded map's scale value as the map search index reads it from its file: metres per
// image pixel times the map's scale factor.
double LoadedMapScale();

// Opens the best map at (lat, lon) in datum when one is found and, for a periodic check
// (currentScale not core::Unknown), it is more than 2 % more detailed. True when it switched.
bool FindBetterMap(const std::string& currentMapFile, int datum, double lat, double lon, double currentScale);

// The same search for the track replay: a map that cannot be opened is reported, and the
// active track is not carried across through "track.$$$" (the replayed points stay as they
// are), except when the open empties the user's objects.
MapSwitch FindReplayMap(const std::string& currentMapFile, int datum, double lat, double lon, double currentScale);

// The best map at the position (working datum) in the folder, without switching; empty
// when none, nothing when no search was made: the reading of the folders was stopped, a
// scan or search of the index ran already, or the index of a folder there could not be
// saved (the user has been told, of an index once for each reason).
std::optional<std::string> FindMapForPosition(bool withSubFolders, const std::string& folder, double lat, double lon);

// Opens the map while keeping the active track (through "track.$$$" in the program
// folder), also on the blank map that replaces a map that could not be read. The loaded
// map's unsaved changes are offered for saving first; one whose save failed stays loaded
// with them, and the moving map goes on on it.
enum class MovingMapSwitch {
    Opened,
    GivenUp,     // the user gave up locating the new map's image: the old map stays, the moving map stops
    Unreadable,  // the new map could not be read: the blank map replaces it, the moving map stops
    MapKept,     // the loaded map's changes could not be saved: nothing changed
};
MovingMapSwitch SwitchMovingMapToMap(const std::string& mapFile, int oldDatum);

// Whether a map data file covers a position or one of up to 20 extra positions (all in
// positionsDatum). With checkImage the map must be a moving-map map and, with "Ignore Map
// With Error", its image must be found. Outlines with more than 100 points or point
// numbers outside 1..100 never match.
struct MapCoverage {
    bool contains = false;
    std::string title;          // line 2, at most 128 characters
    double scale = 99999.0;     // metres per pixel times the scale factor
    std::array<double, 8> corners{};  // fields 2..9 of an "xMM1C" line
};
struct LatLon {
    double lat = 0.0, lon = 0.0;
};
MapCoverage MapContainsPosition(bool checkImage, const std::string& mapFile, double lat, double lon,
                                const std::vector<LatLon>& extra, int positionsDatum);

// Installs FindBetterMap and FindReplayMap as the moving map's and the replay's map change.
void InstallMapChange();

}  // namespace navigation
