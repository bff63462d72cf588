// The assembly rule shared by the receive thread of driver 1 and the data-available
// handler of driver 2.
#include "gps/line_assembler.h"

#include "gps/garmin_link.h"

#include <algorithm>
#include <cstring>

namespace gps {

namespace {
constexpr unsigned char kLf = 10;
}

void LineAssembler::Reset()
{
    buffer_.clear();
    previous_ = 0;
    discarding_ = false;
}

void LineAssembler::AddByte(unsigned char b, LineFraming framing, const LineHandler& onLine)
{
    if (framing == LineFraming::Nmea) {
        if (discarding_) {
            if (b == kLf) discarding_ = false;
            return;
        }
        buffer_.push_back(static_cast<char>(b));
        if (b == kLf) {
            std::string line;
            line.swap(buffer_);
            onLine(std::move(line));
        } else if (buffer_.size() >= kMaxNmeaLineBytes) {
            // No room left for the line feed: the line is too long; skip to its end.
            buffer_.clear();
            discarding_ = true;
        }
        return;
    }

    const bool end = b == kEtx && previous_ == kDle;
    if (b == kDle && previous_ == kDle) {
        previous_ = 0;  // second DLE of a doubled pair; a following ETX is data
    } else {
        previous_ = b;
        if (!discarding_) buffer_.push_back(static_cast<char>(b));
    }
    if (discarding_) {
        if (end) discarding_ = false;
        return;
    }
    const std::size_t n = buffer_.size();
    if (end && n >= 3 && static_cast<unsigned char>(buffer_[n - 1]) == kEtx &&
        static_cast<unsigned char>(buffer_[n - 2]) == kDle) {
        std::string frame;
        frame.swap(buffer_);
        onLine(std::move(frame));
    } else if (n > kMaxGarminFrameBytes) {
        buffer_.clear();
        discarding_ = true;
    }
}

void LineAssembler::AddBytes(const unsigned char* data, std::size_t count, LineFraming framing,
                             const LineHandler& onLine)
{
    if (framing == LineFraming::Garmin) {
        for (std::size_t i = 0; i < count; ++i) AddByte(data[i], framing, onLine);
        return;
    }
    // NMEA: the same rule as AddByte, taken a run of bytes up to the next line feed at a time.
    const unsigned char* at = data;
    const unsigned char* const end = data + count;
    while (at < end) {
        if (discarding_) {
            const auto* lf = static_cast<const unsigned char*>(std::memchr(at, kLf, static_cast<std::size_t>(end - at)));
            if (!lf) return;
            discarding_ = false;
            at = lf + 1;
            continue;
        }
        const std::size_t room = kMaxNmeaLineBytes - buffer_.size();
        const std::size_t span = std::min(static_cast<std::size_t>(end - at), room);
        const auto* lf = static_cast<const unsigned char*>(std::memchr(at, kLf, span));
        if (lf) {
            buffer_.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(lf + 1 - at));
            at = lf + 1;
            std::string line;
            line.swap(buffer_);
            onLine(std::move(line));
        } else {
            buffer_.append(reinterpret_cast<const char*>(at), span);
            at += span;
            if (buffer_.size() >= kMaxNmeaLineBytes) {
                // No room left for the line feed: the line is too long; skip to its end.
                buffer_.clear();
                discarding_ = true;
            }
        }
    }
}

}  // namespace gps
