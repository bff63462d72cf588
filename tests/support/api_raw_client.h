// A client of the program interface written from the frame layout alone (three
// little-endian uint32 kind, code, length, then the payload) on a plain Unix socket, so
// that it reads only when the test asks and never through the program's own codec. The
// program runs in the same thread: pump turns its event loop while the client waits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ApiRawClient {
public:
    struct Frame {
        std::uint32_t kind = 0, code = 0;
        std::string payload;
        std::int32_t Result() const;  // the int32 of a result frame
    };

    ApiRawClient(const std::string& path, std::function<void()> pump);
    ~ApiRawClient();
    ApiRawClient(const ApiRawClient&) = delete;
    ApiRawClient& operator=(const ApiRawClient&) = delete;

    bool Connected() const { return fd_ >= 0; }
    void SendRaw(const std::string& bytes);
    void Send(std::uint32_t kind, std::uint32_t code, const std::string& payload);
    // The frames that arrive until count are in or timeoutMs passed or the program closed;
    // the program's event loop is turned at least once (so 0 asks what it sends right now).
    std::vector<Frame> Receive(std::size_t count, int timeoutMs = 5000);
    // True once the program has closed the connection (within timeoutMs, 0: after one turn
    // of its event loop).
    bool WaitClosed(int timeoutMs = 5000);
    // Sends a command (a frame of kind 1) and gives the payloads of the replies (kind 3) of
    // its code that come before its result (kind 2); a test failure when no result comes.
    std::vector<std::string> CommandReplies(std::uint32_t code, const std::string& text);
    // Turns the program's event loop for a while without reading.
    void Pump(int milliseconds);
    void Close();

    static std::string Header(std::uint32_t kind, std::uint32_t code, std::uint32_t length);

private:
    bool ReadSome(int waitMs);  // all the socket holds; false at end of stream
    int fd_ = -1;
    bool eof_ = false;
    std::string buffer_;
    std::function<void()> pump_;
};

}  // namespace testsupport
