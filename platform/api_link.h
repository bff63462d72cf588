// The program interface's link to client programs, shared by the program and trovim-ipc:
// the frames both ends exchange over the local socket, and where that socket lives.
//
// A frame is a header of three little-endian uint32 (kind, code, payload length) and the
// payload bytes (Windows-1252 text; the program sends no terminating zero, and drops the
// one a client counts, ApiClipboardText, and from a command also a final line end,
// ApiPayloadText). Client to program: 1 command (code in the low 16 bits), 4 posted registered message (code = signed wParam, no
// payload), 5 set the clipboard, 6 read it. Program to client: 2 a command's result
// (int32 payload, kApiResult...), 3 a reply or notification.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum ApiFrameKind : std::uint32_t {
    kApiCommand = 1,
    kApiResult = 2,
    kApiReply = 3,
    kApiPosted = 4,
    kApiSetClipboard = 5,
    kApiReadClipboard = 6,
};

inline constexpr std::size_t kApiHeaderBytes = 12;
// A longer payload is refused: the connection that sends it is closed.
inline constexpr std::uint32_t kMaxApiPayloadBytes = 64 * 1024;
// A command's result: the program was starting and ran nothing; it ran the command; it ran it,
// but the work failed, and the program showed why (a client reading only "not 0" takes it as
// run, as it did before results told the two apart).
enum ApiResult : std::int32_t { kApiResultStarting = 0, kApiResultDone = 1, kApiResultFailed = 2 };
// The command that only makes its sender the client.
inline constexpr int kApiRegisterCode = 10001;
// The socket's name, after the registered window message of the interface.
inline constexpr const char* kApiSocketName = "Trovimapper";

struct ApiFrame {
    std::uint32_t kind = 0;
    std::uint32_t code = 0;
    std::string payload;
};

void AppendApiFrame(std::string& out, std::uint32_t kind, std::uint32_t code, std::string_view payload);
// The int32 payload of a result frame, and its value (-1 when the payload is not 4 bytes).
std::string ApiResultPayload(std::int32_t value);
std::int32_t ApiResultValue(const std::string& payload);
// A clipboard frame's text: the payload without the one zero byte that ends it, the
// terminator a C client counts. Every other byte is the client's text, its final line end
// too (a plot trail's last line is read only when a line end closes it).
std::string ApiClipboardText(const std::string& payload);
// A command frame's text: the payload without the one zero byte that ends it, the
// terminator a C client counts (one zero byte alone is the empty text), and then without
// the one line end (CR LF, LF or CR) that ends it, which a client that sends lines puts
// after its last field. The system's file functions read a name up to its zero, so the
// client meant the text before it; a zero anywhere else stays, and a field that names a file
// refuses it. A line break anywhere else stays too: inside a path it is part of the name.
// trovim-ipc reads a text it is given with this same rule.
std::string ApiPayloadText(const std::string& payload);

// Cuts a byte stream into frames. A header with an unknown kind or a length above the
// limit makes the stream bad for good (the connection is to be closed); it is judged as
// soon as the header is in, so a huge length is never waited for.
class ApiFrameReader {
public:
    enum class Status { NeedMore, Frame, Bad };
    void Add(const char* data, std::size_t size);
    Status Next(ApiFrame& frame);
    // Bytes of a frame begun but not finished.
    bool HasPartialFrame() const { return buffer_.size() > start_; }
    // The bytes held for frames not yet taken.
    std::size_t BufferedBytes() const { return buffer_.size() - start_; }

private:
    std::string buffer_;
    std::size_t start_ = 0;
    bool bad_ = false;
};

// "$XDG_RUNTIME_DIR/Trovimapper", else "<temp folder>/trovim-<uid>/Trovimapper".
std::string DefaultApiSocketPath();
// The socket's folder must be a real folder of the user that no one else may enter; a
// missing one is made with mode 0700. False with the reason otherwise.
bool PrepareApiSocketFolder(const std::string& socketPath, std::string& error);

}  // namespace platform
