// Hemisphere letters and grid interval names: shown in the language in force but stored in
// map data files as fixed English keywords, so a file written under one language reads right
// under another. Unknown texts come back unchanged. And the one test of a stored or shown
// text against a keyword, whichever form it was kept in.
#pragma once

#include <array>
#include <string>

namespace core {

// Whether a text (a setting, a box's choice, a file's field) stands for the fixed keyword:
// the keyword itself (kept by a run in English) or the language's text for it. Exact, case
// included.
bool IsKeyword(const std::string& text, const char* keyword);
// The same for a text a setting keeps cut to its length (8, 10, 12, 15, 20 or 30
// characters): the language's text cut to the text's length counts too.
bool IsKeptKeyword(const std::string& text, const char* keyword);
// Whether the text is the whole one cut to one of those lengths.
bool IsCutForm(const std::string& text, const std::string& whole);

// A hemisphere text between a box and a map data file: the box's text (the language's
// letter or whole text, or a fixed letter) to the fixed letter, read as NSKeyword reads it;
// the file's text (the fixed letter, or the language's from a file written before the file
// held fixed letters) to the letter a box shows, read as StoredNSKeyword reads it.
std::string TranslateNSToCanonical(const std::string& text);
std::string TranslateEWToCanonical(const std::string& text);
std::string TranslateNSToLocal(const std::string& text);
std::string TranslateEWToLocal(const std::string& text);

// The letter a box or a text shows for a fixed hemisphere letter ("N", "S", "E" or "W"): the
// first character of the language's text, or the fixed letter where the language's texts for
// both hemispheres of the axis begin with one letter (compared without case).
std::string HemisphereLetter(const std::string& keyword);
// The fixed letter ("N" or "S"; "E" or "W") that a box's hemisphere text stands for, written
// as the language writes it (the letter HemisphereLetter gives or the whole text) or as the
// fixed letter, without case and blanks around it; empty for any other text. Where a
// language gives a fixed letter to the other hemisphere, the language's reading wins: boxes
// hold the language's letters.
std::string NSKeyword(const std::string& text);
std::string EWKeyword(const std::string& text);
// The same for a text from a file or a setting, which hold the fixed letters: the fixed
// reading wins there.
std::string StoredNSKeyword(const std::string& text);
std::string StoredEWKeyword(const std::string& text);
// A box's text read by the axis it holds: NSKeyword for a latitude, EWKeyword for a
// longitude. Never against the other axis's letters: a language may write a hemisphere of
// one axis with the letter of a hemisphere of the other (East "D" beside South "D").
enum class Axis { Latitude, Longitude };
std::string HemisphereKeyword(Axis axis, const std::string& text);

// The interval names of both grid lists ("No Grid", "10 Min", "500 Km"); the language's
// text is also known cut to a setting's length.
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
