// What the chart and image importers share: safe file names from map titles, the map
// folder and map file name rules, the clearing of the user's objects before an import is
// opened, the calibration point texts of a position, and the windows an import opens.
#pragma once

#include "platform/folder_walk.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace data {
struct TCalPoint;
}  // namespace data

namespace mapmaking {

// The text holds the key anywhere.
bool Contains(const std::string& text, std::string_view key);

// Every ":", ".", "*", "\", "/", "<" and ">" of the text becomes a blank.
std::string MakeSafeFileName(const std::string& text);
// One trailing "/" dropped (a "\" belongs to the name); a lone "/" becomes empty.
std::string NormaliseFolder(const std::string& folder);
// The folder for new map files: the map folder, or the program folder when it is blank.
std::string MapFileFolderOrProgram(const std::string& mapFolder);
// The file name without folder, cut before its first "." when that is not its first character.
std::string ImportBaseName(const std::string& fileName);

// The root of the mounted volume that holds the path's folder: the highest folder on the
// same device; empty when the folder cannot be examined.
std::filesystem::path VolumeRoot(const std::string& path);

// The closing message of a folder import: the counts, then, each after a blank line, that
// the import was cancelled (what the counts name was done, nothing more), the folders that
// could not be read (so that the counts are not taken for the whole tree) and the links
// that were passed over (what they lead to was imported once, where the walk first reached
// it), one a line.
std::string WithWalkReport(const std::string& counts, const platform::FolderWalkReport& report);

// Empties the user's objects before an imported map is opened: map comments and features,
// waypoints (forgetting their file), events, routes, tracks, point sets and the map's
// attached tracks and point sets.
void ClearObjectsForImportedMap();

// A grid coordinate as calibration point text: plain decimal form (the point's field is cut
// to its width when read back), 14 significant digits.
std::string GridNumberText(double value);

// Degree, minute and hemisphere texts of a calibration point ("S"/"W" below 0).
void SetCalPointLatLon(data::TCalPoint& point, double lat, double lon);

// Lets pending window events run during a long import.
void ProcessPendingMessages();

// The windows an import opens, installed by the window side. Without one the imports
// go on with the program-wide values as they stand (as if OK was pressed).
class ImportWindows {
public:
    virtual ~ImportWindows() = default;
    // The import defaults window for an image; 999 when the user pressed OK.
    virtual int ShowImportDefaults(const std::string& imageFileName) = 0;
    // The chart datum shift options; the choice lands in ChartImportState().
    virtual void ShowChartOptions() = 0;
};
inline constexpr int ImportDefaultsOk = 999;
ImportWindows& ImportWindowHost();
void InstallImportWindows(ImportWindows* windows);  // nullptr: no windows

}  // namespace mapmaking

namespace mapmaking {

// After a single import whose map file was not written (the user kept a read-only file, or
// the write failed): the import has filled the map state with the new map's, so the map
// shown before it (mapFile, blank: the blank map) is opened again.
void ReopenMapShownBeforeImport(const std::string& mapFile);
// Before a folder import: a loaded map must be closed (OK/Abort) and its changes
// discarded; then the blank map. False when the user stopped.
bool CloseMapForFolderImport();
// The hourglass of a folder import from its start; however the import ends, the blank map
// and the normal cursor again.
class FolderImportBusy {
public:
    FolderImportBusy();
    ~FolderImportBusy();
    FolderImportBusy(const FolderImportBusy&) = delete;
    FolderImportBusy& operator=(const FolderImportBusy&) = delete;
};
// The "Save Map File" dialog preset with mapFile. Accepted: mapFile is the choice and the
// user's objects are cleared for the new map; false when the user cancelled.
bool RunMapSaveDialog(std::string& mapFile);
// A box with the system's text, information icon, OK, and the import's caption.
void ShowImportInfo(const std::string& text, const std::string& caption);

}  // namespace mapmaking
