// Line and field views with number reading on a fast path and the shared readers behind it.
#include "data/comma_fields.h"

#include "core/string_helpers.h"
#include "data/data_file_fields.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace data {

namespace {

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

}  // namespace

bool LineCursor::Next(std::string_view& line)
{
    if (rest_.empty()) {
        line = {};
        return false;
    }
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

FileLineReader::FileLineReader(const std::string& path) : fd_(OpenRegularFile(path))
{
    if (fd_ < 0) return;
    // Room for the whole file up to 1 MiB: a small file is not paid for as a large one
    // (the buffer comes zeroed), and a file that grows while it is read still is read
    // whole, the buffer growing for a longer line.
    constexpr std::size_t Smallest = 4096, Largest = std::size_t(1) << 20;
    struct stat st {};
    const std::size_t size = ::fstat(fd_, &st) == 0 && st.st_size >= 0 ? std::size_t(st.st_size) + 1 : Largest;
    buffer_.resize(std::clamp(size, Smallest, Largest));
}

FileLineReader::~FileLineReader()
{
    if (fd_ >= 0) ::close(fd_);
}

bool FileLineReader::Fill()
{
    if (atEnd_ || failed_ || fd_ < 0) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        else atEnd_ = true;
        return false;
    }
}

bool FileLineReader::Next(std::string_view& line)
{
    std::size_t searched = begin_;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const void* lf = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
        if (lf) {
            const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
            line = std::string_view(start, length);
            begin_ += length + 1;
            break;
        }
        searched = end_ - begin_;  // after Fill the unread bytes start at 0
        if (!Fill()) {
            if (failed_ || begin_ == end_) {
                line = {};
                return false;
            }
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);  // the last line has no LF
            begin_ = end_;
            break;
        }
    }
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

void CommaFields::Split(std::string_view line)
{
    count = 0;
    if (line.empty()) return;
    while (count < MaxFields) {
        const std::size_t comma = line.find(',');
        field[count++] = line.substr(0, comma);
        if (comma == std::string_view::npos) return;
        line.remove_prefix(comma + 1);
    }
}

double CommaFields::Float(int n, double def) const
{
    const std::string_view raw = Raw(n);
    if (raw.empty()) return def;
    // Fast path: a plain decimal number between blanks.
    std::string_view s = TrimBlanks(raw);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    if (!s.empty() && IsNumberStart(s.front())) {
        double value = 0.0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // "-inf" and "-nan" parse here but are no numbers to the shared reader.
        if (ec == std::errc{} && end == s.data() + s.size() && std::isfinite(value)) return value;
    }
    return core::GetCommaFloat(std::string(raw), 1, def);
}

float CommaFields::Single(int n, float def) const { return SingleOrDefault(Float(n, def), def); }

float SingleOrDefault(double value, float def)
{
    constexpr double Largest = std::numeric_limits<float>::max();
    return value >= -Largest && value <= Largest ? static_cast<float>(value) : def;
}

int CommaFields::Int(int n, int def) const
{
    const std::string_view raw = Raw(n);
    if (raw.empty()) return def;
    std::string_view s = TrimBlanks(raw);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    if (!s.empty() && ((s.front() >= '0' && s.front() <= '9') || s.front() == '-')) {
        int value = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec == std::errc{} && end == s.data() + s.size()) return value;
    }
    return core::GetCommaInt(std::string(raw), 1, def);
}

std::string CommaFields::Text(int n, const std::string& def) const
{
    const std::string_view raw = Raw(n);
    return raw.empty() ? def : std::string(TrimBlanks(raw));
}

}  // namespace data
