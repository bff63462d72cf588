// Day numbers (days since 30 December 1899, the fraction the time of day) to and from
// calendar dates, and the fixed English date and time texts of the track files and of
// track names ("10-Jul-99", "12:31:00"), independent of the user's locale.
#pragma once

#include <string>

namespace data {

struct CalendarTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// The calendar time of a day number, to the nearest second.
CalendarTime DecodeDayNumber(double dayNumber);
// False when the calendar rejects the date or time (month 13, 31 June, hour 24 ...).
bool EncodeDayNumber(int year, int month, int day, int hour, int minute, int second, double& dayNumber);

// "Jan" .. "Dec" for months 1..12.
const char* MonthAbbreviation(int month);

// "dd-MMM-yy" or "dd-MMM-yyyy" (years below 50 in this century, 50-99 in the last) and
// "hh:mm:ss". A date the calendar rejects gives today's; a piece that is no number or a
// time that is none gives `now`.
double ParseDateWithMonthName(const std::string& date, const std::string& time, double now);

std::string FormatTrackDate(double dayNumber);  // "dd-Mmm-yy"
std::string FormatTrackTime(double dayNumber);  // "hh:nn:ss"

}  // namespace data
