// Windows-1252 <-> UTF-8.
#include "platform/cp1252.h"

#include <algorithm>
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

// Writes c in one to four bytes by its size and checks nothing, so callers must pass a real code
// point. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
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
    // 0x80..0x9F must not take this shortcut, because those bytes mean other characters. U+0081 is
    // still found through the table, while U+0080 has no entry there and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

// The code point of the well-formed UTF-8 sequence at text[i] and the sequence's length; 0
// when the bytes there are none. Overlong forms, surrogates and code points above U+10FFFF
// are refused by the bounds of the second byte.
std::size_t DecodeUtf8(const std::string& text, std::size_t i, char32_t& c)
{
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        c = b;
        return 1;
    }
    std::size_t length = 0;
    // Only the second byte's range depends on the lead byte. E0 80 80 fails because low is 0xA0,
    // and ED A0 80, which would be the surrogate U+D800, fails because high is 0x9F.
    unsigned low = 0x80, high = 0xBF;
    // C0 and C1 match no branch, since they could only begin overlong forms of ASCII. A stray
    // continuation byte falls through to 0 in the same way.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        // A sequence cut off by the end of the text is refused as well. By then c holds a partial
        // value, so a caller must check the returned length before it uses c.
        if (i + k >= text.size()) return 0;
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next < (k == 1 ? low : 0x80u) || next > (k == 1 ? high : 0xBFu)) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    return length;
}

// Converts text; a character outside the code page or a broken sequence becomes '?'.
// Returns false at the first such character (its bytes in refused) when stopAtRefused.
bool ConvertUtf8(const std::string& text, std::string& out, bool stopAtRefused, std::string* refused)
{
    // Appends to out without clearing it; one result byte per input byte at most makes this
    // reserve enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t decoded = DecodeUtf8(text, i, c);
        const int byte = decoded > 0 ? ToCp1252(c) : -1;
        // A broken sequence advances by a single byte, so the scan picks up again at the next
        // possible lead byte. A text ending in the lone bytes E2 82 therefore gives two '?', while
        // a whole letter outside the code page gives one.
        const std::size_t length = decoded > 0 ? decoded : 1;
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
    // The loop variable has to be unsigned: where char is signed, bytes from 0x80 up would be
    // negative, pass the ASCII test and never reach the table.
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
    // ConvertUtf8 only appends, so old content has to go first. On false, out holds the part
    // converted before the refused bytes; on true, refused is left untouched.
    out.clear();
    return ConvertUtf8(text, out, true, &refused);
}

bool IsUtf8(const std::string& text)
{
    char32_t c = 0;
    // The condition sets length and the increment uses it, so a zero length returns before it
    // could stall the loop. An empty text counts as UTF-8.
    for (std::size_t i = 0, length = 0; i < text.size(); i += length)
        if ((length = DecodeUtf8(text, i, c)) == 0) return false;
    return true;
}

std::string TextAsPath(const std::string& text) { return Cp1252ToUtf8(text); }

// The cut falls where letter number maxLetters + 1 starts. With "aéb" and 2, 'b' at byte 3 is the
// third letter, so the first three bytes are returned; 0 gives an empty name.
std::string CutPathName(const std::string& name, std::size_t maxLetters)
{
    std::size_t letters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A letter starts at every byte that is no continuation byte.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && letters++ == maxLetters) return name.substr(0, i);
    }
    return name;
}

std::string PathAsText(const std::string& path) { return IsUtf8(path) ? Utf8ToCp1252(path) : path; }

std::string PathInMessage(const std::string& path)
{
    // Decided once for the whole path: a single broken sequence makes every byte pass through as
    // it is. When it is true, DecodeUtf8 cannot return 0 below, so the loop always moves on.
    const bool utf8 = IsUtf8(path);
    std::string text;
    text.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        char32_t c = 0;
        const std::size_t length = utf8 ? DecodeUtf8(path, i, c) : 1;
        const int byte = utf8 ? ToCp1252(c) : static_cast<unsigned char>(path[i]);
        // Writes the extra mark only; the last branch below adds the byte itself, which makes the
        // pair.
        if (byte == static_cast<unsigned char>(ShownLetterMark)) text += ShownLetterMark;
        if (byte < 0)
            text += ShownLetterMark + path.substr(i, length);
        else if (byte == 0)
            text += "\\0";
        else
            text += static_cast<char>(byte);
        i += length;
    }
    return text;
}

std::string ShownTextToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t plain = 0;  // start of the text not yet converted
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ShownLetterMark || i + 1 == text.size()) continue;
        // The bytes after the mark that stand for one letter: a second mark, or the UTF-8 of a
        // letter the code page lacks; after anything else the mark is plain text.
        std::size_t kept = 0;
        if (text[i + 1] == ShownLetterMark) {
            kept = 1;
        } else if (char32_t c = 0; const std::size_t length = DecodeUtf8(text, i + 1, c)) {
            // Only letters the code page lacks are ever written with a mark. In 1A C3 A9 the bytes
            // would decode to é, which the code page has, so the mark stays plain and C3 A9 is
            // converted as two separate characters.
            if (length > 1 && ToCp1252(c) < 0) kept = length;
        }
        if (kept == 0) continue;
        out += Cp1252ToUtf8(text.substr(plain, i - plain));
        out += text.substr(i + 1, kept);  // the mark is ASCII: its byte is its UTF-8
        // Together with the loop's own ++i this steps past the kept bytes, so the second mark of a
        // pair cannot open a new group.
        i += kept;
        plain = i + 1;
    }
    return out + Cp1252ToUtf8(text.substr(plain));
}

std::string PathToFieldText(const std::string& path, const FieldWrite& write, const FieldRead& read)
{
    std::vector<std::string> forms;
    // The code page form is a candidate only when no letter would be lost in it.
    if (std::string codePage, refused; IsUtf8(path) && Utf8ToCp1252Exact(path, codePage, refused))
        forms.push_back(std::move(codePage));
    forms.push_back(path);
    for (const std::string& form : forms) {
        std::string text = write(form);
        // The field's own reader decides, since a code page form may itself parse as UTF-8.
        if (read(text) == path) return text;
    }
    return write(path);
}

// "é" is stored as E9, which reads back as é. "Ã©" would become C3 A9, which reads back as é, so
// its UTF-8 form is stored instead. A path with a NUL throws PathHoldsNul from the reader.
std::string PathToFileText(const std::string& path)
{
    return PathToFieldText(
        path, [](const std::string& text) { return text; },
        [](const std::string& text) { return PathFromFileText(text); });
}

namespace {

std::string NulInPathMessage(const std::string& text)
{
    // PathInMessage spells the NUL as two visible characters; a raw one would cut short the C
    // string that what() returns.
    return "The file name \"" + PathInMessage(IsUtf8(text) ? text : Cp1252ToUtf8(text)) +
           "\" holds a NUL character, which no file name can hold";
}

void RefuseNul(const std::string& text)
{
    if (HoldsNul(text)) throw PathHoldsNul(text);
}

}  // namespace

PathHoldsNul::PathHoldsNul(const std::string& text) : std::runtime_error(NulInPathMessage(text)) {}

bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

std::string PathFromFileText(const std::string& text)
{
    RefuseNul(text);
    return IsUtf8(text) ? text : Cp1252ToUtf8(text);
}

std::vector<std::string> PathReadings(const std::string& utf8Text, const std::string& codePageText)
{
    RefuseNul(utf8Text);
    RefuseNul(codePageText);
    std::vector<std::string> readings;
    // Drops repeats while keeping the order, so plain ASCII text ends up with one reading.
    const auto add = [&readings](std::string reading) {
        if (std::find(readings.begin(), readings.end(), reading) == readings.end())
            readings.push_back(std::move(reading));
    };
    // For the single byte E9 given as both texts the readings are C3 A9, then E9 itself. For C3 A9
    // they are C3 A9, then C3 83 C2 A9.
    if (IsUtf8(utf8Text)) add(utf8Text);
    add(Cp1252ToUtf8(codePageText));
    add(utf8Text);
    add(codePageText);
    return readings;
}

std::vector<std::string> PathReadings(const std::string& text) { return PathReadings(text, text); }

std::string FirstNamedPath(const std::vector<std::string>& readings,
                           const std::function<bool(const std::string&)>& names)
{
    // A lone reading is returned without asking names, as the answer could not change the result.
    if (readings.size() > 1)
        for (const std::string& reading : readings)
            if (names(reading)) return reading;
    return readings.empty() ? std::string() : readings.front();
}

std::string PathFromFileText(const std::string& text, const std::function<bool(const std::string&)>& names)
{
    return FirstNamedPath(PathReadings(text), names);
}

}  // namespace platform
