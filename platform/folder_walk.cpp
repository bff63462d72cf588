// Listing folders and walking folder trees once.
#include "platform/folder_walk.h"

#include "platform/hook.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

namespace platform {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using OpenDir = std::unique_ptr<DIR, DirCloser>;

// No reset: a test installs its stand-in and removes it (nullptr: the system's listing)
FolderListing* installedListing = nullptr;

bool Listed(DIR* dir, const char* name) { return !installedListing || installedListing->Lists(::dirfd(dir), name); }

void TakeStat(FolderEntry& entry, const struct stat& st)
{
    entry.found = true;
    entry.folder = S_ISDIR(st.st_mode);
    entry.regular = S_ISREG(st.st_mode);
    entry.size = static_cast<std::uintmax_t>(st.st_size);
    entry.modified = st.st_mtime;
    entry.device = static_cast<std::uint64_t>(st.st_dev);
    entry.inode = static_cast<std::uint64_t>(st.st_ino);
}

// An entry as the listing gave it: the inode the listing names differs from the one it
// leads to only where another folder is mounted on it.
struct ListedEntry {
    FolderEntry entry;
    std::uint64_t listedInode = 0;
    bool MountPoint() const { return entry.found && entry.folder && !entry.link && entry.inode != listedInode; }
};

// Whether an entry is examined, by its name and the kind the listing gives: links and
// entries of no known kind are examined always, as what they lead to decides how a walk
// takes them.
using ExamineRule = std::function<bool(const std::string& name, unsigned char kind)>;

// The entries of an open folder but "." and "..", in the byte order of their names, those
// that the rule picks examined relative to the folder (no walk along its path for each).
// False when the listing broke off: entries then hold what was read.
bool ReadFolder(DIR* dir, const ExamineRule& examine, std::vector<ListedEntry>& entries)
{
    entries.clear();
    const int fd = ::dirfd(dir);
    bool whole = true;
    for (;;) {
        errno = 0;
        const dirent* found = ::readdir(dir);
        if (!found) {
            whole = errno == 0;
            break;
        }
        const std::string_view name = found->d_name;
        if (name == "." || name == ".." || !Listed(dir, found->d_name)) continue;
        ListedEntry listed;
        FolderEntry& entry = listed.entry;
        entry.name = name;
        listed.listedInode = static_cast<std::uint64_t>(found->d_ino);
        const unsigned char kind = found->d_type;
        struct stat st {};
        if (kind == DT_LNK) {
            entry.link = true;
            if (::fstatat(fd, found->d_name, &st, 0) == 0) TakeStat(entry, st);
        } else if (kind == DT_UNKNOWN) {
            if (::fstatat(fd, found->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                entry.link = S_ISLNK(st.st_mode);
                if (!entry.link || ::fstatat(fd, found->d_name, &st, 0) == 0) TakeStat(entry, st);
            }
        } else if (examine(entry.name, kind)) {
            if (::fstatat(fd, found->d_name, &st, 0) == 0) TakeStat(entry, st);
        } else {
            entry.found = true;
            entry.folder = kind == DT_DIR;
            entry.regular = kind == DT_REG;
        }
        entries.push_back(std::move(listed));
    }
    std::sort(entries.begin(), entries.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.entry.name < b.entry.name; });
    return whole;
}

// A folder named in a report: without the separators that end it.
std::string Shown(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

class NoWalkProgress final : public WalkProgress {
public:
    void Begin() override {}
    bool Step(const std::string&) override { return true; }
    void End() override {}
};

// No reset: a stateless stand-in
NoWalkProgress noWalkProgress;
// No reset: installed by each start-up and removed at its shut-down
WalkProgress* installedWalkProgress = &noWalkProgress;
const HostWatch watchedWalkProgress{"InstallWalkProgress", installedWalkProgress, &noWalkProgress};

using FolderId = std::pair<std::uint64_t, std::uint64_t>;

FolderId IdOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A walk costs one listing per folder and one look at each sub-folder it walks; the root
// and its ancestors are looked at only where the walk could lead back to them (a link to a
// folder, a folder mounted inside the tree) or where their volume counts.
class Walk {
public:
    Walk(const FolderWalkOptions& options, const FolderVisitor& visitor) : options_(options), visitor_(visitor)
    {
        examine_ = [this](const std::string& name, unsigned char kind) {
            if (kind == DT_DIR && options_.subFolders) return true;  // walked: its identity counts
            return !options_.examine || options_.examine(name);
        };
    }

    FolderWalkReport Run(const std::string& root)
    {
        root_ = root;
        OpenDir dir(::opendir(root.c_str()));
        if (!dir) {
            struct stat st {};
            if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                report_.unread.push_back(Shown(root));
                return std::move(report_);
            }
        }
        if (options_.sameVolume) KnowTheRoot();
        Folder({root, ""}, std::move(dir));
        // Links to folders come after the tree itself: a folder the tree holds is walked
        // under its own name, and a link walks only what the tree did not reach.
        if (!stopped() && !links_.empty()) KnowTheRoot();
        while (!stopped() && !links_.empty()) {
            const WalkedFolder link = std::move(links_.front());
            links_.pop_front();
            struct stat target {};
            if (::stat(link.path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) continue;
            if (options_.sameVolume && target.st_dev != rootDevice_) continue;
            if (!seen_.insert(IdOf(target)).second) {
                report_.passedOver.push_back(Shown(link.path));
                continue;
            }
            Folder(link, nullptr);
        }
        return std::move(report_);
    }

private:
    bool stopped() const { return report_.stopped; }

    // The root and its ancestors count as walked: a link or a mount up the tree adds nothing.
    void KnowTheRoot()
    {
        if (rootKnown_) return;
        rootKnown_ = true;
        struct stat st {};
        if (::stat(root_.c_str(), &st) != 0) return;
        rootDevice_ = st.st_dev;
        seen_.insert(IdOf(st));
        if (const std::unique_ptr<char, decltype(&std::free)> real(::realpath(root_.c_str(), nullptr), &std::free);
            real) {
            std::string up = real.get();
            while (up.size() > 1) {
                up.resize(std::max<std::size_t>(1, up.rfind('/')));
                struct stat ancestor {};
                if (::stat(up.c_str(), &ancestor) == 0) seen_.insert(IdOf(ancestor));
            }
        }
    }

    bool Step(const std::string& folder)
    {
        if (!WalkProgressHost().Step(folder)) report_.stopped = true;
        return !report_.stopped;
    }

    void Folder(const WalkedFolder& folder, OpenDir dir)
    {
        if (!Step(folder.path)) return;
        if (visitor_.enter && !visitor_.enter(folder)) return;  // a visitor step left empty: no step wanted
        if (!dir) dir.reset(::opendir(folder.path.c_str()));
        std::vector<ListedEntry> entries;
        if (!dir || !ReadFolder(dir.get(), examine_, entries)) report_.unread.push_back(Shown(folder.path));
        dir.reset();  // a deep tree holds no folder open per level
        for (const ListedEntry& listed : entries) {
            const FolderEntry& entry = listed.entry;
            if (options_.skipHidden && !entry.name.empty() && entry.name[0] == '.') continue;
            if (!Step(folder.path)) return;
            if (options_.subFolders && entry.folder) {
                WalkedFolder sub{PathInFolder(folder.path, entry.name), folder.sub + entry.name + "/"};
                if (entry.link) {
                    links_.push_back(std::move(sub));
                    continue;
                }
                if (listed.MountPoint()) KnowTheRoot();
                if (options_.sameVolume && entry.device != static_cast<std::uint64_t>(rootDevice_)) continue;
                if (!seen_.insert({entry.device, entry.inode}).second) {
                    report_.passedOver.push_back(sub.path);
                    continue;
                }
                Folder(sub, nullptr);
                if (stopped()) return;
                continue;
            }
            if (visitor_.entry && !visitor_.entry(folder, entry)) {  // empty: no step wanted
                report_.stopped = true;
                return;
            }
        }
        if (visitor_.leave) visitor_.leave(folder);  // a visitor step left empty: no step wanted
    }

    const FolderWalkOptions& options_;
    const FolderVisitor& visitor_;
    ExamineRule examine_;
    FolderWalkReport report_;
    std::string root_;
    bool rootKnown_ = false;
    dev_t rootDevice_ = 0;
    std::set<FolderId> seen_;
    std::deque<WalkedFolder> links_;
};

// Begin and End of the installed progress around one walk, however it ends.
class ProgressScope {
public:
    ProgressScope() : progress_(WalkProgressHost()) { progress_.Begin(); }
    ~ProgressScope() { progress_.End(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    WalkProgress& progress_;
};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names a case-folding file system takes as one (FAT through the system folds ASCII letters).
bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The name with each ASCII letter in the other case.
std::string OtherCase(std::string name)
{
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

bool Reaches(const std::string& folder, const std::string& name)
{
    if (installedListing) return installedListing->Reaches(folder, name);
    struct stat st {};
    return ::lstat(PathInFolder(folder, name).c_str(), &st) == 0;
}

// The name of an existing entry as the folder lists it: the name itself when listed so,
// else the listed name it is another spelling of; the name itself when neither is found.
std::string StoredName(const std::string& folder, const std::string& name)
{
    // Where the name under other case reaches nothing, the folder tells case apart and lists
    // the name as it exists: a folder of thousands of maps is not read at every search.
    if (const std::string otherCase = OtherCase(name); otherCase == name || !Reaches(folder, otherCase)) return name;
    const OpenDir dir(::opendir(folder.c_str()));
    if (!dir) return name;
    std::string other;
    while (const dirent* found = ::readdir(dir.get())) {
        const std::string_view listed = found->d_name;
        if (!Listed(dir.get(), found->d_name)) continue;
        if (listed == name) return name;
        if (other.empty() && SameLetters(listed, name)) other = listed;
    }
    return other.empty() ? name : other;
}

}  // namespace

std::string StoredPath(const std::string& path)
{
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return path;
    std::string stored = "/";
    for (std::size_t at = 1; at < path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, end - at);
        at = end + 1;
        if (name.empty()) continue;
        const std::string given = PathInFolder(stored, name);
        struct stat st {};
        // Nothing there: this name and the rest stay as given.
        if (name == "." || name == ".." || ::lstat(given.c_str(), &st) != 0)
            return end < path.size() ? given + path.substr(end) : given;
        stored = PathInFolder(stored, StoredName(stored, name));
    }
    return stored;
}

void InstallFolderListing(FolderListing* listing) { installedListing = listing; }

std::string PathInFolder(const std::string& folder, const std::string& name)
{
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries)
{
    entries.clear();
    const OpenDir dir(::opendir(folder.c_str()));
    if (!dir) return false;
    std::vector<ListedEntry> listed;
    const bool whole = ReadFolder(dir.get(), [](const std::string&, unsigned char) { return true; }, listed);
    entries.reserve(listed.size());
    for (ListedEntry& one : listed) entries.push_back(std::move(one.entry));
    return whole;
}

FolderWalkReport WalkFolders(const std::string& root, const FolderWalkOptions& options, const FolderVisitor& visitor)
{
    const ProgressScope progress;
    return Walk(options, visitor).Run(root);
}

WalkProgress& WalkProgressHost() { return *installedWalkProgress; }

void InstallWalkProgress(WalkProgress* progress) { installedWalkProgress = progress ? progress : &noWalkProgress; }

}  // namespace platform
