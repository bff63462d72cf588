// String, number and file helpers (see string_helpers.h).
#include "core/string_helpers.h"

#include "core/globals.h"
#include "core/log_append.h"
#include "platform/ascii.h"
#include "platform/cp1252.h"
#include "platform/clock.h"
#include "platform/hook.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "platform/state_reset.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <vector>

namespace core {

// Splits lines into fields, turns text into numbers and back, and gives the program its file,
// folder and waiting helpers. Field getters cut the field with FieldRaw; the numeric ones then
// blank foreign characters with KeepOnly before parsing, and fall back to the caller's default.
// FormatFixed and FormatGeneral go the other way through ExactDigits, RoundDigits and the final
// text. This separator is shared state: the Format functions, PlainDecimalText, StripTrailingZeros
// and TryStrToFloat follow it, while the Point functions write a point whatever it is.
char DecimalSeparatorChar = '.';

ConversionError::ConversionError(const std::string& text, Kind kind)
    : std::runtime_error(kind == Kind::Integer ? ResourceString("'%1' is not a valid integer value", {text})
                                               : ResourceString("'%1' is not a valid floating point value", {text}))
{
}

// ---------------------------------------------------------------- text

std::string UpperCaseText(const std::string& text)
{
    // Only the ASCII letters a to z change (32 is the distance from 'a' to 'A'); bytes of accented
    // letters stay as they are.
    std::string result = text;
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return result;
}

std::string TrimLeadingBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone finds no first character and gives "". Only the space counts as a
    // blank here, so tabs stay.
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimTrailingBlanks(const std::string& text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimBlanks(const std::string& text) { return TrimLeadingBlanks(TrimTrailingBlanks(text)); }

// True for an empty text as well; a tab makes it false.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

namespace {
// Upper limit of the characters added, not of the result: "" padded to a width of 300 comes out
// 250 long.
constexpr int kMaxPadding = 250;

int PaddingFor(const std::string& text, int width)
{
    // The size is made an int first, so a text longer than the width gives a negative number and
    // not a huge unsigned one.
    const int missing = width - static_cast<int>(text.size());
    return missing <= 0 ? 0 : std::min(missing, kMaxPadding);
}
}  // namespace

std::string PadLeftZeros(const std::string& text, int width)
{
    // A text longer than the width is kept whole. Zeros go in front of a sign too: "-5" at width 4
    // gives "00-5".
    return std::string(static_cast<std::size_t>(PaddingFor(text, width)), '0') + text;
}

std::string PadLeftSpaces(const std::string& text, int width)
{
    return std::string(static_cast<std::size_t>(PaddingFor(text, width)), ' ') + text;
}

std::string PadRightSpacesWhole(const std::string& text, int width)
{
    return text + std::string(static_cast<std::size_t>(PaddingFor(text, width)), ' ');
}

std::string PadRightSpaces(const std::string& text, int width)
{
    std::string result = PadRightSpacesWhole(text, width);
    // Unlike PadRightSpacesWhole this cuts: "abcdef" at width 4 gives "abcd". A negative width
    // cuts nothing, as its cast would be a huge size.
    if (width >= 0 && result.size() > static_cast<std::size_t>(width)) result.resize(static_cast<std::size_t>(width));
    return result;
}

std::string StripTrailingZeros(const std::string& text)
{
    std::string result = TrimTrailingBlanks(text);
    // Only zeros of a decimal part go: "100" and "1.5E10" keep theirs.
    const auto sep = result.rfind(DecimalSeparatorChar);
    if (sep == std::string::npos) return result;
    // Any character after the separator that is no digit, such as an exponent, leaves the text as
    // it is.
    for (std::size_t i = sep + 1; i < result.size(); ++i)
        if (result[i] < '0' || result[i] > '9') return result;
    while (result.size() > sep + 1 && result.back() == '0') result.pop_back();
    // One decimal stays: "1.500" gives "1.5", but "2.000" is stripped to "2." and becomes "2.0".
    if (result.size() == sep + 1) result += '0';
    return result;
}

std::string UnquoteText(const std::string& text)
{
    // front() and back() below need a text that is not empty.
    if (IsBlank(text)) return {};
    std::string result = TrimBlanks(text);
    // Each end is tested alone, so a quote at just one end goes too. Quotes become blanks and the
    // last trim removes them together with blanks inside the quotes; one quote per end is removed.
    if (result.front() == '"') result.front() = ' ';
    if (result.back() == '"') result.back() = ' ';
    return TrimBlanks(result);
}

std::string Truncated(const std::string& text, std::size_t maxChars)
{
    // maxChars counts bytes, as std::string does.
    return text.size() > maxChars ? text.substr(0, maxChars) : text;
}

// ---------------------------------------------------------------- fields

namespace {

std::string FieldRaw(const std::string& line, int n, char separator, const std::string& def)
{
    // Fields count from 1. In "a,,c" field 1 is "a", field 3 is "c", and the empty field 2 gives
    // def, as does a field 4.
    if (n < 1) return def;
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const auto sep = line.find(separator, start);
        if (sep == std::string::npos) return def;
        start = sep + 1;
    }
    // After a separator at the very end, start equals line.size(); find and substr accept that and
    // the field is empty, which gives def.
    const auto end = line.find(separator, start);
    std::string field = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return field.empty() ? def : field;
}

std::string KeepOnly(const std::string& text, const char* allowed)
{
    // Foreign characters become blanks and are not taken out, so the digits on either side do not
    // run together: "12x3" gives "12 3". The '\0' test is needed because strchr also finds the
    // terminator of allowed.
    std::string result = text;
    for (char& c : result)
        if (c == '\0' || !std::strchr(allowed, c)) c = ' ';
    return TrimBlanks(result);
}

double FieldFloat(const std::string& line, int n, char separator, double def)
{
    const std::string raw = FieldRaw(line, n, separator, std::string());
    if (raw.empty()) return def;
    double value = 0.0;
    // The default is for a missing or empty field and for an overflow. A field without a number,
    // such as "abc", is read as 0, because TryTextToFloat succeeds there.
    if (!TryTextToFloat(KeepOnly(raw, "0123456789+-.Ee"), value)) return def;
    return value;
}

int FieldInt(const std::string& line, int n, char separator, int def)
{
    const std::string raw = FieldRaw(line, n, separator, std::string());
    if (raw.empty()) return def;
    // The point is blanked as well, so "12.5" reaches the integer parser as "12 5"; a text the
    // parser refuses gives def.
    const std::string digits = KeepOnly(raw, "0123456789+-");
    int value = 0;
    // Decimal only: "$" and "x" were blanked above.
    if (!TryStrToInt(digits, value)) return def;
    return value;
}

}  // namespace

std::string GetCommaFieldRaw(const std::string& line, int n, const std::string& def)
{
    return FieldRaw(line, n, ',', def);
}

std::string GetCommaField(const std::string& line, int n, const std::string& def)
{
    const std::string raw = FieldRaw(line, n, ',', std::string());
    // The default is chosen before trimming: a field holding only blanks gives "", not def.
    return raw.empty() ? def : TrimBlanks(raw);
}

double GetCommaFloat(const std::string& line, int n, double def) { return FieldFloat(line, n, ',', def); }
int GetCommaInt(const std::string& line, int n, int def) { return FieldInt(line, n, ',', def); }

std::string GetTabFieldRaw(const std::string& line, int n, const std::string& def)
{
    return FieldRaw(line, n, '\t', def);
}

std::string GetTabField(const std::string& line, int n, const std::string& def)
{
    const std::string raw = FieldRaw(line, n, '\t', std::string());
    return raw.empty() ? def : TrimBlanks(raw);
}

double GetTabFloat(const std::string& line, int n, double def) { return FieldFloat(line, n, '\t', def); }
int GetTabInt(const std::string& line, int n, int def) { return FieldInt(line, n, '\t', def); }

std::string GetWordField(const std::string& line, int code, const std::string& def)
{
    int width = 0;
    // The code packs up to three things: width x 1000, plus 100 for the rest of the line, plus the
    // word number from 1. 5002 is five characters from word 2 on, 103 is everything from word 3
    // on.
    if (code > 1000) {
        width = code / 1000;
        code -= 1000 * width;
    }
    const bool restOfLine = code > 100;
    const int n = restOfLine ? code - 100 : code;

    // The separator is the first blank, or a tab when no blank is left.
    auto findSeparator = [](const std::string& text) {
        const auto blank = text.find(' ');
        return blank != std::string::npos ? blank : text.find('\t');
    };

    std::string rest = TrimBlanks(line);
    int found = 0;
    for (int step = 1; step <= n - 1; ++step) {
        // A blank anywhere goes before a tab: in "a<tab>b c" the first word is "a<tab>b" and the
        // second is "c".
        const auto sep = findSeparator(rest);
        if (sep != std::string::npos) {
            rest.erase(0, sep + 1);
            ++found;
        }
        // Before a field of fixed width the blanks stay, so its columns count from just behind the
        // separator: in "AB   12" code 4002 takes "  12", trimmed below to "12".
        if (!(step == n - 1 && width > 0)) rest = TrimBlanks(rest);
    }
    // Without a separator the text stays at an earlier word, so the count of cuts tells whether
    // word n exists.
    if (found < n - 1) return def;

    std::string word;
    if (width > 0) {
        // A width takes precedence over the rest-of-line flag when a code holds both.
        word = rest.substr(0, static_cast<std::size_t>(width));
    } else if (restOfLine) {
        word = rest;
    } else {
        const auto end = findSeparator(rest);
        // With no separator left, end is npos and the whole remainder is the word.
        word = rest.substr(0, end);
    }
    word = TrimBlanks(word);
    return word.empty() ? def : word;
}

// ---------------------------------------------------------------- numbers

namespace {

// None still counts as 0 for TryTextToFloat but is refused by TryTextToNumber; Overflow is refused
// by both.
enum class LeadingNumber { Read, None, Overflow };

// The number at the text's start, as TextToFloat reads it; value 0 when there is none.
// whole: nothing but blanks follows the number.
LeadingNumber ReadLeadingNumber(const std::string& text, double& value, bool& whole)
{
    // Point and comma are both decimal separators here, whatever DecimalSeparatorChar is: "1,5" is
    // 1.5. "1,234.5" becomes "1.234.5", read as 1.234 with whole false.
    std::string s = CommaToPoint(TrimBlanks(text));
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken off here because from_chars accepts no plus; it is put back on the result
    // at the end.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mantissaStart = i;
    // Both counts give the size of a number that from_chars reports as out of range: 0.00123 has 0
    // integer digits and 2 leading fraction zeros.
    int intDigits = 0, leadingFractionZeros = 0;
    bool anyDigit = false, nonZeroSeen = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (s[i] != '0') nonZeroSeen = true;
        if (nonZeroSeen) ++intDigits;
        anyDigit = true;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (!nonZeroSeen) {
                if (s[i] == '0') ++leadingFractionZeros;
                else nonZeroSeen = true;
            }
            anyDigit = true;
            ++i;
        }
    }
    // Covers "", "-", "." and "abc". whole is not set on this path, so callers start it at false.
    if (!anyDigit) {
        value = 0.0;
        return LeadingNumber::None;
    }
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Looks ahead with j and moves i only when a digit follows, so "5em" reads as 5 with the
        // "em" left over.
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                // Stops growing once it reaches 100000, so a long row of digits cannot overflow;
                // the largest result is 999999.
                if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
                ++j;
            }
            if (expNegative) exponent = -exponent;
            i = j;
        }
    }
    // The text was trimmed above, so reaching its end means that only blanks could follow the
    // number.
    whole = i == s.size();
    const std::string number = s.substr(mantissaStart, i - mantissaStart);
    double parsed = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Tell an underflow (reads as 0) from an overflow (an error).
        const long magnitude = nonZeroSeen ? (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent : 0;
        // Example: "1e400" has 1 + 400 = 401, an overflow; "0.001e-400" has -2 - 400 = -402, which
        // reads as 0.
        if (magnitude > 0) return LeadingNumber::Overflow;
        parsed = 0.0;
    } else if (ec != std::errc()) {
        parsed = 0.0;
    }
    value = negative ? -parsed : parsed;
    return LeadingNumber::Read;
}

}  // namespace

bool TryTextToFloat(const std::string& text, double& value)
{
    double read = 0.0;
    bool whole = false;
    // A text without a number succeeds with 0, and text after the number is ignored. On an
    // overflow value is left untouched.
    if (ReadLeadingNumber(text, read, whole) == LeadingNumber::Overflow) return false;
    value = read;
    return true;
}

bool TryTextToNumber(const std::string& text, double& value)
{
    double read = 0.0;
    bool whole = false;
    // The strict reading: "" and "12 km" are refused here, where TryTextToFloat gives 0 and 12.
    // value changes only on success.
    if (ReadLeadingNumber(text, read, whole) != LeadingNumber::Read || !whole) return false;
    value = read;
    return true;
}

std::string NotANumberMessage(const std::string& label, const std::string& text)
{
    // The exception is built for its wording alone and not thrown, so the message is the same as
    // that of a failed conversion.
    return ResourceString(label) + ": " + ConversionError(text, ConversionError::Kind::FloatingPoint).what();
}

std::string NotAWholeNumberMessage(const std::string& label, const std::string& text)
{
    return ResourceString(label) + ": " + ConversionError(text, ConversionError::Kind::Integer).what();
}

double TextToFloat(const std::string& text)
{
    double value = 0.0;
    // 0 can mean a zero, no number at all or an overflow; a caller that must tell them apart uses
    // the Try functions.
    return TryTextToFloat(text, value) ? value : 0.0;
}

bool TryStrToInt(const std::string& text, int& value) { return platform::TryParseInteger(text, value); }

int StrToIntDef(const std::string& text, int def)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : def;
}

int StrToInt(const std::string& text)
{
    int value = 0;
    if (!TryStrToInt(text, value)) throw ConversionError(text);
    return value;
}

bool TryStrToFloat(const std::string& text, double& value)
{
    // The whole text has to be the number. The program's separator is turned into a point and a
    // point is left alone, so with ',' set both "1,5" and "1.5" are read.
    std::string t = TrimBlanks(text);
    for (char& ch : t)
        if (ch == DecimalSeparatorChar) ch = '.';
    // A plus sign is part of the number format; "inf" and "nan" are not numbers there.
    const std::size_t start = !t.empty() && t[0] == '+' ? 1 : 0;
    double parsed = 0;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data() + start, end, parsed);
    // Refuses an empty text or a lone "+", a failed parse, characters left over, infinities and
    // NaN, and "+-5", which would otherwise be read as -5 from behind the plus. The size test
    // comes first, so t[1] exists when it is looked at.
    if (t.size() == start || ec != std::errc() || ptr != end || !std::isfinite(parsed) || (start == 1 && t[1] == '-'))
        return false;
    value = parsed;
    return true;
}

double StrToFloat(const std::string& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value)) throw ConversionError(text, ConversionError::Kind::FloatingPoint);
    return value;
}

namespace {

// printf's "%.*<conversion>" of the C locale: to_chars takes no locale.
std::string CFormatted(double value, std::chars_format format, int precision)
{
    // The longest: a sign, 309 digits before the point, the point and the decimals, or an
    // exponent of a few characters.
    std::string text(std::size_t(320) + static_cast<std::size_t>(std::max(precision, 0)), '\0');
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value, format, std::max(precision, 0));
    // to_chars writes no terminator, so the filler is cut off at its end pointer; a failure gives
    // an empty text.
    text.resize(ec == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0);
    return text;
}

}  // namespace

std::string PointFixed(double value, int decimals, int width)
{
    std::string text = CFormatted(value, std::chars_format::fixed, decimals);
    // Width only pads on the left: 1.5 with 2 decimals at width 8 gives four blanks and "1.50". A
    // longer text is not cut.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string PointGeneral(double value, int precision)
{
    // printf takes a precision of 0 for 1.
    return CFormatted(value, std::chars_format::general, std::max(precision, 1));
}

std::string PointExponent(double value, int decimals)
{
    std::string text = CFormatted(value, std::chars_format::scientific, decimals);
    for (char& c : text) c = platform::AsciiUpper(c);
    return text;
}

std::string SignedExponentText(double value, int decimals)
{
    // Formatting the absolute value leaves the sign to this function, which puts one character in
    // front, a minus or a blank, so columns line up. 1.5 with 3 decimals gives " 1.500E+0000".
    const std::string text = PointExponent(std::fabs(value), decimals);  // d.dddE+xx
    const auto e = text.find('E');
    // Infinity and NaN have no exponent to widen.
    if (e == std::string::npos) return (value < 0 ? "-" : " ") + text;
    // e + 2 skips the E and the exponent's sign.
    std::string exponent = text.substr(e + 2);
    if (exponent.size() < 4) exponent.insert(0, 4 - exponent.size(), '0');
    return (value < 0 ? "-" : " ") + text.substr(0, e + 2) + exponent;
}

namespace {

// A decimal number as digits d1 d2 ... with value 0.d1d2... x 10^exponent.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for 0
    // 123.4 is digits "1234" with exponent 3; 0.005 is digits "5" with exponent -2.
    int exponent = 0;
};

// The leading decimal digits of |value| as printf gives them at 60 digits. Callers that keep
// fewer say how many (`wanted`, the rounding digit included): printing stops a safe margin
// beyond them, which costs a fraction of the long form. printf rounds the last printed
// digit, and its carry reaches the wanted digits only through a run of nines that it turns
// to zeros, so a zero tail is printed again the long way.
DecimalDigits ExactDigits(double value, int wanted = 60)
{
    // The value has to be finite, because the text of an infinity or NaN has no exponent to find
    // below; the Format functions sort those out first.
    DecimalDigits d;
    // signbit also reports -0.0, but the digits are then empty and the formatters leave the sign
    // out.
    d.negative = std::signbit(value);
    if (value == 0.0) return d;
    const int shortForm = std::max(wanted, 0) + 16;
    const int printed = std::min(60, shortForm);
    const std::string text = CFormatted(std::fabs(value), std::chars_format::scientific, printed);
    const char* buffer = text.c_str();
    const char* e = std::strchr(buffer, 'e');
    // The text has the form d.ddd...e+xx: the digit before the point first, then from offset 2
    // everything up to the 'e'.
    d.digits.push_back(buffer[0]);
    d.digits.append(buffer + 2, static_cast<std::size_t>(e - buffer - 2));
    // The second call asks for 60 digits, so it cannot come back here. Short exact values such as
    // 0.5 have a zero tail and take this way too.
    if (printed < 60 && d.digits.find_first_not_of('0', std::size_t(std::max(wanted, 0)) + 1) == std::string::npos)
        return ExactDigits(value);
    // The text has one digit before the point while DecimalDigits has none, hence the + 1: 123.4
    // prints with e+02 and gets exponent 3.
    d.exponent = std::atoi(e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero as decimal arithmetic does.
void RoundDigits(DecimalDigits& d, int keep)
{
    // A negative count means the value lies below a tenth of the last place shown, so it rounds to
    // zero: 0.004 with one decimal has keep -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // Nothing is dropped; missing digits are read as zeros by DigitAt.
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    // The first dropped digit decides alone. The sign is kept apart, so 2.5 and -2.5 both round
    // outwards, to 3 and -3.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // The carry turns nines into zeros on its way left. "996" kept to 2 becomes "00", gets a 1
        // in front and one more in the exponent, and is trimmed to "1". With keep 0 the loop does
        // not run and the 1 alone is left, as for 0.6 shown as 1.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

char DigitAt(const DecimalDigits& d, int index)
{
    // Positions before the first digit and behind the last read as '0', which gives the zeros
    // after the point in 0.05 and the final ones in 1200.
    return index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[static_cast<std::size_t>(index)] : '0';
}

std::string ScientificText(const DecimalDigits& d, int exponentDigits)
{
    std::string text = d.negative && !d.digits.empty() ? "-" : "";
    if (d.digits.empty()) return "0";
    text += d.digits[0];
    if (d.digits.size() > 1) {
        text += DecimalSeparatorChar;
        text += d.digits.substr(1);
    }
    // One digit stands before the point here, so the exponent is one less than in DecimalDigits.
    // It gets a minus but no plus, and zeros up to exponentDigits: "1.5E07" for 2.
    const int exponent = d.exponent - 1;
    std::string expText = std::to_string(std::abs(exponent));
    while (static_cast<int>(expText.size()) < exponentDigits) expText.insert(expText.begin(), '0');
    text += 'E';
    if (exponent < 0) text += '-';
    return text + expText;
}

std::string SpecialText(double value)
{
    // NaN is tested first, since comparing it with 0 is false and would give "INF".
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string FormatFixed(double value, int precision, int digits)
{
    if (!std::isfinite(value)) return SpecialText(value);
    // precision is the number of significant digits, digits the number of decimals.
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    // Digits before the point: at most one more than the estimate from the binary exponent.
    const int whole = value == 0.0 ? 0 : std::max(0, int(std::floor(std::log10(std::fabs(value)))) + 2);
    // The extra digit is the one RoundDigits looks at. For 123.4 the estimate is 2 + 2 = 4 whole
    // digits, one more than needed, so it is not too small.
    DecimalDigits d = ExactDigits(value, std::min(precision, whole + digits) + 1);
    // More whole digits than precision allows: 123456 at precision 4 is rounded to "1235" and
    // written as "1.235E05".
    if (d.exponent > precision) {
        RoundDigits(d, precision);
        return ScientificText(d, 2);
    }
    // Whole digits plus decimals are kept: 3.14159 with 2 decimals keeps 1 + 2 = 3 digits.
    // d.exponent has to be read again below, since a carry raises it: 9.996 becomes 10.00.
    RoundDigits(d, std::min(precision, d.exponent + digits));
    std::string text;
    // A negative value rounded to nothing loses its sign: -0.001 with 2 decimals gives "0.00".
    if (d.negative && !d.digits.empty()) text += '-';
    if (d.digits.empty() || d.exponent <= 0) {
        text += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i) text += DigitAt(d, i);
    }
    if (digits > 0) {
        text += DecimalSeparatorChar;
        // Index of the first decimal. It is negative for small values: 0.05 starts at -1, where
        // DigitAt gives '0' and then '5'.
        const int start = d.digits.empty() ? 0 : d.exponent;
        for (int i = 0; i < digits; ++i) text += d.digits.empty() ? '0' : DigitAt(d, start + i);
    }
    return text;
}

std::string FormatGeneral(double value, int precision, int digits)
{
    if (!std::isfinite(value)) return SpecialText(value);
    precision = std::clamp(precision, 1, 18);
    DecimalDigits d = ExactDigits(value, precision + 1);
    RoundDigits(d, precision);
    if (d.digits.empty()) return "0";
    // Plain notation reaches down to exponent -3: 0.0001234 is written out, 0.00001234 becomes
    // "1.234E-5" with digits 1. In this function digits is the least number of exponent digits,
    // not of decimals.
    if (d.exponent > precision || d.exponent < -3) return ScientificText(d, digits);
    std::string text = d.negative ? "-" : "";
    if (d.exponent <= 0) {
        text += '0';
        text += DecimalSeparatorChar;
        // The zeros between the point and the first digit: 0.005 has exponent -2, so two zeros and
        // then "5".
        text += std::string(static_cast<std::size_t>(-d.exponent), '0');
        return text + d.digits;
    }
    for (int i = 0; i < d.exponent; ++i) text += DigitAt(d, i);
    // The separator is written only when digits remain behind the whole part, so 1200 has none.
    if (static_cast<int>(d.digits.size()) > d.exponent) {
        text += DecimalSeparatorChar;
        text += d.digits.substr(static_cast<std::size_t>(d.exponent));
    }
    return text;
}

std::string PlainDecimalText(double value, int significant, int finestDecimals)
{
    const int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Decimals are what the significant digits leave after the whole part: 12.3 at 4 digits has
    // exponent 1, so 2 decimals, "12.30", trimmed to "12.3". Whole digits are not rounded away
    // when there are more than asked for. finestDecimals must not be negative, as clamp needs its
    // bounds in order.
    std::string text = PointToDecimalSeparator(PointFixed(value, std::clamp(significant - 1 - exponent, 0, finestDecimals)));
    // Without this test the zeros of "100" would be stripped too.
    if (text.find(DecimalSeparatorChar) != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == DecimalSeparatorChar) text.pop_back();
    }
    // A small negative value ends as "-0" once its zeros are gone: -0.0004 with at most 2
    // decimals.
    return text == "-0" ? "0" : text;
}

double RoundToStep(double value, double step)
{
    // A step of 0 gives 0, not the value itself, and avoids the division.
    if (step == 0.0) return 0.0;
    // 7.3 in steps of 0.5 is 14.6 steps, rounded to 15, so 7.5. Halves go to the even step in the
    // default rounding mode.
    return std::nearbyint(value / step) * step;
}

std::string CommaToPoint(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        if (c == ',') c = '.';
    return result;
}

std::string PointToDecimalSeparator(const std::string& text)
{
    // The input uses points, so only a comma as the separator calls for a change.
    if (DecimalSeparatorChar != ',') return text;
    std::string result = text;
    for (char& c : result)
        if (c == '.') c = ',';
    return result;
}

bool SegmentIntersection(int& x, int& y, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    x = 0;
    y = 0;
    // Cross product of the two directions, multiplied in 64 bits because products of int
    // differences can exceed an int. It is 0 for parallel segments and for a segment of no length;
    // these give false with x and y at 0.
    const long long d = static_cast<long long>(x2 - x1) * (y4 - y3) - static_cast<long long>(y2 - y1) * (x4 - x3);
    if (d == 0) return false;
    // t is the crossing's place along the first segment and s along the second, 0 at the start and
    // 1 at the end. (0,0)-(10,10) with (0,10)-(10,0): d = -200, t = -100 / -200 = 0.5, so the
    // point is (5,5).
    const double t =
        static_cast<double>(static_cast<long long>(y1 - y3) * (x4 - x3) - static_cast<long long>(x1 - x3) * (y4 - y3)) / d;
    const double s =
        static_cast<double>(static_cast<long long>(y1 - y3) * (x2 - x1) - static_cast<long long>(x1 - x3) * (y2 - y1)) / d;
    // The ends are included, so segments that just touch do meet.
    if (t < 0.0 || t > 1.0 || s < 0.0 || s > 1.0) return false;
    x = static_cast<int>(std::nearbyint(x1 + t * (x2 - x1)));
    y = static_cast<int>(std::nearbyint(y1 + t * (y2 - y1)));
    return true;
}

// ---------------------------------------------------------------- field encodings

namespace {
std::string Replaced(const std::string& text, unsigned char from, unsigned char to)
{
    std::string result = text;
    for (char& c : result)
        if (static_cast<unsigned char>(c) == from) c = static_cast<char>(to);
    return result;
}
}  // namespace

// Keeps a text with line breaks on one line of a file. One byte replaces one byte, so the length
// stays the same.
std::string EncodeLineBreaks(const std::string& text) { return Replaced(Replaced(text, 13, 213), 10, 210); }
std::string DecodeLineBreaks(const std::string& text) { return Replaced(Replaced(text, 213, 13), 210, 10); }
std::string OneLineText(std::string_view text)
{
    std::string result(text);
    // Cannot be undone, unlike EncodeLineBreaks; a CR LF pair becomes two blanks.
    for (char& c : result)
        if (c == '\r' || c == '\n') c = ' ';
    return result;
}
// An encoded comma is no separator to GetCommaField, so a field can hold one; decode after the
// line has been split.
std::string EncodeCommas(const std::string& text) { return Replaced(text, ',', 209); }
std::string DecodeCommas(const std::string& text) { return Replaced(text, 209, ','); }

std::string DecodeCommasBesideUtf8(const std::string& text)
{
    std::string result = text;
    for (std::size_t i = 0; i < result.size(); ++i) {
        // Byte 209 (0xD1) also starts two-byte UTF-8 letters. Followed by a byte of the form
        // 10xxxxxx it is such a letter and stays; before any other byte, or at the end, it is an
        // encoded comma.
        const bool continued = i + 1 < result.size() && (static_cast<unsigned char>(result[i + 1]) & 0xC0) == 0x80;
        if (static_cast<unsigned char>(result[i]) == 209 && !continued) result[i] = ',';
    }
    return result;
}

// ---------------------------------------------------------------- files and folders

std::string GetProgramFolder() { return platform::ExecutableFolder(); }

std::string GetWindowsFolder()
{
    const std::string folder = platform::UserConfigFolder();
    // An empty answer means there is no such folder to use, so the program's own takes its place.
    return folder.empty() ? platform::ExecutableFolder() : folder;
}

std::string GetTempFolder() { return platform::SystemTempFolder(); }

// Blanks before a folder are dropped; those at its end are kept, as they are part of a
// folder's name here (the settings reader already trims those of a value not quoted).
std::string RemoveTrailingBackslash(const std::string& folder)
{
    std::string result = TrimLeadingBlanks(folder);
    // The size test keeps the root "/" whole. One separator goes, so "a//" gives "a/".
    if (result.size() > 1 && (result.back() == '\\' || result.back() == '/')) result.pop_back();
    return result;
}

std::string AddTrailingBackslash(const std::string& folder)
{
    std::string result = TrimLeadingBlanks(folder);
    // An empty folder stays empty; with a separator it would name the root.
    if (!result.empty() && result.back() != '\\' && result.back() != '/') result += '/';
    return result;
}

std::string FindCDROMDrive()
{
    std::ifstream mounts("/proc/mounts");
    std::string device, mountPoint, type, rest;
    // Three words are read and getline takes the rest of the line, so the next turn starts on a
    // new one. If the list cannot be opened the loop does not run and the result is "".
    while (mounts >> device >> mountPoint >> type && std::getline(mounts, rest)) {
        if (type != "iso9660" && type != "udf") continue;
        // /proc/mounts writes blanks and other specials as octal escapes.
        std::string decoded;
        for (std::size_t i = 0; i < mountPoint.size(); ++i) {
            const auto octal = [&](std::size_t at) { return mountPoint[at] >= '0' && mountPoint[at] <= '7'; };
            // The length test comes first, so the three positions exist when they are looked at.
            // "\040" gives 0 x 64 + 4 x 8 + 0 = 32, a blank.
            if (mountPoint[i] == '\\' && i + 3 < mountPoint.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
                decoded += static_cast<char>((mountPoint[i + 1] - '0') * 64 + (mountPoint[i + 2] - '0') * 8 +
                                             (mountPoint[i + 3] - '0'));
                i += 3;
            } else {
                decoded += mountPoint[i];
            }
        }
        return AddTrailingBackslash(decoded);
    }
    return {};
}

namespace {

// Expands the LZ ("SZDD") compression of the system's compress tool: a 14-byte header,
// then flag bytes each governing eight literals or (offset, length) pairs into a
// 4096-byte window that starts filled with blanks.
bool ExpandSzdd(const std::vector<unsigned char>& in, std::vector<unsigned char>& out)
{
    static const unsigned char magic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
    // False stands both for a file that is not compressed this way and for a damaged one;
    // CopyFileLZ then copies the bytes as they are.
    if (in.size() < 14 || std::memcmp(in.data(), magic, 8) != 0 || in[8] != 'A') return false;
    // The unpacked length, lowest byte first. The top byte is made unsigned before its shift, as
    // it could reach the sign bit of an int.
    const std::uint32_t expected = in[10] | (in[11] << 8) | (in[12] << 16) | (static_cast<std::uint32_t>(in[13]) << 24);
    std::vector<unsigned char> window(4096, ' ');
    // Writing starts 16 bytes before the window's end. Offsets in the pairs are places in the
    // window, not distances back, so this start has to match.
    unsigned pos = 4096 - 16;
    std::size_t i = 14;
    out.clear();
    while (i < in.size()) {
        const unsigned flags = in[i++];
        // The input may end in the middle of a flag byte's eight items; the second test stops
        // there.
        for (int bit = 0; bit < 8 && i < in.size(); ++bit) {
            // Flags are used from the lowest bit up: a set bit is a literal byte, a clear one a
            // pair.
            if (flags & (1u << bit)) {
                const unsigned char c = in[i++];
                out.push_back(c);
                window[pos++ & 4095] = c;
            } else {
                // A pair needs two bytes; half of one means the data is cut short.
                if (i + 1 >= in.size()) return false;
                const unsigned a = in[i++], b = in[i++];
                // The offset has 12 bits, the upper four from the high half of b; the low half of
                // b is the length less 3, so 3 to 18. Bytes 0x10 0xF2 give offset 0xF10 and length
                // 5.
                unsigned offset = a | ((b & 0xF0u) << 4);
                const unsigned length = (b & 0x0Fu) + 3;
                for (unsigned k = 0; k < length; ++k) {
                    // Copied one byte at a time because the source may run into bytes this same
                    // pair has just written, which is how a run repeats itself.
                    const unsigned char c = window[offset++ & 4095];
                    out.push_back(c);
                    window[pos++ & 4095] = c;
                }
            }
        }
    }
    // Surplus bytes at the end are dropped, but too few make the whole expansion fail.
    if (out.size() > expected) out.resize(expected);
    return out.size() == expected;
}

}  // namespace

void CopyFileLZ(const std::string& source, const std::string& destination)
{
    const std::runtime_error failure(ResourceString("Error while copying file %1", {platform::PathInMessage(source)}));
    std::ifstream in(source, std::ios::binary);
    if (!in) throw failure;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw failure;
    std::vector<unsigned char> expanded;
    const std::vector<unsigned char>& content = ExpandSzdd(data, expanded) ? expanded : data;
    // Written beside the destination and renamed at the end, so an existing destination stays as
    // it was until the new content is complete.
    const std::string temp = destination + ".$$$";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        // Flushing brings out a write error, such as a full disk, before the stream is tested. The
        // block's end then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            throw failure;
        }
    }
    if (std::rename(temp.c_str(), destination.c_str()) != 0) {
        std::remove(temp.c_str());
        throw failure;
    }
}

std::string UnableToWriteText(const std::string& path)
{
    return ResourceString("Unable to write to %1", {platform::PathInMessage(path)});
}

std::string FailureText(const std::exception& failure)
{
    // The pointer form of dynamic_cast gives null for other exceptions, which keep their own text.
    if (const auto* settings = dynamic_cast<const platform::ProfileWriteError*>(&failure))
        return UnableToWriteText(settings->path);
    return failure.what();
}

void AppendLineToProgramFile(const std::string& fileName, const std::string& line, WholeLineCheck isWholeLine)
{
    const std::string path = platform::ResolveFileNoCase(TheProgramFiles().ProgramFolder, fileName);
    // The line gets its CR LF here, so callers pass it without one. A failed append is thrown with
    // the path in the message.
    if (!AppendToLog(path, line + "\r\n", isWholeLine)) throw std::runtime_error(UnableToWriteText(path));
}

// Returns the bytes taken from the file, line end included: 4 for "ab\r\n" and 1 for an empty line
// ended by LF. 0 comes only when nothing is left to read.
int ReadTextLineCounted(std::istream& file, std::string& line)
{
    line.clear();
    int consumed = 0;
    using Traits = std::char_traits<char>;
    for (;;) {
        const auto c = file.get();
        if (c == Traits::eof()) break;
        ++consumed;
        if (c == '\n') break;
        if (c == '\r') {
            const auto next = file.get();
            if (next == Traits::eof()) break;
            ++consumed;
            // CR LF and CR CR each end one line, with both characters counted.
            if (next == '\n' || next == '\r') break;
            // A lone CR inside a line is dropped; the character after it stays.
            line += static_cast<char>(next);
            continue;
        }
        line += static_cast<char>(c);
    }
    // Reading past the end also sets failbit; keeping just eofbit stops a last line without a line
    // end from looking like a failed read.
    if (file.eof()) file.clear(std::ios::eofbit);
    return consumed;
}

// An empty line still gives true, because its line end was counted.
bool ReadTextLine(std::istream& file, std::string& line) { return ReadTextLineCounted(file, line) > 0; }

std::string ExtractFileName(const std::string& path)
{
    const auto sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string FileNameAsText(const std::string& path) { return platform::PathAsText(ExtractFileName(path)); }

std::string ExtractFileDir(const std::string& path)
{
    const auto sep = path.find_last_of("/\\");
    if (sep == std::string::npos) return {};
    // For a file in the root the separator itself is the folder: "/a" gives "/", while a name
    // without a folder gives "".
    if (sep == 0) return path.substr(0, 1);
    return path.substr(0, sep);
}

std::string ChangeFileExt(const std::string& path, const std::string& extension)
{
    const auto sep = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    // A dot counts only behind the last separator: "/a.b/c" with ".txt" becomes "/a.b/c.txt". The
    // extension brings its own dot, and an empty one removes the old.
    const bool hasExtension = dot != std::string::npos && (sep == std::string::npos || dot > sep);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

std::string BlankFileNameBreaks(std::string text)
{
    // The unsigned cast keeps bytes from 0x80 up; as a signed char they would be below 0x20 and
    // turn blank.
    for (char& c : text)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    // c_str() ends at a NUL, so without the HoldsNul test stat would look at a shorter name.
    // Anything that is no folder counts as a file.
    return !path.empty() && !platform::HoldsNul(path) && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && !platform::HoldsNul(path) && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---------------------------------------------------------------- timing

namespace {
platform::Hook<void(int)>& WaitHook()
{
    // A local static is made on first use, so the hook exists even when start-up code of another
    // unit sets it first.
    static platform::Hook<void(int)> hook{"SetWaitHook"};
    return hook;
}
}  // namespace

void SetWaitHook(std::function<void(int milliseconds)> hook) { WaitHook() = std::move(hook); }
// Waits sleep on the program's clock again until the windows' start-up hands them to the
// event loop: a fake clock never moves during a real-time wait.
const platform::StateReset waitHookReset{"core/string_helpers wait hook", [] { SetWaitHook(nullptr); }};
// The separator a test of another locale set goes back to the program's.
const platform::StateReset decimalSeparatorReset{"core/string_helpers decimal separator",
                                                 [] { DecimalSeparatorChar = '.'; }};

void WaitMilliseconds(int milliseconds)
{
    if (milliseconds <= 0) return;
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.TickCount();
    for (;;) {
        // Time is measured from the start and not added up from the sleeps, so a hook that returns
        // early just causes another turn: back after 30 of 100 ms, the next gets 70. The hook is
        // looked up each turn, so a change during the wait takes effect.
        const std::int64_t remaining = milliseconds - (clock.TickCount() - start);
        if (remaining <= 0) return;
        // The hook blocks in the event loop for at most the time left: no spinning.
        if (WaitHook()) WaitHook()(static_cast<int>(remaining));  // no event loop (engine use): the wait sleeps
        else clock.Sleep(static_cast<int>(remaining));
    }
}

}  // namespace core
