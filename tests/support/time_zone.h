// Sets the process's time zone (TZ) for a scope and restores the previous one: the
// system clock's local time and UTC offset follow it at once.
#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testsupport {

class ZoneGuard {
public:
    // A POSIX zone string: "EST5" is five hours west of Greenwich, "EET-2" two hours east.
    explicit ZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::optional<std::string> saved_;
};

// Minutes, UTC minus local time, of the process's zone now, from the C library alone.
inline int UtcMinusLocalMinutesNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(-local.tm_gmtoff / 60);
}

// UTC now as days since 30 Dec 1899, from the C++ library's clock alone.
inline double UtcDaysNow()
{
    using namespace std::chrono;
    return duration<double, days::period>(system_clock::now() - sys_days(year(1899) / December / 30)).count();
}

}  // namespace testsupport
