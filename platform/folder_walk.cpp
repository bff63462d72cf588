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
#include <utility>

namespace platform {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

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

class Walk {
public:
    Walk(const FolderWalkOptions& options, const FolderVisitor& visitor) : options_(options), visitor_(visitor) {}

    FolderWalkReport Run(const std::string& root)
    {
        struct stat st {};
        if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            report_.unread.push_back(Shown(root));
            return std::move(report_);
        }
        rootDevice_ = st.st_dev;
        seen_.insert(IdOf(st));
        // The root's ancestors count as walked: a link up the tree adds nothing.
        if (const std::unique_ptr<char, decltype(&std::free)> real(::realpath(root.c_str(), nullptr), &std::free);
            real) {
            std::string up = real.get();
            while (up.size() > 1) {
                up.resize(std::max<std::size_t>(1, up.rfind('/')));
                struct stat ancestor {};
                if (::stat(up.c_str(), &ancestor) == 0) seen_.insert(IdOf(ancestor));
            }
        }
        Folder({root, ""});
        // Links to folders come after the tree itself: a folder the tree holds is walked
        // under its own name, and a link walks only what the tree did not reach.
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
            Folder(link);
        }
        return std::move(report_);
    }

private:
    bool stopped() const { return report_.stopped; }

    bool Step(const std::string& folder)
    {
        if (!WalkProgressHost().Step(folder)) report_.stopped = true;
        return !report_.stopped;
    }

    void Folder(const WalkedFolder& folder)
    {
        if (!Step(folder.path)) return;
        if (visitor_.enter && !visitor_.enter(folder)) return;  // a visitor step left empty: no step wanted
        std::vector<FolderEntry> entries;
        if (!ListFolder(folder.path, entries)) report_.unread.push_back(Shown(folder.path));
        for (const FolderEntry& entry : entries) {
            if (options_.skipHidden && !entry.name.empty() && entry.name[0] == '.') continue;
            if (!Step(folder.path)) return;
            if (options_.subFolders && entry.folder) {
                WalkedFolder sub{PathInFolder(folder.path, entry.name), folder.sub + entry.name + "/"};
                if (entry.link) {
                    links_.push_back(std::move(sub));
                    continue;
                }
                if (options_.sameVolume && entry.device != static_cast<std::uint64_t>(rootDevice_)) continue;
                if (!seen_.insert({entry.device, entry.inode}).second) {
                    report_.passedOver.push_back(sub.path);
                    continue;
                }
                Folder(sub);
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
    FolderWalkReport report_;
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

}  // namespace

std::string PathInFolder(const std::string& folder, const std::string& name)
{
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries)
{
    entries.clear();
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return false;
    const int fd = ::dirfd(dir.get());
    bool whole = true;
    for (;;) {
        errno = 0;
        const dirent* found = ::readdir(dir.get());
        if (!found) {
            whole = errno == 0;
            break;
        }
        const std::string name = found->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry entry;
        entry.name = name;
        struct stat st {};
        if ((found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) &&
            ::fstatat(fd, found->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            entry.link = S_ISLNK(st.st_mode);
        if (::fstatat(fd, found->d_name, &st, 0) == 0) TakeStat(entry, st);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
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
