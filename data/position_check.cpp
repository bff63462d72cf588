/*
 * Checks positions against the range of the globe, tallies the rejected ones and turns such
 * tallies into one message. Accept raises its count on each rejection, and that count can then be
 * passed with a reason to ReportSkippedLines.
 */
#include "data/position_check.h"

#include <cmath>

#include "core/globals.h"
#include "data/data_file_fields.h"

namespace data {

bool PositionOnEarth(double lat, double lon)
{
    return std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0;  // false for NaN too
}

bool OffEarthLines::Accept(double lat, double lon)
{
    if (PositionOnEarth(lat, lon)) return true;
    ++count;
    return false;
}

namespace {

std::string SkippedLinesText(const std::string& path, std::initializer_list<std::pair<int, std::string_view>> reasons)
{
    int total = 0;
    std::string parts;
    for (const auto& [count, reason] : reasons) {
        if (count <= 0) continue;
        total += count;
        // Counts 2, 0 and 1 for reasons A, B and C give "2 A, 1 C" with a total of 3; B is left
        // out.
        parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + core::ResourceString(std::string(reason));
    }
    if (total == 0) return {};
    return core::ResourceString(total == 1 ? "%1 line was skipped in %2: %3" : "%1 lines were skipped in %2: %3",
                                {std::to_string(total), path, parts});
}

}  // namespace

void ReportSkippedLines(const std::string& path, std::initializer_list<std::pair<int, std::string_view>> reasons)
{
    const std::string text = SkippedLinesText(path, reasons);
    if (!text.empty()) ShowFileError(text);
}

}  // namespace data
