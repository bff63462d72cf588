// The clock interface: milliseconds since start, the current local date-time and the
// UTC offset at the moment of the call. Tests install a fake clock so that time-outs
// and replays run without waiting.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, monotonic (the tick count).
    virtual std::int64_t TickCount() = 0;
    // Local date-time as days since 30 Dec 1899 (the system's date-time value).
    virtual double Now() = 0;
    // Minutes, UTC minus local time, at the moment of the call.
    virtual int UtcOffsetMinutes() = 0;
    // UTC date-time as days since 30 Dec 1899.
    virtual double UtcNow() = 0;
    // Pauses the calling thread (only worker threads and fake clocks use it).
    virtual void Sleep(int milliseconds) = 0;
};

Clock& SystemClock();
// The installed clock (the system clock unless a test installed another).
Clock& GetClock();
void InstallClock(Clock* clock);  // not owned; nullptr restores the system clock

// A clock that only moves when told to.
class FakeClock final : public Clock {
public:
    std::int64_t ticks = 0;
    double now = 45000.0;  // 15 Mar 2023
    int utcOffset = 0;
    std::int64_t TickCount() override { return ticks; }
    double Now() override { return now; }
    int UtcOffsetMinutes() override { return utcOffset; }
    double UtcNow() override { return now + utcOffset / 1440.0; }
    void Sleep(int milliseconds) override { ticks += milliseconds; now += milliseconds / 86400000.0; }
};

}  // namespace platform
