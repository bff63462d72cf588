// Calendar arithmetic of day numbers (proleptic Gregorian calendar).
#include "data/track_dates.h"
#include "core/units.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace data {

namespace {

// Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Counting years from March puts the leap day last, so January and February belong to the year
    // before: 15 January 2000 is handled as month 11 of 1999.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // The day within that March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5
    // = 306. The -3 wraps in unsigned arithmetic, yet the sum still comes out as m - 3.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. Without the last term, day 146096 of an era
    // would give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

constexpr long long DayNumberEpoch = -25569;  // 30 Dec 1899 in days from 1970-01-01

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

CalendarTime DecodeDayNumber(double dayNumber)
{
    CalendarTime t;
    // Beyond this range, or for NaN and infinity, the result stays at the default 30 December
    // 1899, midnight; the bound also keeps llround from overflowing.
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3.0e6) return t;
    // Whole seconds first so that 23:59:59.7 rolls into the next day.
    const long long totalSeconds = std::llround(dayNumber * 86400.0);
    long long days = totalSeconds / 86400;
    long long secs = totalSeconds % 86400;
    // Division truncates toward zero, so times before the epoch need a borrowed day: -0.25 becomes
    // day -1 at 18:00, matching EncodeDayNumber, which always adds a positive time.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    CivilFromDays(days + DayNumberEpoch, t.year, t.month, t.day);
    t.hour = int(secs / 3600);
    t.minute = int(secs / 60 % 60);
    t.second = int(secs % 60);
    return t;
}

bool EncodeDayNumber(int year, int month, int day, int hour, int minute, int second, double& dayNumber)
{
    // The month test must precede DaysInMonth, which indexes its table unchecked. On failure
    // dayNumber is left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return false;
    const long long days = DaysFromCivil(year, unsigned(month), unsigned(day)) - DayNumberEpoch;
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    dayNumber = double(days) + time;
    return true;
}

namespace {

// The whole text as an integer; false when it is empty or holds anything else.
bool WholeInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Blanks or a plus sign in front, trailing characters and overflow all fail here.
    return !text.empty() && ec == std::errc{} && ptr == end;
}

std::string Piece(const std::string& text, std::size_t at, std::size_t n)
{
    // substr throws when the start lies past the end; an empty piece instead makes WholeInt fail.
    return at < text.size() ? text.substr(at, n) : std::string();
}

}  // namespace

double ParseDateWithMonthName(const std::string& date, const std::string& time, double now)
{
    int day, year, hour, minute, second;
    // Pieces sit at fixed columns and separators go unchecked, so a one-digit day as in "1-Jul-99"
    // yields "1-" and the result is now.
    if (!WholeInt(Piece(date, 0, 2), day) || !WholeInt(Piece(date, 7, 4), year) || !WholeInt(Piece(time, 0, 2), hour) ||
        !WholeInt(Piece(time, 3, 2), minute) || !WholeInt(Piece(time, 6, 2), second))
        return now;
    if (year >= 0 && year < 50) year += 2000;
    else if (year >= 50 && year < 100) year += 1900;
    double day0 = 0.0, timeOfDay = 0.0;
    if (!EncodeDayNumber(year, core::MonthNumber(Piece(date, 3, 3)), day, 0, 0, 0, day0)) day0 = std::floor(now);
    // 30 December 1899 is day 0, so this gives the bare fraction: 12:00:00 becomes 0.5.
    if (!EncodeDayNumber(1899, 12, 30, hour, minute, second, timeOfDay)) return now;
    return day0 + timeOfDay;
}

const char* MonthAbbreviation(int month)
{
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? months[month - 1] : "";
}

std::string FormatTrackDate(double dayNumber)
{
    const CalendarTime t = DecodeDayNumber(dayNumber);
    char text[16];
    // The century is lost: ParseDateWithMonthName restores only years 1950 to 2049.
    std::snprintf(text, sizeof text, "%02d-%s-%02d", t.day, MonthAbbreviation(t.month), t.year % 100);
    return text;
}

std::string FormatTrackTime(double dayNumber)
{
    const CalendarTime t = DecodeDayNumber(dayNumber);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

}  // namespace data
