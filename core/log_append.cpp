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

// What of the log stays, and the line end that a whole last line left unended lacks.
struct KeptPart {
    off_t bytes = 0;  // -1: the log cannot be read
    std::string_view lineEnd;
};

// A whole line of a log is far shorter: a longer last line without a line end is no line
// the log's writer wrote.
constexpr std::size_t kLongestLastLine = 64 * 1024;

// The last line of the log, from lineStart to its end (size), has no line feed: it stays, to
// be ended, when a lone CR ended it (a writer that ends lines so, or a crash between CR and
// LF: its text is all there) or when it reads whole.
KeptPart KeepLastLine(off_t lineStart, off_t size, std::string_view line, WholeLineCheck isWholeLine)
{
    if (line.ends_with('\r')) return {size, "\n"};
    if (!isWholeLine(line)) return {lineStart, {}};
    return {size, "\r\n"};
}

// The bytes of the log that stay: none when it holds fewer than headLines whole lines,
// else up to its last line end, or to its end when the line after that reads whole.
KeptPart KeptBytes(int fd, off_t size, int headLines, WholeLineCheck isWholeLine)
{
    if (size == 0) return {};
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
            if (from >= headRoom) return {};
            piece.assign(std::size_t(std::min(kPiece, headRoom - from)), '\0');
            if (!ReadAt(fd, from, piece)) return {-1, {}};
            lines += std::count(piece.begin(), piece.end(), '\n');
        }
    }
    std::string lastLine;  // after the last line end, while it is short enough to be whole
    for (off_t end = size; end > 0;) {
        const off_t from = std::max<off_t>(0, end - kPiece);
        piece.assign(std::size_t(end - from), '\0');
        if (!ReadAt(fd, from, piece)) return {-1, {}};
        const std::size_t lf = piece.rfind('\n');
        const std::size_t lineStart = lf == std::string::npos ? 0 : lf + 1;
        if (std::size_t(size - from) - lineStart <= kLongestLastLine) lastLine.insert(0, piece, lineStart);
        if (lf != std::string::npos) {
            const off_t lineEnd = from + off_t(lf) + 1;
            if (lineEnd == size || std::size_t(size - lineEnd) > kLongestLastLine) return {lineEnd, {}};
            return KeepLastLine(lineEnd, size, lastLine, isWholeLine);
        }
        end = from;
    }
    return size > off_t(kLongestLastLine) ? KeptPart{} : KeepLastLine(0, size, lastLine, isWholeLine);
}

}  // namespace

bool AppendToLog(const std::string& path, const std::string& text, WholeLineCheck isWholeLine,
                 const std::string& head, int headLines)
{
    bool created = false;
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0) return false;
    struct stat info {};
    KeptPart keep{-1, {}};
    if (::fstat(fd, &info) == 0) keep = KeptBytes(fd, info.st_size, headLines, isWholeLine);
    const off_t kept = keep.bytes;
    bool written = kept >= 0 && (kept == info.st_size || ::ftruncate(fd, kept) == 0);
    if (written) written = WriteAll(fd, kept == 0 ? head + text : std::string(keep.lineEnd) + text);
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
