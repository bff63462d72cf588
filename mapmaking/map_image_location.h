// Map image location: map data files name their image with a full path (line 3); when
// images move, the loaded map or every map file of a folder is pointed at the new
// folder or drive.
#pragma once

#include <string>

namespace mapmaking {

// Line 3 pointed at the new folder: the folder (a separator added when it has none)
// followed by the line's file name.
std::string ImageLineInFolder(const std::string& line, const std::string& folder);
// Line 3 on another drive: the first character becomes the letter when the line's
// first ":" is its second character; other lines stay as they are.
std::string ImageLineOnDrive(const std::string& line, char drive);

// Rewrites line 3 of every map data file in the folder (not its sub-folders) whose name
// holds ".map" in any case; files that are no map data files are left alone. A link to a
// map file is rewritten where it leads, and a file reached by two names once. Answers the
// number of files changed.
int ChangeImageFolderInMapFiles(const std::string& mapFolder, const std::string& imageFolder);
int ChangeImageDriveInMapFiles(const std::string& mapFolder, char drive);

}  // namespace mapmaking
