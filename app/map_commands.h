// The main window's commands on the map as a whole and on the object stores: the
// discard-changes check, closing or blanking the map, recent maps, the opening position,
// attachments, re-indexing, the print size check, the double-click line for external
// programs and emptying the stores. What each checks, asks and passes; the work itself
// lies in the map file, map window and store units.
#pragma once

#include <string>
#include <vector>

namespace app {

// File > Close Map: the blank map replaces the map and every store is emptied.
void CloseMapCommand();
// Map > Blank Map and the map popup's "Close map": the objects stay.
void ClearMapCommand();
// A recent map chosen; an unreadable one leaves the blank map open.
void OpenRecentMapCommand(const std::string& file);
// Save Map File with the save dialog.
void SaveMapCommand();
// Asks, then stores the scroll position at 100 % zoom as the map's opening position
// (data::MapOpenX, MapOpenY) and writes the map file. False when nothing was stored.
bool SaveMapPositionCommand(int hPosition, int vPosition);

// Map > New Blank Map: the discard check, then a new blank map; the objects stay.
void NewBlankMapCommand();

// The map-find lock: setting and the settings file.
void SetMapFindLock(bool locked);

// Opens a waypoint's or map feature's attached file (see attachments.h); a map replaces
// the loaded one once its unsaved changes may be discarded.
void OpenAttachmentCommand(const std::string& stored);
// Hands an attached file, whatever its kind, to the desktop's open action (see
// attachments.h): nothing is loaded into the program.
void OpenAttachmentOnDesktop(const std::string& stored);

// Deletes the map index files ("System Files/*.fdx1", then "*.ndx1"); answers the
// number deleted. The deletion of one mask stops at the first file that stays.
int DeleteMapIndexFiles(const std::string& programFolder);
// "Re-index Map Files": every index file deleted, then the map folder indexed anew; nothing
// (said) while a scan or search of the index runs.
void ReindexMapFilesCommand();
// Where Find Map searches in its modes "centre" (the middle of the map window) and
// "north", "south", "east", "west" (100 image pixels beyond the loaded map's neat line,
// level with the window's middle, or the neat line's middle when that lies beyond it).
// Offsets and size are the map window's scroll position and client size (view pixels).
void FindMapModePosition(const std::string& mode, int hOffset, int vOffset, int width, int height, double& lat,
                         double& lon);

// The print size rule of large maps drawn a window at a time.
bool MapPrintAllowed(bool windowAtATime, int imageWidth, int imageHeight, double zoomPercent);
extern const char* const LargeMapPrintMessage;

// The line reported to an external program for a double click on the map.
std::string MapDoubleClickLine(int imageX, int imageY, double lat, double lon, const std::string& zone,
                               double easting, double northing);

// The image converter's program and arguments for the map image.
struct CompanionCommand {
    std::string Program;
    std::vector<std::string> Arguments;
};
CompanionCommand Img2KvfCommand(const std::string& programFolder, const std::string& imageFile);

// ---- emptying the stores (each asks first; No changes nothing)
void ClearWaypointsCommand();
void ClearEventsCommand();
void ClearRoutesCommand();
void ClearTracksCommand();
void ClearPointsCommand();
void ClearAllCommand();

}  // namespace app
