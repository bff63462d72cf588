// Hemisphere letters and lat/lon grid interval names: shown in the language in force but
// stored in map data files as fixed English keywords, so a file written under one
// language reads right under another. Unknown texts come back unchanged.
#pragma once

#include <array>
#include <string>

namespace core {

std::string TranslateNSToCanonical(const std::string& text);
std::string TranslateEWToCanonical(const std::string& text);
std::string TranslateNSToLocal(const std::string& text);
std::string TranslateEWToLocal(const std::string& text);
std::string TranslateGridIntervalToCanonical(const std::string& text);
std::string TranslateGridIntervalToLocal(const std::string& text);

// The items of the grid interval lists after their first ("No Grid" or "No Labels"), as
// fixed keywords: degrees ("30 Deg" .. "1 Sec") and metres ("500 Km" .. "1 m").
extern const std::array<const char*, 18> DegreeGridIntervals;
extern const std::array<const char*, 18> MetricGridIntervalTexts;
// The keyword of a grid interval list item from its text in the language (also cut to the
// 10 characters a setting keeps) or the keyword itself, compared without case; empty for a
// text that is no item.
std::string GridIntervalItemKeyword(const std::string& text);

}  // namespace core
