// The map search index: per searched folder an index file of its maps (name, image,
// moving-map flag, WGS 84 outline, scale) and a folder index listing them, kept in
// "System Files" under the program folder and rebuilt per folder when the folder's map
// files change. One search over it finds the most detailed map at a position, lists
// every map there, or collects the outlines in a view.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/unknown_values.h"

namespace mapview {
inline constexpr double NoBestMapScale = 999999.0;      // BestMapScale before anything is found
inline constexpr double UnusableMapScale = 99999999.0;  // a map that must not be chosen
inline constexpr int MaxOutlinePoints = 100;
inline constexpr std::size_t MaxIndexOutlines = 10000;

// A folder tree a scan has read: the folder, with or without its sub-folders.
struct ScannedTree {
    std::string folder;
    bool subFolders = false;
};

struct MapIndexState {
    // Tick count of the first scan of the pause; none: the next scan runs at once (start, a
    // written map).
    std::optional<std::int64_t> LastIndexUpdateTime{};
    // The trees scanned since then: within the pause another tree is scanned at once, as
    // nothing of it may be indexed yet.
    std::vector<ScannedTree> ScannedTrees{};
    bool ScanRunning = false;
    bool SearchRunning = false;
    // Set by the Find Map window's "Stop Scanning"; read between folders and index files.
    bool StopRequested = false;
    std::string ScanRoot{};  // with trailing '/'
    bool ScanSubFolders = false;
    std::string BestMapFile{};
    double BestMapScale = NoBestMapScale;
    // The folders whose index the last scan of them could not save, with the reason: a search
    // over them would answer from an index that is missing or out of date, so it is not made
    // until a scan saves them. The program's own requests report each reason once, not at
    // every scan; a request of the user reports it each time.
    std::map<std::string, std::string> UnsavedFolders{};
    std::set<std::string> ReportedIndexWriteErrors{};
};
MapIndexState& MapIndex();
void ResetMapIndexState();

// programFolder + "/System Files/MapFolderIndex.fdx1".
std::string MapFolderIndexFile(const std::string& programFolder);

// A map file was written: the next scan ignores the one-minute pause.
void MarkMapIndexOutOfDate();

// Start-up: drops freed lines, lines naming anything but an index file of ours in "System
// Files", and lines of folders that are gone (deleting their index files).
void PruneMapFolderIndex(const std::string& programFolder);

// Who wants the index brought up to date: the user (Find Map, the index map, Reindex Map
// Files), who is told of an index that could not be written at every request, the
// program's own searches for a client (the program interface), which tell of each reason
// once, or the moving map's and the replay's map change, which tell nothing and search again
// at a later position.
enum class IndexRequest { User, Program, Quiet };

// A folder to scan or search, or a map file, as the index holds it: the full path without a
// trailing "/", each name as the file system stores it (platform::StoredPath), so that a
// folder or map reached under another spelling on a file system that ignores case is one.
// Empty stays empty: no folder, which holds no maps.
std::string SearchedFolder(const std::string& folder);

// How a request to bring the index up to date ended. Only Ready lets a search follow.
enum class IndexUpdate {
    Ready,    // the index is up to date, or as the last scan left it within the minute
    Stopped,  // the reading of the folders was stopped (Cancel, the session's end): said, index as it was
    Busy,     // a scan or search runs already (this request came while it let events run): nothing said
    Unsaved,  // the index of a folder of the tree could not be saved, or the folder index could not be
              // read: said (to the program's own requests once for each reason), no search may follow
};

// Brings the index of root (and its sub-folders) up to date; a tree that a scan read less
// than a minute ago is not read again while the folder index exists (a request within the
// minute gets the last scan's failure). Folders are compared and stored byte for byte as
// the file system stores their names: two names that differ in case only, or hold a "\",
// are different folders where the file system tells them apart. What it says (and what
// SearchMapIndex says) is said once the index is free again, so that the requests that wait
// for it are served while the box waits for the user.
IndexUpdate UpdateMapSearchIndex(const std::string& programFolder, const std::string& root, bool subFolders,
                                 IndexRequest request);

// A scan or a search of the index runs: the index may be half replaced, and another request
// gets no answer from it.
bool MapIndexInUse();
// Tells the user that a search asked for while the index was in use was not made.
void ShowMapSearchRunning();

// One map outline for the index map window.
struct MapPolygonRecord {
    std::string Name;  // map name, the character 1, map file path
    int PointCount = 0;
    std::array<double, MaxOutlinePoints> Lat{};  // vertex i at [i - 1]
    std::array<double, MaxOutlinePoints> Lon{};
    int UnderPointer = 0;  // 1 while the index map's pointer lies inside
};

enum class MapSearchMode { BestMap = 1, ListMaps = 2, CollectOutlines = 3 };

struct MapSearchQuery {
    MapSearchMode mode = MapSearchMode::BestMap;
    std::string folder;
    bool subFolders = true;
    bool movingMapOnly = false;
    std::string loadedMap;
    int datum = 0;  // datum index of lat/lon and of the collected outlines
    // The latitude and longitude shift (arc seconds) of datum 0 when the positions are on
    // another map's user datum (the index map's); unset, the loaded map's.
    std::optional<std::pair<double, double>> ownShiftSeconds;
    double largestScale = core::Unknown;
    double lat = 0.0;
    double lon = 0.0;
    // Mode 3: the view area's corners (latitudes and longitudes in the datum, one pair per
    // corner) and the outlines already held (their count is capped at MaxIndexOutlines).
    std::vector<double> viewLat, viewLon;
    std::vector<MapPolygonRecord>* outlines = nullptr;
    // Mode 2: called for each listed entry with its count within its index file.
    std::function<void(const std::string& entry, int countInFile)> onListed;
};

// Searches the index (Best: MapIndex().BestMapFile/BestMapScale, a map file that exists;
// List: the entries returned, "name.map" or "../sub/name.map"). None when no search was made:
// there is no folder index ("No Map Search Index Files" shown), or the index is in use
// (nothing said: UpdateMapSearchIndex has answered Busy).
std::optional<std::vector<std::string>> SearchMapIndex(const std::string& programFolder, const MapSearchQuery& query);

// True when the map's image, named by its map file's line 3 as the file holds it, is found
// where map opening looks for it (never asks).
bool FindMapImage(const std::string& mapFile, const std::string& imageText);

}  // namespace mapview
