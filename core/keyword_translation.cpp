// Translation between the language's texts and the fixed keywords of the map data file.
#include "core/keyword_translation.h"

#include "core/globals.h"

namespace core {

namespace {

// In the order the comparisons run: with two keywords of the same text, the later wins.
constexpr const char* kIntervalKeywords[] = {
    "No Grid", "No Labels", "1 Sec", "2 Sec", "5 Sec",  "10 Sec", "15 Sec", "30 Sec", "1 Min",  "2 Min", "5 Min",
    "10 Min",  "15 Min",    "30 Min", "1 Deg", "2 Deg", "5 Deg",  "10 Deg", "20 Deg", "30 Deg"};

std::string ToCanonical(const std::string& text, const char* first, const char* second)
{
    if (text == first || text == second) return text;
    std::string result = text;
    if (text == ResourceString(first)) result = first;
    if (text == ResourceString(second)) result = second;
    return result;
}

std::string ToLocal(const std::string& text, const char* first, const char* second)
{
    if (text == first) return ResourceString(first);
    if (text == second) return ResourceString(second);
    return text;
}

}  // namespace

std::string TranslateNSToCanonical(const std::string& text) { return ToCanonical(text, "N", "S"); }
std::string TranslateEWToCanonical(const std::string& text) { return ToCanonical(text, "E", "W"); }
std::string TranslateNSToLocal(const std::string& text) { return ToLocal(text, "N", "S"); }
std::string TranslateEWToLocal(const std::string& text) { return ToLocal(text, "E", "W"); }

std::string TranslateGridIntervalToCanonical(const std::string& text)
{
    std::string result = text;
    for (const char* keyword : kIntervalKeywords)
        if (text == ResourceString(keyword)) result = keyword;
    return result;
}

std::string TranslateGridIntervalToLocal(const std::string& text)
{
    std::string result = text;
    for (const char* keyword : kIntervalKeywords)
        if (text == keyword) result = ResourceString(keyword);
    return result;
}

}  // namespace core
