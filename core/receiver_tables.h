// The receiver tables of the configuration: each GPS make with its models and symbol
// sets, each model with its symbol set, waypoint-name character set and capacities, the
// symbol-set captions with their internal names, and the other fixed choice lists.
#pragma once

#include <bitset>
#include <string>
#include <vector>

namespace core {

struct TGpsMakeRow {
    const char* Caption;  // make box text (English; "NMEA only" is a resource string)
    const char* Keyword;  // GpsMake
    std::vector<const char*> Models;
    const char* DefaultModel;
    std::vector<const char*> SymbolSets;  // empty: the Garmin list (FillGarminSymbolSetList)
    const char* DefaultSymbolSet;
    const char* SymbolSetName;
};

struct TGpsModelRow {
    std::vector<const char*> Models;  // exact names; empty with MatchUsrFile
    bool MatchUsrFile;                // every model whose upper case holds "USR FILE"
    const char* SetCaption;
    const char* SetName;
    const char* CharsetName;
    int Waypoints, Events, TrackPoints, Tracks, NameLength, Routes, PointsPerRoute;
    bool AskForSymbolSet;  // the user's choice shows the "no symbol set" message
};

const std::vector<TGpsMakeRow>& GpsMakeTable();
const std::vector<TGpsModelRow>& GpsModelTable();
// The make row whose (language) caption equals the text; nullptr when none.
const TGpsMakeRow* FindGpsMake(const std::string& caption);
// Every model row that matches, in table order.
std::vector<const TGpsModelRow*> MatchingModelRows(const std::string& model);
// Characters a waypoint name may hold for a character-set name of the model table.
std::bitset<256> WaypointNameCharSet(const std::string& charsetName);
// The internal symbol-set name of a caption; a caption not in the list is its own name.
std::string SymbolSetNameForCaption(const std::string& caption);
// The built-in Garmin symbol sets, then "*" + each "NAME =" entry of
// "GarminSymbolSets.dat" in the program folder.
std::vector<std::string> GarminSymbolSetList();

// "Alternate Grid" index 0..17 to the grid code; nullptr outside.
const char* AlternateGridCode(int index);
extern const std::vector<const char*> AlternateGridCaptions;
extern const std::vector<const char*> BaudRates;
extern const std::vector<const char*> MapRegions;
// The language's text of an item of a fixed list, without the blanks that sort it first:
// looked up as the list writes it, blanks included, or else without them.
std::string FixedItemText(const std::string& item);
extern const std::vector<const char*> ScrollMethods;
extern const std::vector<const char*> PointerNames;

// Messages of the configuration checks.
extern const char* const kSymbolSetMissingMessage;

}  // namespace core
