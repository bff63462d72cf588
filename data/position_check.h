// Positions read from other programs' files: a latitude beyond 90 degrees, a longitude
// beyond 180 or a value that is no number is no place on earth. The reader skips such a
// line, counts it, and names the count in its one message at the end of the read.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace data {

bool PositionOnEarth(double lat, double lon);

// Lines of a read whose position is no place on earth.
struct OffEarthLines {
    int count = 0;
    // True when the position is on earth; otherwise the line is counted.
    bool Accept(double lat, double lon);
};

inline constexpr std::string_view OffEarthReason = "with a position beyond 90 degrees latitude or 180 longitude";

// The one end message of a read that skipped lines: "N lines were skipped in PATH: a
// REASON, b REASON" naming the reasons with a count; nothing when none was skipped.
void ReportSkippedLines(const std::string& path, std::initializer_list<std::pair<int, std::string_view>> reasons);

}  // namespace data
