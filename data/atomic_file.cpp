// Safe saving through a temporary file in the target's folder and a rename.
#include "data/atomic_file.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/cp1252.h"
#include "platform/system_reason.h"
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace data {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::size_t kTempSuffix = 6;  // mkstemp's XXXXXX

// Taken when the program is loaded: a temporary file older than this belongs to a save
// that no longer runs.
const std::timespec kProgramStart = [] {
    std::timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool OlderThanProgramStart(const struct stat& st)
{
    return st.st_mtim.tv_sec < kProgramStart.tv_sec ||
           (st.st_mtim.tv_sec == kProgramStart.tv_sec && st.st_mtim.tv_nsec < kProgramStart.tv_nsec);
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The sentence holds the file's place "%1" and the reason's "%2": the path as letters and
// the system's reason, both in the program's text.
[[noreturn]] void Fail(const char* sentence, const std::string& path, int error)
{
    throw FileWriteError(
        core::ResourceString(sentence, {platform::PathInMessage(path), platform::SystemReason(error)}));
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The whole file from its start; false, with errno, on a read error.
bool ReadWhole(int fd, std::string& bytes)
{
    bytes.clear();
    char block[kBufferSize];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(block, static_cast<std::size_t>(n));
        offset += n;
    }
}

// The bytes written over the file from its start; false, with errno, on a failed write.
// `put` counts the bytes that reached the file.
bool PutWhole(int fd, std::string_view bytes, std::size_t& put)
{
    for (put = 0; put < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + put, bytes.size() - put, static_cast<off_t>(put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        put += static_cast<std::size_t>(n);
    }
    return true;
}

bool IsTempSuffix(std::string_view suffix)
{
    if (suffix.size() != kTempSuffix) return false;
    for (const char c : suffix)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& folder, std::string_view ending,
                            const std::function<bool(std::string_view target)>& isTarget)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        // ".<target>.XXXXXX<ending>"
        const std::string_view file = entry->d_name;
        if (file.size() < 2 + kTempSuffix + ending.size() || file.front() != '.' || !file.ends_with(ending)) continue;
        const std::size_t suffixAt = file.size() - ending.size() - kTempSuffix;
        if (file[suffixAt - 1] != '.' || !IsTempSuffix(file.substr(suffixAt, kTempSuffix)) ||
            !isTarget(file.substr(1, suffixAt - 2)))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            OlderThanProgramStart(st))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

namespace {

// Removes ".<name>.XXXXXX" files of earlier saves of this target that were killed before
// they could clean up. Best effort: a file that cannot be removed stays.
void RemoveStaleTemporariesOf(const std::string& folder, const std::string& name, std::string_view ending)
{
    RemoveStaleTemporaries(folder, ending, [&name](std::string_view target) { return target == name; });
}

}  // namespace

void SyncFolderOf(const std::string& forFile)
{
    const int dir = ::open(FolderOf(forFile).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) Fail("Cannot write file %1: %2", forFile, errno);
    // Some file systems cannot sync a folder (EINVAL): their renames are as durable as they get.
    const int error = ::fsync(dir) != 0 && errno != EINVAL ? errno : 0;
    ::close(dir);
    if (error != 0) Fail("Cannot write file %1: %2", forFile, error);
}

AtomicFileWriter::AtomicFileWriter(std::string targetPath, Mode mode, std::string_view tempEnding, Links links)
    : target_(targetPath), tempEnding_(tempEnding)
{
    if (const int error = links == Links::Follow ? platform::FollowLinks(target_) : 0; error != 0)
        Fail("Cannot create file %1: %2", targetPath, error);
    // A name of our own in the same folder: rename() is atomic only within one file system.
    std::string pattern = FolderOf(target_) + "/." + FileNameOf(target_) + ".XXXXXX";
    pattern += tempEnding;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemps(name.data(), static_cast<int>(tempEnding.size()));
    if (fd_ < 0) Fail("Cannot create file %1: %2", target_, errno);
    tempPath_ = name.data();

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st {};
    mode_t permissions;
    if (::stat(target_.c_str(), &st) == 0) {
        permissions = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        permissions = 0666 & ~mask;
    }
    ::fchmod(fd_, permissions);

    buffer_.reserve(kBufferSize);
    if (mode == Mode::Append) {
        const int in = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            const int error = errno;
            Discard();
            Fail("Cannot open file %1: %2", target_, error);
        }
        char block[kBufferSize];
        for (;;) {
            const ssize_t n = ::read(in, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || (n > 0 && !WriteAll(fd_, block, static_cast<std::size_t>(n)))) {
                const int error = errno;
                ::close(in);
                Discard();
                Fail("Cannot write file %1: %2", target_, error);
            }
            if (n == 0) break;
            position_ += static_cast<std::uint64_t>(n);
        }
        ::close(in);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!committed_) Discard();
}

void AtomicFileWriter::Discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

void AtomicFileWriter::FlushBuffer()
{
    if (buffer_.empty()) return;
    if (fd_ < 0 || !WriteAll(fd_, buffer_.data(), buffer_.size()))
        Fail("Cannot write file %1: %2", target_, fd_ < 0 ? EBADF : errno);
    buffer_.clear();
}

void AtomicFileWriter::Write(std::string_view bytes)
{
    position_ += bytes.size();
    if (buffer_.size() + bytes.size() > kBufferSize) FlushBuffer();
    if (bytes.size() >= kBufferSize) {
        if (fd_ < 0 || !WriteAll(fd_, bytes.data(), bytes.size()))
            Fail("Cannot write file %1: %2", target_, fd_ < 0 ? EBADF : errno);
        return;
    }
    buffer_.append(bytes);
}

void AtomicFileWriter::WriteAt(std::uint64_t offset, std::string_view bytes)
{
    FlushBuffer();  // the bytes before may be the ones overwritten
    if (fd_ < 0) Fail("Cannot write file %1: %2", target_, EBADF);
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("Cannot write file %1: %2", target_, n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
}

void AtomicFileWriter::WriteLine(std::string_view text)
{
    if (text.find_first_of("\r\n") == std::string_view::npos)
        Write(text);
    else
        Write(core::OneLineText(text));
    Write("\r\n");
}

void AtomicFileWriter::Prepare()
{
    if (prepared_) return;
    FlushBuffer();
    if (sync_ && ::fsync(fd_) != 0) Fail("Cannot write file %1: %2", target_, errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) Fail("Cannot write file %1: %2", target_, errno);
    prepared_ = true;
}

void AtomicFileWriter::WriteInPlace()
{
    std::string text, old;
    const int in = ::open(tempPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) Fail("Cannot read file %1: %2", tempPath_, errno);
    const bool read = ReadWhole(in, text);
    const int readError = errno;
    ::close(in);
    if (!read) Fail("Cannot read file %1: %2", tempPath_, readError);
    const int out = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
    if (out < 0) Fail("Cannot replace file %1: %2", target_, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{out};
    if (!ReadWhole(out, old)) Fail("Cannot read file %1: %2", target_, errno);
    // The room for the new text is taken before its first byte overwrites the old one, so
    // that a full disk or a quota fails while the file is still as it was.
    if (text.size() > old.size()) {
        const int error = ::posix_fallocate(out, 0, static_cast<off_t>(text.size()));
        if (error != 0) {
            (void)!::ftruncate(out, static_cast<off_t>(old.size()));  // the room taken before it failed
            Fail("Cannot write file %1: %2", target_, error);
        }
    }
    std::size_t written = 0;
    if (PutWhole(out, text, written) && ::ftruncate(out, static_cast<off_t>(text.size())) == 0 &&
        (!sync_ || ::fsync(out) == 0))
        return;
    // A failure after the first byte: the old text goes back where the new one reached (all
    // of it once the file was cut to the new length), and the old length whatever that gives.
    const int error = errno;
    const std::string_view overwritten =
        written == text.size() ? std::string_view(old) : std::string_view(old).substr(0, written);
    std::size_t putBack = 0;
    bool restored = PutWhole(out, overwritten, putBack);
    restored = ::ftruncate(out, static_cast<off_t>(old.size())) == 0 && restored;
    restored = restored && (!sync_ || ::fsync(out) == 0);
    if (restored) Fail("Cannot write file %1: %2", target_, error);
    // Neither text is whole in the file (a copy-on-write disk needs room to put the old one
    // back too): the new one stays in the temporary file, and the message says where.
    const std::string kept = tempPath_;
    tempPath_.clear();
    throw FileDamagedError(
        core::ResourceString("Cannot write file %1: %2",
                             {platform::PathInMessage(target_), platform::SystemReason(error)}) +
        "\r\n" +
        core::ResourceString("The file may be damaged. Its whole new text is in %1",
                             {platform::PathInMessage(kept)}));
}

void AtomicFileWriter::Commit()
{
    if (committed_) return;
    Prepare();
    // A file with several names (hard links) stays one file under all of them: a rename would
    // give this name a new file and leave the other names with the old bytes. It is written
    // in place from the prepared temporary file, which a failure leaves for Discard (or keeps,
    // when the file is left damaged).
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
        WriteInPlace();
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        committed_ = true;
        if (removeStale_) RemoveStaleTemporariesOf(FolderOf(target_), FileNameOf(target_), tempEnding_);
        return;
    }
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) Fail("Cannot replace file %1: %2", target_, errno);
    tempPath_.clear();
    committed_ = true;
    if (removeStale_) RemoveStaleTemporariesOf(FolderOf(target_), FileNameOf(target_), tempEnding_);
    // Make the rename itself durable; a failure is reported, as the save may not survive a crash.
    if (sync_ && syncFolder_) SyncFolderOf(target_);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFileWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
}

void CopyFileAtomically(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) Fail("Cannot open file %1: %2", from, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{in};
    AtomicFileWriter writer(to);
    std::vector<char> block(kBufferSize);
    for (;;) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Cannot read file %1: %2", from, errno);
        if (n == 0) break;
        writer.Write({block.data(), static_cast<std::size_t>(n)});
    }
    writer.Commit();
}

}  // namespace data
