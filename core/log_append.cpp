// Whole-or-nothing appends: the log's size is noted before the write and the file is cut
// back to it when the write does not get through.
#include "core/log_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace core {

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

bool ReadAt(int fd, off_t offset, std::string& bytes)
{
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, offset + off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return true;
}

// The bytes of the log that stay: none when it holds fewer than headLines whole lines,
// else up to its last line end. -1 when it cannot be read.
off_t KeptBytes(int fd, off_t size, int headLines)
{
    if (size == 0) return 0;
    // Read a piece at a time: a log is appended to at every point, and its header and its
    // last line end are mostly in the first and the last few bytes.
    constexpr off_t kPiece = 512;
    std::string piece;
    if (headLines > 0) {
        // A header fits in its first few kilobytes; a log whose first part holds fewer
        // lines than its header is a header cut short.
        const off_t headRoom = std::min<off_t>(size, 64 * 1024);
        long lines = 0;
        for (off_t from = 0; lines < headLines; from += kPiece) {
            if (from >= headRoom) return 0;
            piece.assign(std::size_t(std::min(kPiece, headRoom - from)), '\0');
            if (!ReadAt(fd, from, piece)) return -1;
            lines += std::count(piece.begin(), piece.end(), '\n');
        }
    }
    for (off_t end = size; end > 0;) {
        const off_t from = std::max<off_t>(0, end - kPiece);
        piece.assign(std::size_t(end - from), '\0');
        if (!ReadAt(fd, from, piece)) return -1;
        const std::size_t lf = piece.rfind('\n');
        if (lf != std::string::npos) return from + off_t(lf) + 1;
        end = from;
    }
    return 0;
}

}  // namespace

bool AppendToLog(const std::string& path, const std::string& text, const std::string& head, int headLines)
{
    bool created = false;
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0) return false;
    struct stat info {};
    off_t kept = -1;
    if (::fstat(fd, &info) == 0) kept = KeptBytes(fd, info.st_size, headLines);
    bool written = kept >= 0 && (kept == info.st_size || ::ftruncate(fd, kept) == 0);
    if (written) written = WriteAll(fd, kept == 0 ? head + text : text);
    if (!written && kept >= 0) {
        const int ignored = ::ftruncate(fd, kept);
        (void)ignored;  // cutting back needs no room; nothing more can be done if it fails
    }
    if (::close(fd) != 0 && written) {
        written = false;
        const int ignored = ::truncate(path.c_str(), kept);
        (void)ignored;
    }
    if (!written && created) ::unlink(path.c_str());
    return written;
}

}  // namespace core
