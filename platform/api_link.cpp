// Frames of the program interface and the place of its socket.
#include "platform/api_link.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The shifts put the lowest byte first whatever the byte order of the machine: 0x01020304 is
// appended as 04 03 02 01.
void AppendUint32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t ReadUint32(const char* p)
{
    std::uint32_t v = 0;
    // Without the unsigned cast a byte of 0x80 or more could be widened as a negative number and
    // set the bits above it. The bytes 2C 01 00 00 give 0x12C, that is 300.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// A range test is enough while the kinds are numbered without gaps; a kind added past the last one
// is refused until the upper bound follows.
bool KnownKind(std::uint32_t kind) { return kind >= kApiCommand && kind <= kApiReadClipboard; }

}  // namespace

void AppendApiFrame(std::string& out, std::uint32_t kind, std::uint32_t code, std::string_view payload)
{
    out.reserve(out.size() + kApiHeaderBytes + payload.size());
    AppendUint32(out, kind);
    AppendUint32(out, code);
    // The caller keeps the payload within kMaxApiPayloadBytes: the reader at the other end turns
    // bad on a longer one.
    AppendUint32(out, static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
}

std::string ApiResultPayload(std::int32_t value)
{
    std::string out;
    AppendUint32(out, static_cast<std::uint32_t>(value));
    return out;
}

std::int32_t ApiResultValue(const std::string& payload)
{
    return payload.size() == 4 ? static_cast<std::int32_t>(ReadUint32(payload.data())) : -1;
}

std::string ApiClipboardText(const std::string& payload)
{
    return payload.ends_with('\0') ? payload.substr(0, payload.size() - 1) : payload;
}

std::string ApiPayloadText(const std::string& payload)
{
    std::string_view text = payload;
    // The zero goes first, since it stands after the line end: "a\r\n" with a zero becomes "a".
    // Only one line end is cut, so "a\n\n" keeps its first.
    if (text.ends_with('\0')) text.remove_suffix(1);
    if (text.ends_with("\r\n"))
        text.remove_suffix(2);
    else if (text.ends_with('\n') || text.ends_with('\r'))
        text.remove_suffix(1);
    return std::string(text);
}

void ApiFrameReader::Add(const char* data, std::size_t size)
{
    if (bad_ || size == 0) return;
    // Consumed bytes are dropped once they outweigh what is left.
    if (start_ > 0 && start_ >= buffer_.size() - start_) {
        // At most as many bytes are moved down as are dropped, so a long run of small frames does
        // not copy the rest again and again.
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(data, size);
}

ApiFrameReader::Status ApiFrameReader::Next(ApiFrame& frame)
{
    if (bad_) return Status::Bad;
    const std::size_t available = buffer_.size() - start_;
    if (available < kApiHeaderBytes) return Status::NeedMore;
    // This points into buffer_, so the header and payload must be copied out before the buffer is
    // cleared below.
    const char* header = buffer_.data() + start_;
    const std::uint32_t kind = ReadUint32(header), length = ReadUint32(header + 8);
    if (!KnownKind(kind) || length > kMaxApiPayloadBytes) {
        bad_ = true;
        buffer_.clear();
        start_ = 0;
        return Status::Bad;
    }
    // Neither start_ nor frame has been touched, so the next call reads the same header again once
    // Add has brought more.
    if (available < kApiHeaderBytes + length) return Status::NeedMore;
    frame.kind = kind;
    frame.code = ReadUint32(header + 4);
    frame.payload.assign(header + kApiHeaderBytes, length);
    start_ += kApiHeaderBytes + length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return Status::Frame;
}

std::string DefaultApiSocketPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/" + kApiSocketName;
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty()) temp = "/tmp";
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    return temp + "/trovim-" + std::to_string(getuid()) + "/" + kApiSocketName;
}

bool PrepareApiSocketFolder(const std::string& socketPath, std::string& error)
{
    const std::string folder = std::filesystem::path(socketPath).parent_path().string();
    if (folder.empty()) {
        error = "no folder in the socket path " + socketPath;
        return false;
    }
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the S_ISDIR
    // test below even when it leads to a good folder.
    if (lstat(folder.c_str(), &st) != 0) {
        // mkdir makes the last folder only, so its parent must exist. The second lstat fills st,
        // which the test below needs for a new folder too.
        if (errno != ENOENT || mkdir(folder.c_str(), 0700) != 0 || lstat(folder.c_str(), &st) != 0) {
            error = "cannot make the folder " + folder + ": " + std::strerror(errno);
            return false;
        }
    }
    // 077 covers all rights of group and others: mode 0750 leaves 050 and is refused, 0700 leaves
    // 0.
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
        error = "the folder " + folder + " is not a private folder of this user";
        return false;
    }
    return true;
}

}  // namespace platform
