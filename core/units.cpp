// The shared unit, time and interval conversions, month names, the line through two points
// and the text scrambler.
#include "core/units.h"

#include <array>
#include <cmath>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "platform/clock.h"

namespace core {
namespace {

struct UnitFactor {
    const char* name;
    // Length of one such unit in metres: multiply to get metres, divide to leave them.
    double metres;
};
constexpr UnitFactor kUnits[] = {{"Meters", 1},    {"Kilometers", 1000}, {"Miles", 1609.344},
                                 {"Feet", 0.3048}, {"Yards", 0.9144},    {"Nautical Miles", 1852}};

// The result points into the constant table, so it stays valid and is not to be freed. Null means
// an unknown unit, which the callers answer by passing their input through.
const UnitFactor* FindUnit(const std::string& unit)
{
    // A whole name before a cut one: a language's whole name may begin another's.
    for (const auto& u : kUnits)
        if (IsKeyword(unit, u.name)) return &u;
    for (const auto& u : kUnits)
        if (IsUnit(unit, u.name)) return &u;
    return nullptr;
}

// The number before the keyword in the upper-cased text; false when the keyword is absent.
bool NumberBefore(const std::string& upper, const std::string& keyword, double& number)
{
    const auto pos = upper.find(keyword);
    if (keyword.empty() || pos == std::string::npos) return false;
    number = TextToFloat(upper.substr(0, pos));
    return true;
}

// Scales an interval by the zoom and returns the first of entries 1 to 18 that reaches it; entry 0
// is not looked at. At zoom 200 a value of 10 becomes 5, and the first entry of at least 5 is
// taken. When none is large enough the unscaled value comes back.
double AdjustToZoom(double value, bool adjust, const std::array<double, 19>& table)
{
    // Zero has to leave here, or an interval that could not be read would be raised to a table
    // entry.
    if (value == 0 || TheMapSession().ZoomPercent == 100 || !adjust) return value;
    const double v = value * 100 / TheMapSession().ZoomPercent;
    for (int i = 1; i <= 18; ++i)
        if (table[i] >= v) return table[i];
    return value;
}

// An item of the interval lists is read as its keyword with the fixed words, whatever the
// language calls the unit alone; a typed text with the language's words.
double ParseDegrees(const std::string& text, bool adjust, const std::string& none)
{
    const std::string keyword = GridIntervalItemKeyword(text);
    const auto word = [&keyword](const std::string& english) {
        return UpperCaseText(keyword.empty() ? ResourceString(english) : english);
    };
    const std::string upper = UpperCaseText(keyword.empty() ? text : keyword);
    if (upper == word(none)) return 0.0;
    double value = 0, n;
    // The three tests run in turn and a later match replaces an earlier one; nothing is added up.
    // "30 Min" gives 30 / 60 = 0.5 degrees.
    if (NumberBefore(upper, word("Deg"), n)) value = n;
    if (NumberBefore(upper, word("Min"), n)) value = n / 60;
    if (NumberBefore(upper, word("Sec"), n)) value = n / 3600;
    return AdjustToZoom(value, adjust, GridIntervalDegrees);
}

double ParseMetres(const std::string& text, bool adjust, const std::string& none, const std::array<double, 19>& table)
{
    const std::string keyword = GridIntervalItemKeyword(text);
    const std::string upper = UpperCaseText(keyword.empty() ? text : keyword);
    if (upper == UpperCaseText(keyword.empty() ? ResourceString(none) : none)) return 0.0;
    double value = 0, n;
    // "KM" contains "M", so "5 KM" matches here too. The next test must follow this one to replace
    // the result with 5 * 1000 = 5000.
    if (NumberBefore(upper, "M", n)) value = n;
    if (NumberBefore(upper, "KM", n)) value = n * 1000;
    return AdjustToZoom(value, adjust, table);
}

}  // namespace

bool IsUnit(const std::string& text, const char* name) { return IsKeptKeyword(text, name); }

double UnitToMeters(const std::string& unit, double value)
{
    const UnitFactor* u = FindUnit(unit);
    return u ? value * u->metres : value;
}

std::string DistanceUnitKeyword(const std::string& unit)
{
    const UnitFactor* u = FindUnit(unit);
    return u ? u->name : unit;
}

double MetersToUnit(const std::string& unit, double meters)
{
    const UnitFactor* u = FindUnit(unit);
    // Inverse of UnitToMeters over the same table. Multiplying by the reciprocal may differ from a
    // plain division in the last digits.
    return u ? meters * (1 / u->metres) : meters;
}

double KphToSpeedUnit(const std::string& speedUnit, double kph)
{
    // 100 km/h gives about 62.14 for "MPH" and 54.00 for "Knots"; any other unit text leaves the
    // value in km/h.
    if (core::IsUnit(speedUnit, "MPH")) return kph * 0.6213711922;
    if (core::IsUnit(speedUnit, "Knots")) return kph * 0.5399568035;
    return kph;
}

bool TrueBearings() { return TheSettings().BearingUnit.empty() || IsUnit(TheSettings().BearingUnit, "True"); }

// TimeZoneOffset counts minutes, 1440 to the day, and is positive where local time is behind UTC:
// with 300, local noon (.5) becomes .7083, which is 17:00 UTC. UtcToLocalTime must keep the
// opposite sign.
double LocalTimeToUtc(double localTime) { return localTime + TheProgramFiles().TimeZoneOffset / 1440.0; }

double UtcToLocalTime(double utc) { return utc - TheProgramFiles().TimeZoneOffset / 1440.0; }

double LocalTimeNow() { return UtcToLocalTime(platform::GetClock().UtcNow()); }

double ParseLatLonGridInterval(const std::string& text, bool adjust) { return ParseDegrees(text, adjust, "No Grid"); }
double ParseLatLonLabelInterval(const std::string& text, bool adjust)
{
    return ParseDegrees(text, adjust, "No Labels");
}
double ParseGridInterval(const std::string& text, bool adjust)
{
    return ParseMetres(text, adjust, "No Grid", MetricGridLineIntervals);
}
double ParseGridLabelInterval(const std::string& text, bool adjust)
{
    return ParseMetres(text, adjust, "No Labels", MetricGridLabelIntervals);
}

int MonthNumber(const std::string& month)
{
    static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int i = 0; i < 12; ++i)
        if (month == kMonths[i]) return i + 1;
    return 1;
}

void LineThroughPoints(double& slope, double& intercept, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double s = (y2 - y1) / dx;
    // The division above may already have produced an infinity or NaN, which is harmless until
    // tested here. Points so close in x that the slope or intercept overflows are treated as
    // vertical too. For (1, 3) and (3, 7) the slope is 2 and the intercept 1.
    if (dx == 0 || !std::isfinite(s) || !std::isfinite(y1 - s * x1)) {
        slope = 777777.0;
        intercept = 0;
        return;
    }
    slope = s;
    intercept = y1 - s * x1;
}

int TruncToInt(double value)
{
    // The three tests must precede the cast, since converting NaN or an out-of-range double to int
    // is undefined behaviour.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int literal.
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

// nearbyint follows the current rounding mode, by default to even: 2.5 gives 2 and 3.5 gives 4.
// NaN and huge values pass through it to the limits in TruncToInt.
int RoundHalfEven(double value) { return TruncToInt(std::nearbyint(value)); }

}  // namespace core
