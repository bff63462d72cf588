// Listing folders and walking folder trees: every walk of the program goes through here, so
// that each folder of a tree is walked once however its links lead back into it (a link to
// "." or to an ancestor, a link to a sibling, a bind mount), and a long walk shows its
// progress, can be cancelled and lets the session end.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One entry of a folder, examined as what it leads to (a walk examines only the entries its
// options ask for: the others carry their name and kind, see FolderWalkOptions::examine).
struct FolderEntry {
    std::string name;
    bool link = false;     // a symbolic link
    bool found = false;    // what it leads to could be examined (false: a dangling link)
    bool folder = false;   // a folder, or a link to one
    bool regular = false;  // a regular file, or a link to one
    std::uintmax_t size = 0;
    std::time_t modified = 0;
    std::uint64_t device = 0, inode = 0;  // of what it leads to
};

// The path of a name in a folder: joined by one "/" (none more after a folder ending in one).
std::string PathInFolder(const std::string& folder, const std::string& name);

// The entries of a folder but "." and "..", in the byte order of their names. False when the
// folder could not be listed or its listing broke off: entries then hold what was read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// The path with each of its names as the file system stores it: on a file system that
// ignores case (FAT, say) a folder or file reached under another spelling ("MAPS" for the
// stored "maps") is one, and is known by the name its folder lists. A name the folder lists
// as it is given stays, so that on a file system that tells case apart twins stay two; a
// name that does not exist, and all after it, stay as given. The path is full ("/...").
// A folder is read only where the name under other case reaches an entry too.
std::string StoredPath(const std::string& path);

// How the file system lists a folder's entries: every entry, or, for a test, as another
// file system would list them (one that folds case lists one spelling of each name).
class FolderListing {
public:
    virtual ~FolderListing() = default;
    // Whether the listing of the open folder holds the entry of that name.
    virtual bool Lists(int folderFd, const std::string& name) = 0;
    // Whether the name reaches an entry of the folder (on one that folds case, any spelling
    // of a listed name does).
    virtual bool Reaches(const std::string& folder, const std::string& name) = 0;
};
// nullptr: the system's listing.
void InstallFolderListing(FolderListing* listing);

// A folder a walk has reached: its path (the root, or the root and the names below it joined
// by "/") and the part below the root ("", or names each followed by "/").
struct WalkedFolder {
    std::string path;
    std::string sub;
};

// The steps of a walk, in name order; a sub-folder is walked where its name comes. Any step
// may be left empty.
struct FolderVisitor {
    // A folder is about to be walked (the root first): false passes it over without a word
    // (the destination of a copy inside its source, say).
    std::function<bool(const WalkedFolder& folder)> enter;
    // An entry that is not walked as a folder: a file, or any entry when sub-folders are not
    // walked. False stops the walk.
    std::function<bool(const WalkedFolder& folder, const FolderEntry& entry)> entry;
    // All of the folder's entries and sub-folders are done.
    std::function<void(const WalkedFolder& folder)> leave;
};

struct FolderWalkOptions {
    bool subFolders = true;
    // Names beginning with "." are neither walked nor handed to the visitor.
    bool skipHidden = true;
    // Sub-folders on another volume than the root are not walked.
    bool sameVolume = false;
    // The files whose size, time and identity the visitor reads, by name; left empty, every
    // entry. The others reach it with their name and kind only (found, folder, regular, link
    // as the listing gives them): a walk that looks for a few kinds of file among many
    // examines only those.
    std::function<bool(const std::string& name)> examine;
};

struct FolderWalkReport {
    std::vector<std::string> unread;      // folders that could not be listed whole
    std::vector<std::string> passedOver;  // links (and mounts) to a folder walked in this walk
                                          // or lying inside the tree: walked once, where it is
    bool stopped = false;                 // the visitor, the user or the end of the session
};

// Walks the tree under root. A folder is walked once: a link to a folder is followed only
// when its target lies outside the tree and has not been walked in this walk (by device and
// inode). Between entries the walk reports to its progress; when that says stop, the walk
// ends at once, as when the visitor stops it.
FolderWalkReport WalkFolders(const std::string& root, const FolderWalkOptions& options, const FolderVisitor& visitor);

// Where a walk reports its progress: the window side shows a window with the folder being
// read and a Cancel button once a walk lasts, and lets pending events run. Step returns
// false when the user cancelled or the session is ending. Begin and End bracket a walk;
// walks may nest (a walk started from inside a visitor), the outermost window serves them.
class WalkProgress {
public:
    virtual ~WalkProgress() = default;
    virtual void Begin() = 0;
    virtual bool Step(const std::string& folder) = 0;
    virtual void End() = 0;
};
// The installed progress; until one is installed, one that shows nothing and never stops
// a walk.
WalkProgress& WalkProgressHost();
void InstallWalkProgress(WalkProgress* progress);  // nullptr: none

}  // namespace platform
