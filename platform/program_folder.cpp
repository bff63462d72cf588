// Program, configuration and temporary folders, and case-insensitive file lookup.
#include "platform/program_folder.h"

#include "platform/cp1252.h"
#include "platform/state_reset.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

// Keeps the executable's folder and the user's configuration folder in two function-local statics
// and answers path questions from them and from the file system. The first is set by a caller or
// found at first need; the second stays empty until set and is cleared by the state reset.
// DecideProgramFolders combines both, so they have to be set before it runs. The name lookups try
// the exact spelling first and list the folder only when that fails.
std::string& ExeFolderStore()
{
    // No reset: the program's folder is the main's, or the test's, to set: a test sets its
    // own and then runs the resets, which read it (core::InitGlobals), and puts it back after.
    static std::string exeFolder;
    return exeFolder;
}

std::string& ConfigFolderStore()
{
    static std::string folder;
    return folder;
}

// The user's configuration folder is found again by each start-up.
const StateReset programFolderReset{"platform/program_folder", [] { ConfigFolderStore().clear(); }};

// The last character always stays, so the root survives: "/opt/x//" gives "/opt/x", and "//" gives
// "/".
std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// "/opt/app/prog" gives "/opt/app", "/prog" gives "/", and a bare "prog" gives ".", the working
// folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string SelfExeFolder()
{
    char buffer[PATH_MAX];
    // readlink does not end the text with a NUL, so the string is built from the length n.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return FolderOf(std::string(buffer, static_cast<std::size_t>(n)));
}

// Folds only A to Z; other bytes must match exactly, whatever the locale.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

void SetExecutablePath(const std::string& argv0)
{
    std::string folder = SelfExeFolder();
    if (folder.empty() && !argv0.empty()) {
        char resolved[PATH_MAX];
        // realpath follows links, so a program started through a link gets the folder of the real
        // file. When it fails, argv0 is cut as given.
        folder = realpath(argv0.c_str(), resolved) ? FolderOf(resolved) : FolderOf(argv0);
    }
    // With no folder found the store keeps its value, and ExecutableFolder searches by itself if
    // that is empty.
    if (!folder.empty()) ExeFolderStore() = WithoutTrailingSlash(folder);
}

void SetExecutableFolder(const std::string& folder) { ExeFolderStore() = WithoutTrailingSlash(folder); }

std::string ExecutableFolder()
{
    auto& folder = ExeFolderStore();
    // The answer is stored, the "." fallback included, so later calls return the same folder until
    // a setter changes it.
    if (folder.empty()) {
        folder = SelfExeFolder();
        if (folder.empty()) folder.assign(1, '.');
    }
    return folder;
}

void SetUserConfigFolder(const std::string& folder) { ConfigFolderStore() = WithoutTrailingSlash(folder); }

std::string UserConfigFolder() { return ConfigFolderStore(); }

std::string SystemTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp) return WithoutTrailingSlash(tmp);
    return "/tmp";
}

bool IsFolderWritable(const std::string& folder)
{
    // Making an entry in a folder takes both write and search permission on it.
    return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0 && !IsOnReadOnlyVolume(folder);
}

bool IsOnReadOnlyVolume(const std::string& folder)
{
    struct statvfs info {};
    return statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

bool EnsureFolder(const std::string& folder)
{
    if (folder.empty()) return false;
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = FolderOf(WithoutTrailingSlash(folder));
    // Parents are made first: for "/a/b/c" with only "/a" present, the calls go up to "/a", then
    // make "/a/b" and "/a/b/c". The recursion ends at an existing folder, at "/" or at ".".
    if (parent != folder && parent != "." && !EnsureFolder(parent)) return false;
    // EEXIST counts as success because another process may make the folder after the stat above.
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

ProgramFolders DecideProgramFolders()
{
    ProgramFolders result;
    const std::string exe = ExecutableFolder();
    result.programFolder = result.tempFolder = exe;
    result.runningFromReadOnly = IsOnReadOnlyVolume(exe);
    // The marker file moves the files out even where the folder is writable.
    const bool moveOut = result.runningFromReadOnly || !IsFolderWritable(exe) ||
                         FileExistsNoCase(exe, "OnNetwork.dat");
    const std::string config = UserConfigFolder();
    // Without a configuration folder both paths stay the executable's, even on a read-only volume.
    if (moveOut && !config.empty()) {
        EnsureFolder(config);
        result.programFolder = config;
        result.tempFolder = SystemTempFolder();
        // TMPDIR may name the executable's own folder, which is the one to be avoided here.
        if (result.tempFolder == exe) result.tempFolder = config;
    }
    return result;
}

std::string FindFileNoCase(const std::string& folder, const std::string& name)
{
    // The system would look up the names only up to a NUL, and find another file.
    if (name.empty() || HoldsNul(folder) || HoldsNul(name)) return {};
    const std::string base = folder.empty() ? std::string(".") : folder;
    const std::string exact = base + "/" + name;
    struct stat st {};
    // Any kind of entry counts, a folder too.
    if (stat(exact.c_str(), &st) == 0) return exact;
    DIR* dir = opendir(base.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        // Where several names differ only in case, the first one readdir gives wins, and its order
        // is not defined.
        if (EqualNoCase(entry->d_name, name)) {
            found = base + "/" + entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string ResolveFileNoCase(const std::string& folder, const std::string& name)
{
    std::string found = FindFileNoCase(folder, name);
    return found.empty() ? folder + "/" + name : found;
}

bool FileExistsNoCase(const std::string& folder, const std::string& name)
{
    return !FindFileNoCase(folder, name).empty();
}

std::string StoredNameInFolder(const std::string& folder, const std::string& name)
{
    if (HoldsNul(name)) return {};
    // The lambda tests one reading of the name; only a regular file counts, so a folder of that
    // name is no match.
    return folder + "/" + PathFromFileText(name, [&folder](const std::string& reading) {
               struct stat info {};
               return ::stat((folder + "/" + reading).c_str(), &info) == 0 && S_ISREG(info.st_mode);
           });
}

}  // namespace platform
