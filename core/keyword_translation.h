// Hemisphere letters and lat/lon grid interval names: shown in the language in force but
// stored in map data files as fixed English keywords, so a file written under one
// language reads right under another. Unknown texts come back unchanged.
#pragma once

#include <string>

namespace core {

std::string TranslateNSToCanonical(const std::string& text);
std::string TranslateEWToCanonical(const std::string& text);
std::string TranslateNSToLocal(const std::string& text);
std::string TranslateEWToLocal(const std::string& text);
std::string TranslateGridIntervalToCanonical(const std::string& text);
std::string TranslateGridIntervalToLocal(const std::string& text);

}  // namespace core
