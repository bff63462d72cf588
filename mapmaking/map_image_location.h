// Map image location: map data files name their image with a full path (line 3); when
// images move, the loaded map or every map file of a folder is pointed at the new
// folder or drive.
#pragma once

#include <string>
#include <vector>

namespace mapmaking {

// Line 3 pointed at the new folder: the folder (a separator added when it has none)
// followed by the line's file name.
std::string ImageLineInFolder(const std::string& line, const std::string& folder);
// Line 3 on another drive: the first character becomes the letter when the line's
// first ":" is its second character; other lines stay as they are.
std::string ImageLineOnDrive(const std::string& line, char drive);

// What a run over the map files of a folder did.
struct MapFilesChanged {
    int changed = 0;                    // files written with the new line
    std::vector<std::string> failures;  // why each map that could not be read or written was not
};

// Rewrites line 3 of every map data file in the folder (not its sub-folders) whose name
// holds ".map" in any case; files that are no map data files are left alone. A map file
// that cannot be read or written, or that is read-only, is named among the failures and the
// run goes on. A link to a map file is rewritten where it leads (once, however many links
// lead there); a map with several names (hard links) is written once, in place, so that
// its names stay one file.
MapFilesChanged ChangeImageFolderInMapFiles(const std::string& mapFolder, const std::string& imageFolder);
MapFilesChanged ChangeImageDriveInMapFiles(const std::string& mapFolder, char drive);

// "<count> Map files have been changed", followed by the failures, one a line.
std::string ChangedCountText(const MapFilesChanged& run);

}  // namespace mapmaking
