// The system clock's time-zone offset (UTC minus local time, in minutes, as the Windows
// bias) and its local and UTC date-times, under fixed zones without daylight time.
#include "platform/clock.h"

#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

using testsupport::ZoneGuard;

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
    ZoneGuard zone("EST5");
    EXPECT_NEAR(platform::SystemClock().UtcNow(), testsupport::UtcDaysNow(), 2.0 / 86400.0);
}
