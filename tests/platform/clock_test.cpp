// The system clock's time-zone offset (UTC minus local time, in minutes, as the Windows
// bias) and its local and UTC date-times, under fixed zones without daylight time.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets TZ for the test's lifetime and restores the previous zone afterwards.
struct ZoneGuard {
    std::optional<std::string> saved;
    explicit ZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) saved = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (saved) setenv("TZ", saved->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
};

}  // namespace

TEST(SystemClock, OffsetIsUtcMinusLocalTime)
{
    // POSIX zone strings count hours west of Greenwich: "EST5" is five hours behind UTC.
    const struct {
        const char* zone;
        int minutes;
    } cases[] = {{"UTC0", 0}, {"EST5", 300}, {"CET-1", -60}, {"IST-5:30", -330}};
    for (const auto& c : cases) {
        ZoneGuard zone(c.zone);
        platform::Clock& clock = platform::SystemClock();
        EXPECT_EQ(clock.UtcOffsetMinutes(), c.minutes) << c.zone;
        // Local and UTC date-times (days) differ by exactly that offset.
        EXPECT_NEAR((clock.UtcNow() - clock.Now()) * 1440.0, c.minutes, 0.01) << c.zone;
    }
}

TEST(SystemClock, UtcDateTimeCountsDaysFrom30December1899)
{
    using namespace std::chrono;
    ZoneGuard zone("EST5");
    const double expected =
        duration<double, days::period>(system_clock::now() - sys_days(year(1899) / December / 30)).count();
    EXPECT_NEAR(platform::SystemClock().UtcNow(), expected, 2.0 / 86400.0);
}
