// The system clock on std::chrono and the C library's local time.
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

namespace {

class RealClock final : public Clock {
public:
    std::int64_t TickCount() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    double Now() override { return UtcNow() - UtcOffsetMinutes() / 1440.0; }
    double UtcNow() override
    {
        using namespace std::chrono;
        const double unixSeconds =
            duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
        // 25569 days separate 30 Dec 1899 from 1 Jan 1970.
        return 25569.0 + unixSeconds / 86400.0;
    }
    int UtcOffsetMinutes() override
    {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return static_cast<int>(-local.tm_gmtoff / 60);
    }
    void Sleep(int milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

RealClock realClock;  // No reset: the system's clock, which keeps no values
// No reset: a test installs its fake clock before it runs the resets (its fixture's
// members are made first) and removes it after; a reset would take it from under the test.
Clock* installed = nullptr;

}  // namespace

Clock& SystemClock() { return realClock; }
Clock& GetClock() { return installed ? *installed : realClock; }
void InstallClock(Clock* clock) { installed = clock; }

}  // namespace platform
