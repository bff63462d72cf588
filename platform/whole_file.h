// Reading a file that is about to be written again from what it holds (a list, an index,
// a settings file): the new file is made from the old one, so an old one that exists but
// cannot be read must stop the write, or everything it held would be lost.
#pragma once

#include <string>

namespace platform {

enum class FileRead {
    Whole,    // bytes hold the whole file
    Missing,  // no file of that name: a new one starts empty (bytes empty)
    Failed,   // something of that name that cannot be read whole: a folder or other
              // non-file, no permission, a link loop, an input error part-way
};

FileRead ReadFileForRewrite(const std::string& path, std::string& bytes);

// The file that a save under the path writes: where the symbolic links that its last name is
// lead, each relative one read in its own folder, so that a save through a link changes the
// file and keeps the link; a link that leads nowhere gives the name it leads to, which the
// save creates. 0, or the error (ELOOP past the system's limit of links).
int FollowLinks(std::string& path);

}  // namespace platform
