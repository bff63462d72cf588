// Line and field views with number reading on a fast path and the shared readers behind it.
#include "data/comma_fields.h"

#include "core/string_helpers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace data {

namespace {

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

}  // namespace

bool LineCursor::Next(std::string_view& line)
{
    if (rest_.empty()) {
        line = {};
        return false;
    }
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

void CommaFields::Split(std::string_view line)
{
    count = 0;
    if (line.empty()) return;
    while (count < MaxFields) {
        const std::size_t comma = line.find(',');
        field[count++] = line.substr(0, comma);
        if (comma == std::string_view::npos) return;
        line.remove_prefix(comma + 1);
    }
}

double CommaFields::Float(int n, double def) const
{
    const std::string_view raw = Raw(n);
    if (raw.empty()) return def;
    // Fast path: a plain decimal number between blanks.
    std::string_view s = TrimBlanks(raw);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    if (!s.empty() && IsNumberStart(s.front())) {
        double value = 0.0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // "-inf" and "-nan" parse here but are no numbers to the shared reader.
        if (ec == std::errc{} && end == s.data() + s.size() && std::isfinite(value)) return value;
    }
    return app::GetCommaFloat(std::string(raw), 1, def);
}

float CommaFields::Single(int n, float def) const { return SingleOrDefault(Float(n, def), def); }

float SingleOrDefault(double value, float def)
{
    constexpr double Largest = std::numeric_limits<float>::max();
    return value >= -Largest && value <= Largest ? static_cast<float>(value) : def;
}

int CommaFields::Int(int n, int def) const
{
    const std::string_view raw = Raw(n);
    if (raw.empty()) return def;
    std::string_view s = TrimBlanks(raw);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    if (!s.empty() && ((s.front() >= '0' && s.front() <= '9') || s.front() == '-')) {
        int value = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec == std::errc{} && end == s.data() + s.size()) return value;
    }
    return app::GetCommaInt(std::string(raw), 1, def);
}

std::string CommaFields::Text(int n, const std::string& def) const
{
    const std::string_view raw = Raw(n);
    return raw.empty() ? def : std::string(TrimBlanks(raw));
}

}  // namespace data
