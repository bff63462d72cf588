// A folder tree whose links lead back into it, as map collections on Linux have them: two
// links to the root itself, a link to the root's parent, a link from one sub-folder to its
// sibling and a link back up to the root, and a link to a shared collection beside the tree.
// Every walk over it must end and take each file once.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct LoopingFolderTree {
    std::filesystem::path root;
    // The files the tree holds, in the order of a walk from root and by the path it reaches
    // each of them under (the shared collection's through its link "shared").
    std::vector<std::filesystem::path> files;
};

// Builds the tree in base (which must exist); make writes one file of the kind the walk
// looks for under the path it is given, whose name ends in extension (".map", ".hdr"...).
inline LoopingFolderTree MakeLoopingFolderTree(const std::filesystem::path& base, const std::string& extension,
                                               const std::function<void(const std::filesystem::path&)>& make)
{
    namespace fs = std::filesystem;
    LoopingFolderTree tree{base / "collection", {}};
    fs::create_directories(tree.root / "north");
    fs::create_directories(tree.root / "south");
    fs::create_directories(base / "shared");
    fs::create_directory_symlink(".", tree.root / "again");
    fs::create_directory_symlink(".", tree.root / "loop");
    fs::create_directory_symlink("..", tree.root / "up");
    fs::create_directory_symlink("../south", tree.root / "north" / "beside");
    fs::create_directory_symlink("..", tree.root / "north" / "top");
    fs::create_directory_symlink("../shared", tree.root / "shared");
    make(tree.root / ("root" + extension));
    make(tree.root / "north" / ("north" + extension));
    make(tree.root / "south" / ("south" + extension));
    make(base / "shared" / ("shared" + extension));
    tree.files = {tree.root / "north" / ("north" + extension), tree.root / ("root" + extension),
                  tree.root / "south" / ("south" + extension), tree.root / "shared" / ("shared" + extension)};
    return tree;
}

}  // namespace testsupport
