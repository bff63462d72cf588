// Map folder import: a tree of map data files (typically on a disc) copied into a folder on
// the disk, the image line of each map pointed at where the image really is: beside the map
// in the source tree, or else the first file of that name on the source's volume.
#pragma once

#include <string>
#include <vector>

namespace mapmaking {

// The first file named `name` (upper-case comparison) under `folder`, entries in directory
// order, names beginning with "." skipped; linked folders are not followed and other
// mounted volumes not entered. Empty when there is none.
std::string FindFileOnVolume(const std::string& folder, const std::string& name);

// Copies every file whose upper-cased name contains ".MAP" under source into the same
// relative place under destination (created as needed), through the atomic writer, with
// line 3 rewritten; searchRoot is where a map's image is searched when it is not beside
// the map (empty: the root of the source's volume). Throws data::FileWriteError or
// std::runtime_error on a file that cannot be read or written.
struct MapFolderCopy {
    int count = 0;                           // the maps copied
    std::vector<std::string> unreadFolders;  // the folders of the tree that could not be listed
};
MapFolderCopy CopyMapFolder(const std::string& source, const std::string& destination, const std::string& searchRoot = {});

// The window's run: the copy, then "<count> maps were imported successfully" with the
// folders that could not be read named under it, or the error that stopped it. The number
// of maps copied.
int ImportKivMaps(const std::string& source, const std::string& destination);

}  // namespace mapmaking
