// Windows-1252 <-> UTF-8.
#include "platform/cp1252.h"

#include <cstdint>

namespace platform {

namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code page's byte for a code point, or -1 when it has none.
int ToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

// Converts text; a character outside the code page or a broken sequence becomes '?'.
// Returns false at the first such character (its bytes in refused) when stopAtRefused.
bool ConvertUtf8(const std::string& text, std::string& out, bool stopAtRefused, std::string* refused)
{
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        int extra = 0;
        bool valid = true;
        if (b < 0x80) { c = b; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
        else valid = false;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) { valid = false; break; }
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        const int byte = valid ? ToCp1252(c) : -1;
        const std::size_t length = valid ? static_cast<std::size_t>(extra) + 1 : 1;
        if (byte < 0) {
            if (stopAtRefused) {
                if (refused) *refused = text.substr(i, length);
                return false;
            }
            out += '?';
        } else {
            out += static_cast<char>(byte);
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char b : text) {
        if (b < 0x80) out += static_cast<char>(b);
        else if (b < 0xA0) AppendUtf8(out, kHigh[b - 0x80]);
        else AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& text)
{
    std::string out;
    ConvertUtf8(text, out, false, nullptr);
    return out;
}

bool Utf8ToCp1252Exact(const std::string& text, std::string& out, std::string& refused)
{
    out.clear();
    return ConvertUtf8(text, out, true, &refused);
}

namespace {
bool IsUtf8(const std::string& text)
{
    // Every code point in the code page or not, a sequence that does not decode is no UTF-8.
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || (extra == 1 && b < 0xC2)) return false;
        for (int k = 1; k <= extra; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}
}  // namespace

std::string PathAsText(const std::string& path) { return IsUtf8(path) ? Utf8ToCp1252(path) : path; }

std::string PathToFileText(const std::string& path)
{
    std::string text, refused;
    return IsUtf8(path) && Utf8ToCp1252Exact(path, text, refused) ? text : path;
}

std::string PathFromFileText(const std::string& text) { return IsUtf8(text) ? text : Cp1252ToUtf8(text); }

}  // namespace platform
