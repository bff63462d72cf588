// The raw program interface client of the tests.
#include "tests/support/api_raw_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Going through unsigned char keeps bytes above 0x7F from being sign-extended, which would set the
// higher bits of the result.
std::uint32_t Le32(const char* p)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24;
}

using Clock = std::chrono::steady_clock;

int Elapsed(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// How long the socket is watched before the program's event loop is turned again: the
// program runs in this thread, so the wait is short, and never past the deadline.
int Slice(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Past the deadline the difference is negative, which poll would take as an endless wait; the
    // clamp makes it 0.
    return static_cast<int>(std::clamp<long long>(left, 0, 2));
}

}  // namespace

std::int32_t ApiRawClient::Frame::Result() const
{
    // A payload of another size also gives -1, so -1 alone does not prove that the program sent
    // that value.
    return payload.size() == 4 ? static_cast<std::int32_t>(Le32(payload.data())) : -1;
}

ApiRawClient::ApiRawClient(const std::string& path, std::function<void()> pump) : pump_(std::move(pump))
{
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed and the last byte is left alone, so the path stays terminated even
    // when it is cut to fit.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) Close();
    // The connection waits in the program's listening queue: one turn of its event loop
    // accepts it.
    if (fd_ >= 0) pump_();
}

ApiRawClient::~ApiRawClient() { Close(); }

void ApiRawClient::Close()
{
    if (fd_ >= 0) close(fd_);
    // Marks the client as disconnected and lets the destructor call Close again without closing a
    // descriptor twice.
    fd_ = -1;
}

std::string ApiRawClient::Header(std::uint32_t kind, std::uint32_t code, std::uint32_t length)
{
    std::string s;
    for (std::uint32_t v : {kind, code, length})
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

void ApiRawClient::SendRaw(const std::string& bytes)
{
    std::size_t at = 0;
    while (fd_ >= 0 && at < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return instead of a SIGPIPE that would end the test
        // process.
        const ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

void ApiRawClient::Send(std::uint32_t kind, std::uint32_t code, const std::string& payload)
{
    SendRaw(Header(kind, code, static_cast<std::uint32_t>(payload.size())) + payload);
}

void ApiRawClient::Pump(int milliseconds)
{
    const auto start = Clock::now();
    // The body runs before the time is checked, so 0 milliseconds still gives the event loop one
    // turn.
    do {
        pump_();
        usleep(1000);
    } while (Elapsed(start) < milliseconds);
}

bool ApiRawClient::ReadSome(int waitMs)
{
    if (fd_ < 0 || eof_) return false;
    pollfd p{fd_, POLLIN, 0};
    // Nothing arriving in time is not the end of the stream: the connection counts as open and the
    // caller decides whether to go on.
    if (poll(&p, 1, waitMs) <= 0) return true;
    char chunk[65536];
    for (;;) {
        // The socket itself is blocking. Without MSG_DONTWAIT the read after the last waiting byte
        // would stall this thread, and with it the program that should send more.
        const ssize_t n = recv(fd_, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        // End of stream or a hard error. Bytes read earlier in this call stay in buffer_, so
        // Receive can still take the last frames from them.
        eof_ = true;
        return false;
    }
}

std::vector<ApiRawClient::Frame> ApiRawClient::Receive(std::size_t count, int timeoutMs)
{
    std::vector<Frame> frames;
    const auto take = [&] {
        while (frames.size() < count && buffer_.size() >= 12) {
            const std::uint32_t length = Le32(buffer_.data() + 8);
            // An incomplete frame stays in buffer_ until more arrives: with a length of 5, nothing
            // is taken before 17 bytes are in.
            if (buffer_.size() < 12 + length) break;
            frames.push_back({Le32(buffer_.data()), Le32(buffer_.data() + 4), buffer_.substr(12, length)});
            buffer_.erase(0, 12 + length);
        }
    };
    // An earlier read may have brought more frames than were asked for; these are served first,
    // without touching the socket.
    take();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool open = true;
    while (frames.size() < count && open) {
        pump_();
        open = ReadSome(Slice(deadline));
        take();
        // Checked after the read, so a time-out of 0 still gets one turn of the event loop and one
        // look at the socket.
        if (Clock::now() >= deadline) break;
    }
    return frames;
}

bool ApiRawClient::WaitClosed(int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        pump_();
        if (!ReadSome(Slice(deadline))) return true;
        // Frames that arrive during the wait are thrown away; a later Receive will not see them.
        buffer_.clear();
    } while (Clock::now() < deadline);
    return false;
}

std::vector<std::string> ApiRawClient::CommandReplies(std::uint32_t code, const std::string& text)
{
    constexpr std::uint32_t command = 1, result = 2, reply = 3;
    Send(command, code, text);
    std::vector<std::string> replies;
    for (int frames = 0; frames < 8; ++frames) {
        // Taken one at a time so that frames following the result stay buffered for the next
        // Receive. Frames of other kinds or codes are skipped, but they count towards the limit of
        // eight.
        const auto got = Receive(1);
        if (got.empty()) {
            ADD_FAILURE() << "no result of command " << code;
            break;
        }
        if (got[0].kind == result) break;
        if (got[0].kind == reply && got[0].code == code) replies.push_back(got[0].payload);
    }
    return replies;
}

}  // namespace testsupport
