// File names for the tests of paths carried in a file's text: letters the code page holds
// (upper-case accented ones and ß among them), Cyrillic, CJK, the punctuation the code page
// holds above 0x7F, commas and Ñ, and names whose code-page bytes also parse as UTF-8
// ("CAFÉ–1" is C9 96 there, U+0256). A fixed list first, then names drawn from the same
// pieces with a fixed seed, so that a failure comes back on the next run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

// Names without an extension, in UTF-8; none begins or ends with a blank or holds '/'.
inline std::vector<std::string> NamesBeyondAscii(std::size_t drawn = 60)
{
    std::vector<std::string> names = {
        "CAFÉ–1", "JOSÉ’S", "Fluß–Karte", "Zone Ö–1", "Â©map", "CAFÉ\u00A0BAR", "Ü°Ä·É™", "маршрут",
        "ESPAÑA", "Ñandú",  "a,b",        "a,€",      "x,р",   "地図 – Karte",  "plain",
    };
    static const char* const pieces[] = {"a", "Z", "7", " ", "-", ",", "é", "É",      "Ö",  "ß",  "ñ",
                                         "Ñ", "ø", "À", "р", "я", "ё", "м", "Ж",      "地", "図", "–",
                                         "—", "°", "©", "®", "™", "·", "’", "\u00A0", "Â",  "€"};
    std::mt19937 random(20240917u);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), length(1, 7);
    while (names.size() < drawn + 15) {
        std::string name;
        for (std::size_t n = length(random); n > 0; --n) name += pieces[piece(random)];
        if (name.front() == ' ') name.front() = 'q';
        if (name.back() == ' ') name.back() = 'q';
        names.push_back(name);
    }
    return names;
}

// True for ASCII only: a folder of such a name reads alike as UTF-8 and as the code page, so
// only the name after it tells the readings of a path apart.
inline bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names on the disk that are no UTF-8 (an 8-bit name from another system): written into a
// file as their own bytes, they come back only because the reader finds them.
// The last holds overlong forms of '/', which must never turn into a folder step.
inline std::vector<std::string> NamesNotUtf8()
{
    return {"caf\xE9", "x\xC9\x96\xFF", "\xD1\x80\xFE",
            "a\xE0\x80\xAF..\xE0\x80\xAF"
            "b"};
}

}  // namespace testsupport
