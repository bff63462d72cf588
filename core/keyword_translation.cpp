// Translation between the language's texts and the fixed keywords of the map data file.
#include "core/keyword_translation.h"

#include "core/globals.h"
#include "core/string_helpers.h"

#include <algorithm>
#include <initializer_list>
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

// Where a hemisphere text was kept: a box holds the language's letter, a file or a setting
// the fixed one.
enum class KeptIn { Box, File };

// The first character of the language's text for a fixed hemisphere letter.
std::string FirstLetter(const std::string& keyword) { return TrimBlanks(ResourceString(keyword)).substr(0, 1); }

// The fixed letter of the other hemisphere on the keyword's axis, or null for no fixed letter.
const char* OtherHemisphere(const std::string& keyword)
{
    if (keyword == "N") return "S";
    if (keyword == "S") return "N";
    if (keyword == "E") return "W";
    if (keyword == "W") return "E";
    return nullptr;
}

// The fixed letter of the keywords that a hemisphere text stands for, or empty. The form the
// text was kept in is tried first: a language may give a fixed letter to another hemisphere
// (North written "S"), and only where the text comes from tells which is meant. The
// language's form is its whole text or the letter its boxes show.
std::string ReadHemisphere(const std::string& text, std::initializer_list<const char*> keywords, KeptIn keptIn)
{
    const std::string upper = UpperCaseText(TrimBlanks(text));
    if (upper.empty()) return {};
    const auto language = [&upper](const char* keyword) {
        const std::string shown = UpperCaseText(TrimBlanks(ResourceString(keyword)));
        return upper == shown || upper == UpperCaseText(HemisphereLetter(keyword));
    };
    for (const bool languageForm : {keptIn == KeptIn::Box, keptIn != KeptIn::Box})
        for (const char* keyword : keywords)
            if (languageForm ? language(keyword) : upper == keyword) return keyword;
    return {};
}

// The keyword a text was read as, or the text unchanged when it names none.
std::string KeywordOrText(const std::string& keyword, const std::string& text)
{
    return keyword.empty() ? text : keyword;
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

std::string TranslateNSToCanonical(const std::string& text) { return KeywordOrText(NSKeyword(text), text); }
std::string TranslateEWToCanonical(const std::string& text) { return KeywordOrText(EWKeyword(text), text); }
std::string TranslateNSToLocal(const std::string& text)
{
    const std::string keyword = StoredNSKeyword(text);
    return keyword.empty() ? text : HemisphereLetter(keyword);
}
std::string TranslateEWToLocal(const std::string& text)
{
    const std::string keyword = StoredEWKeyword(text);
    return keyword.empty() ? text : HemisphereLetter(keyword);
}

std::string HemisphereLetter(const std::string& keyword)
{
    // A language that begins both hemispheres of an axis with one letter ("pln."/"pld.")
    // would show one letter for both: its boxes show the fixed letters of that axis.
    const std::string letter = FirstLetter(keyword);
    const char* other = OtherHemisphere(keyword);
    if (other && UpperCaseText(letter) == UpperCaseText(FirstLetter(other))) return keyword;
    return letter;
}
std::string NSKeyword(const std::string& text) { return ReadHemisphere(text, {"N", "S"}, KeptIn::Box); }
std::string EWKeyword(const std::string& text) { return ReadHemisphere(text, {"E", "W"}, KeptIn::Box); }
std::string HemisphereKeyword(Axis axis, const std::string& text)
{
    return axis == Axis::Latitude ? NSKeyword(text) : EWKeyword(text);
}
std::string StoredNSKeyword(const std::string& text) { return ReadHemisphere(text, {"N", "S"}, KeptIn::File); }
std::string StoredEWKeyword(const std::string& text) { return ReadHemisphere(text, {"E", "W"}, KeptIn::File); }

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
