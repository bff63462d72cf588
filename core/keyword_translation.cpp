// Translation between the language's texts and the fixed keywords of the map data file.
#include "core/keyword_translation.h"

#include "core/globals.h"
#include "core/string_helpers.h"

#include <algorithm>
#include <iterator>

namespace core {

namespace {

// In the order the comparisons run: with two keywords of the same text, the later wins.
// The metric grid's names follow the degree names: the other grid's intervals are stored
// in the map file beside the lat/lon grid's.
constexpr const char* kIntervalKeywords[] = {
    "No Grid", "No Labels", "1 Sec",  "2 Sec",  "5 Sec",  "10 Sec", "15 Sec", "30 Sec", "1 Min",  "2 Min",
    "5 Min",   "10 Min",    "15 Min", "30 Min", "1 Deg",  "2 Deg",  "5 Deg",  "10 Deg", "20 Deg", "30 Deg",
    "1 m",     "2 m",       "5 m",    "10 m",   "20 m",   "50 m",   "100 m",  "200 m",  "500 m",  "1 Km",
    "2 Km",    "5 Km",      "10 Km",  "20 Km",  "50 Km",  "100 Km", "200 Km", "500 Km"};

// The lengths the settings keep of a text (String[n] of the settings).
constexpr std::size_t kKeptLengths[] = {8, 10, 12, 15, 20, 30};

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

// "N" or "S" ("E" or "W") for a text in either form, or empty.
std::string HemisphereKeyword(const std::string& text, const char* first, const char* second)
{
    const std::string upper = UpperCaseText(TrimBlanks(text));
    if (upper.empty()) return {};
    const auto language = [&upper](const char* keyword) {
        const std::string shown = UpperCaseText(TrimBlanks(ResourceString(keyword)));
        return !shown.empty() && (upper == shown || upper == shown.substr(0, 1));
    };
    for (const char* keyword : {first, second})
        if (language(keyword)) return keyword;
    for (const char* keyword : {first, second})
        if (upper == keyword) return keyword;
    return {};
}

}  // namespace

bool IsCutForm(const std::string& text, const std::string& whole)
{
    if (text.size() >= whole.size() || whole.compare(0, text.size(), text) != 0) return false;
    return std::find(std::begin(kKeptLengths), std::end(kKeptLengths), text.size()) != std::end(kKeptLengths);
}

bool IsKeyword(const std::string& text, const char* keyword) { return text == keyword || text == ResourceString(keyword); }

bool IsKeptKeyword(const std::string& text, const char* keyword)
{
    if (text == keyword) return true;
    const std::string shown = ResourceString(keyword);
    return text == shown || IsCutForm(text, shown);
}

const std::array<const char*, 18> DegreeGridIntervals = {"30 Deg", "20 Deg", "10 Deg", "5 Deg",  "2 Deg",  "1 Deg",
                                                         "30 Min", "15 Min", "10 Min", "5 Min",  "2 Min",  "1 Min",
                                                         "30 Sec", "15 Sec", "10 Sec", "5 Sec",  "2 Sec",  "1 Sec"};
const std::array<const char*, 18> MetricGridIntervalTexts = {"500 Km", "200 Km", "100 Km", "50 Km", "20 Km", "10 Km",
                                                             "5 Km",   "2 Km",   "1 Km",   "500 m", "200 m", "100 m",
                                                             "50 m",   "20 m",   "10 m",   "5 m",   "2 m",   "1 m"};

std::string GridIntervalItemKeyword(const std::string& text)
{
    const std::string upper = UpperCaseText(TrimBlanks(text));
    if (upper.empty()) return {};
    // A text cut short may end in a blank of the whole one.
    const std::string cut = UpperCaseText(text);
    const auto itemOf = [&upper, &cut](bool cutShort) -> const char* {
        const auto is = [&](const char* keyword) {
            const std::string shown = UpperCaseText(ResourceString(keyword));
            return cutShort ? IsCutForm(cut, shown) : upper == UpperCaseText(keyword) || upper == shown;
        };
        for (const char* keyword : {"No Grid", "No Labels"})
            if (is(keyword)) return keyword;
        for (const auto* list : {&DegreeGridIntervals, &MetricGridIntervalTexts})
            for (const char* keyword : *list)
                if (is(keyword)) return keyword;
        return nullptr;
    };
    // A whole text before a cut one: a language's whole name may begin another's.
    if (const char* keyword = itemOf(false)) return keyword;
    if (const char* keyword = itemOf(true)) return keyword;
    return {};
}

std::string TranslateNSToCanonical(const std::string& text) { return ToCanonical(text, "N", "S"); }
std::string TranslateEWToCanonical(const std::string& text) { return ToCanonical(text, "E", "W"); }
std::string TranslateNSToLocal(const std::string& text) { return ToLocal(text, "N", "S"); }
std::string TranslateEWToLocal(const std::string& text) { return ToLocal(text, "E", "W"); }

std::string HemisphereLetter(const std::string& keyword) { return ResourceString(keyword).substr(0, 1); }
std::string NSKeyword(const std::string& text) { return HemisphereKeyword(text, "N", "S"); }
std::string EWKeyword(const std::string& text) { return HemisphereKeyword(text, "E", "W"); }

std::string TranslateGridIntervalToCanonical(const std::string& text)
{
    // A whole text before a cut one: a language's whole name may begin another's.
    const char *whole = nullptr, *cut = nullptr;
    for (const char* keyword : kIntervalKeywords) {
        const std::string shown = ResourceString(keyword);
        if (text == shown) whole = keyword;
        else if (IsCutForm(text, shown)) cut = keyword;
    }
    return whole ? whole : cut ? cut : text;
}

std::string TranslateGridIntervalToLocal(const std::string& text)
{
    std::string result = text;
    for (const char* keyword : kIntervalKeywords)
        if (text == keyword) result = ResourceString(keyword);
    return result;
}

}  // namespace core
