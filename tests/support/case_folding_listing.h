// A file system that ignores case, as FAT does, on one that tells case apart: another
// spelling of a name is a link beside it to the stored name (so that it opens, as any
// spelling opens on FAT), and the folder listings, through the listing seam, leave such
// links out (so that only the stored name is listed, as FAT lists it). Like FUSE's FAT, the
// two spellings are no help to a test by device and inode: the code must go by names.
#pragma once

#include "platform/ascii.h"
#include "platform/folder_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace testsupport {

class CaseFoldingListing final : public platform::FolderListing {
public:
    CaseFoldingListing() { platform::InstallFolderListing(this); }
    ~CaseFoldingListing() override { platform::InstallFolderListing(nullptr); }
    CaseFoldingListing(const CaseFoldingListing&) = delete;
    CaseFoldingListing& operator=(const CaseFoldingListing&) = delete;

    // Makes spelling reach the entry stored of the folder.
    static void Spell(const std::filesystem::path& folder, const std::string& stored, const std::string& spelling)
    {
        std::filesystem::create_symlink(stored, folder / spelling);
    }

    bool Lists(int folderFd, const std::string& name) override
    {
        struct stat st {};
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return true;
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(folderFd, name.c_str(), target, sizeof target);
        if (n <= 0) return true;
        const std::string stored(target, static_cast<std::size_t>(n));
        return stored == name || !SameLetters(stored, name);
    }
    bool Reaches(const std::string& folder, const std::string& name) override
    {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            if (SameLetters(entry->path().filename().string(), name)) return true;
        return false;
    }

private:
    static bool SameLetters(const std::string& a, const std::string& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return platform::AsciiLower(x) == platform::AsciiLower(y);
               });
    }
};

}  // namespace testsupport
