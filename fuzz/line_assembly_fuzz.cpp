// Fuzz target: the received-line assembly in both framings, checking the line bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gps/line_assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const auto framing = data[0] & 1 ? gps::LineFraming::Garmin : gps::LineFraming::Nmea;
    const std::size_t limit = framing == gps::LineFraming::Garmin ? gps::kMaxGarminFrameBytes + 1 : gps::kMaxNmeaLineBytes;
    gps::LineAssembler assembler;
    // Split the input into deliveries of varying size, as a port delivers bursts.
    std::size_t at = 1;
    while (at < size) {
        const std::size_t n = std::min<std::size_t>(1 + data[at] % 64, size - at);
        assembler.AddBytes(data + at, n, framing, [&](std::string line) {
            if (line.empty() || line.size() > limit) std::abort();
        });
        at += n;
    }
    return 0;
}
