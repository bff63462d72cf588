// Renaming a file to a name that must be free: a file or folder already there under the new
// name is left alone and the rename fails, as renames on the original platform do, instead
// of the POSIX rename's silent replacement of a file.
#pragma once

#include <string>

namespace platform {

// 0 when renamed; else the system's error number (EEXIST when the new name is taken), and
// nothing moved.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace platform
