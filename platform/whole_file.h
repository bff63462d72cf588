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

}  // namespace platform
