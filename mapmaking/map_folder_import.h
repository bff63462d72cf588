// Map folder import: a tree of map data files (typically on a disc) copied into a folder on
// the disk, the image line of each map pointed at where the image really is: beside the map
// in the source tree, or else the first file of that name on the source's volume.
#pragma once

#include "platform/folder_walk.h"

#include <string>

namespace mapmaking {

// Copies every file whose upper-cased name contains ".MAP" under source into the same
// relative place under destination (created as needed), through the atomic writer, with
// line 3 rewritten; searchRoot is where a map's image is searched when it is not beside
// the map (empty: the root of the source's volume). Each folder of the source is copied
// once, however links lead back into it. Throws data::FileWriteError or std::runtime_error
// on a file that cannot be read or written; the maps the walk came to before it stay copied.
struct MapFolderCopy {
    int count = 0;                    // the maps copied
    platform::FolderWalkReport walk;  // the source's folders not read, links passed over, a cancel
};
MapFolderCopy CopyMapFolder(const std::string& source, const std::string& destination, const std::string& searchRoot = {});

// The window's run: the copy, then "<count> maps were imported successfully" with what the
// walk left to say (WithWalkReport), or the error that stopped it. The number of maps copied.
int ImportKivMaps(const std::string& source, const std::string& destination);

}  // namespace mapmaking
