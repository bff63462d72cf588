// Safe saving through a temporary file in the target's folder and a rename.
#include "data/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace data {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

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

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error)
{
    throw FileWriteError(what + " " + path + ": " + std::strerror(error));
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

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath, Mode mode)
    : target_(std::move(targetPath))
{
    // A name of our own in the same folder: rename() is atomic only within one file system.
    std::string pattern = FolderOf(target_) + "/." + FileNameOf(target_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) Fail("Cannot create file", target_, errno);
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
            Fail("Cannot open file", target_, error);
        }
        char block[kBufferSize];
        for (;;) {
            const ssize_t n = ::read(in, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || (n > 0 && !WriteAll(fd_, block, static_cast<std::size_t>(n)))) {
                const int error = errno;
                ::close(in);
                Discard();
                Fail("Cannot write file", target_, error);
            }
            if (n == 0) break;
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
    if (fd_ < 0 || !WriteAll(fd_, buffer_.data(), buffer_.size())) Fail("Cannot write file", target_, fd_ < 0 ? EBADF : errno);
    buffer_.clear();
}

void AtomicFileWriter::Write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > kBufferSize) FlushBuffer();
    if (bytes.size() >= kBufferSize) {
        if (fd_ < 0 || !WriteAll(fd_, bytes.data(), bytes.size())) Fail("Cannot write file", target_, fd_ < 0 ? EBADF : errno);
        return;
    }
    buffer_.append(bytes);
}

void AtomicFileWriter::WriteLine(std::string_view text)
{
    Write(text);
    Write("\r\n");
}

void AtomicFileWriter::Commit()
{
    if (committed_) return;
    FlushBuffer();
    if (sync_ && ::fsync(fd_) != 0) Fail("Cannot write file", target_, errno);
    if (::close(fd_) != 0) {
        fd_ = -1;
        Fail("Cannot write file", target_, errno);
    }
    fd_ = -1;
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) Fail("Cannot replace file", target_, errno);
    tempPath_.clear();
    committed_ = true;
    if (!sync_) return;
    // Make the rename itself durable.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFileWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
}

}  // namespace data
