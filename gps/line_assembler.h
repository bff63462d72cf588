// Received-line assembly: turns the byte stream of a receiver into whole lines, either
// NMEA sentences ending at line feed or Garmin frames ending at an undoubled DLE ETX
// (with DLE doubling undone). Overlong lines are dropped and assembly resynchronises.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace gps {

enum class LineFraming { Nmea, Garmin };

// Longest NMEA line kept (bytes, line end included) and longest Garmin frame (bytes
// after undoubling, everything since the previous frame included).
inline constexpr std::size_t kMaxNmeaLineBytes = 1024;
inline constexpr std::size_t kMaxGarminFrameBytes = 2 * 255 + 6;

class LineAssembler {
public:
    using LineHandler = std::function<void(std::string line)>;

    // Forgets the partial line (the open of the port does this); the previous-byte state
    // goes back to 0 as at the start of a receive thread.
    void Reset();
    // Passes one byte through the assembly rule; a completed line goes to onLine.
    void AddByte(unsigned char b, LineFraming framing, const LineHandler& onLine);
    void AddBytes(const unsigned char* data, std::size_t count, LineFraming framing,
                  const LineHandler& onLine);
    const std::string& PartialLine() const { return buffer_; }

private:
    std::string buffer_;
    unsigned char previous_ = 0;
    bool discarding_ = false;  // an overlong line is being skipped up to its end
};

}  // namespace gps
