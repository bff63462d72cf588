// Map trees whose names this system tells apart where Windows would not (case twins, a "\"
// in a name), or that line-based index files and file names treat specially (a line break,
// a folder name of 255 bytes): each map must be found once, at its exact path.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct MapTree {
    const char* what;
    std::string top;                      // the tree's folder, below a test's own
    std::vector<std::string> maps;        // map files below top
    std::vector<std::string> emptyFolders;
};

inline std::vector<MapTree> MapTreesWithNamesApart()
{
    return {
        {"a folder and its empty case twin", "twins1", {"MAPS/demo.map"}, {"maps"}},
        {"case twins holding a map each", "twins2", {"maps/a.map", "MAPS/b.map"}, {}},
        {"a backslash in the root", "back\\root", {"a.map"}, {}},
        {"a backslash in a sub-folder", "back2", {"dir\\x/a.map"}, {}},
        {"a root whose name ends in a backslash", "trail\\", {"a.map"}, {}},
        {"a line break in a map's name", "breaks", {"nl\nname.map"}, {}},
        {"a folder name of 255 bytes", "long", {std::string(255, 'n') + "/a.map"}, {}},
    };
}

}  // namespace testsupport
