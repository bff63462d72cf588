// Fuzz target: program interface frames cut from a byte stream delivered in bursts of
// varying size; each frame must be within bounds and re-encode to the bytes it came from, and
// its text is the payload less the terminator a client counts (and for a command, less the
// line end that ends it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/api_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    platform::ApiFrameReader reader;
    std::string consumed;
    std::size_t at = 0;
    const std::size_t burst = 1 + data[0] % 97;
    for (bool bad = false; at < stream.size() && !bad;) {
        const std::size_t n = std::min(burst, stream.size() - at);
        reader.Add(stream.data() + at, n);
        at += n;
        platform::ApiFrame frame;
        for (;;) {
            const auto status = reader.Next(frame);
            if (status == platform::ApiFrameReader::Status::Bad) {
                bad = true;
                break;
            }
            if (status == platform::ApiFrameReader::Status::NeedMore) break;
            if (frame.kind < 1 || frame.kind > 6 || frame.payload.size() > platform::kMaxApiPayloadBytes) std::abort();
            platform::AppendApiFrame(consumed, frame.kind, frame.code, frame.payload);
            // A clipboard's text loses the terminator a client counts, and nothing else; a
            // command's also the one line end (CR LF, LF or CR) that ends it, and nothing else.
            const std::string clipboard = platform::ApiClipboardText(frame.payload);
            if (clipboard + (frame.payload.ends_with('\0') ? std::string(1, '\0') : std::string()) != frame.payload)
                std::abort();
            const std::string lineEnd = clipboard.ends_with("\r\n") ? "\r\n"
                                        : clipboard.ends_with('\n') || clipboard.ends_with('\r')
                                            ? clipboard.substr(clipboard.size() - 1)
                                            : "";
            if (platform::ApiPayloadText(frame.payload) + lineEnd != clipboard) std::abort();
        }
    }
    if (stream.compare(0, consumed.size(), consumed) != 0) std::abort();
    return 0;
}
