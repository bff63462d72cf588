// Garmin record layouts: unit conversions, field routines and the record types.
#include "gps/garmin_records.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/track_dates.h"
#include "gps/garmin_symbols.h"
#include "platform/dialogs.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace gps {

namespace {

// A half circle of 180 degrees is 2^31 units, so 45 degrees becomes 536870912.
constexpr double kSemicirclesPerDegree = 2147483648.0 / 180.0;
constexpr double kGarminEpochDay = 32873.0;  // 31 Dec 1989 as a day number
constexpr float kUnknownMetres = 1.0e25f;     // what the receiver sends for "unknown"

// Starts at the highest byte, since the least significant comes first in the record. None of these
// readers checks the length, so a caller must compare the record size before using them.
std::uint32_t U32At(std::string_view d, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return v;
}
std::int32_t I32At(std::string_view d, std::size_t at) { return static_cast<std::int32_t>(U32At(d, at)); }
int U16At(std::string_view d, std::size_t at)
{
    return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8);
}
// The narrowing brings back the sign: the bytes FF FF are 65535 for U16At and -1 here.
std::int16_t I16At(std::string_view d, std::size_t at) { return static_cast<std::int16_t>(U16At(d, at)); }
float F32At(std::string_view d, std::size_t at) { return std::bit_cast<float>(U32At(d, at)); }
// The low 32 bits come first. Putting the value together from bytes also works at offsets that are
// no multiple of eight, such as 26 in GarminDecodePvt.
double F64At(std::string_view d, std::size_t at)
{
    const std::uint64_t v = U32At(d, at) | (static_cast<std::uint64_t>(U32At(d, at + 4)) << 32);
    return std::bit_cast<double>(v);
}

// Overwrites bytes that must already exist; the string does not grow. The encoders therefore give
// the record its full size first.
void Put(std::string& d, std::size_t at, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) d[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void PutF32(std::string& d, std::size_t at, float v) { Put(d, at, std::bit_cast<std::uint32_t>(v), 4); }
// Replaces exactly as many bytes as the text has, so the record length and all later offsets stay
// as they are, provided the text fits before the end.
void PutText(std::string& d, std::size_t at, const std::string& text) { d.replace(at, text.size(), text); }
void PutBlanks(std::string& d, std::size_t at, std::size_t n) { d.replace(at, n, std::string(n, ' ')); }
void PutPosition(std::string& d, std::size_t at, double lat, double lon)
{
    Put(d, at, static_cast<std::uint32_t>(DegreesToSemicircles(lat)), 4);
    Put(d, at + 4, static_cast<std::uint32_t>(DegreesToSemicircles(lon)), 4);
}

// Five decimals of a degree are about one metre of latitude, and rounding removes the odd digits
// left by the semicircle conversion.
double Round5(double v) { return std::round(v * 1e5) / 1e5; }

// Altitude in metres for upload: unknown is 0.
double AltitudeMetres(float feet) { return feet == core::NoAltitude ? 0.0 : feet * 0.3048; }

// The layout of one waypoint type, offsets -1 when the type lacks the field.
struct WaypointLayout {
    const char* Type;
    std::size_t Size;       // whole record, or the fixed part of the string types
    bool Strings;           // ident (and comment) are zero-terminated strings after the fixed part
    int Ident, Lat, Comment;
    int Symbol, SymbolBytes;
    int Display;
    int Altitude;           // 16-bit metres (D150..D155) or single metres (D108, D109)
};

// For the types with strings the ident offset equals the size of the fixed part, because the
// strings start right behind it. They have no comment offset, since the comment is found by
// counting zeros. In D103, for example, the position is at 6, the comment at 18, a one-byte symbol
// at 58 and the display at 59.
constexpr WaypointLayout kLayouts[] = {
    {"D100", 58, false, 0, 6, 18, -1, 0, -1, -1},    {"D101", 63, false, 0, 6, 18, 62, 1, -1, -1},
    {"D102", 64, false, 0, 6, 18, 62, 2, -1, -1},    {"D103", 60, false, 0, 6, 18, 58, 1, 59, -1},
    {"D104", 65, false, 0, 6, 18, 62, 2, 64, -1},    {"D105", 10, true, 10, 0, -1, 8, 2, -1, -1},
    {"D106", 24, true, 24, 14, -1, 22, 2, -1, -1},   {"D107", 65, false, 0, 6, 18, 58, 1, 59, -1},
    {"D108", 48, true, 48, 24, -1, 4, 2, 2, 32},     {"D109", 52, true, 52, 24, -1, 4, 2, 2, 32},
    {"D150", 115, false, 0, 9, 75, -1, 0, -1, 17},   {"D151", 124, false, 0, 6, 18, -1, 0, -1, 118},
    {"D152", 124, false, 0, 6, 18, -1, 0, -1, 118},  {"D154", 126, false, 0, 6, 18, 124, 2, -1, 118},
    {"D155", 127, false, 0, 6, 18, 124, 2, 126, 118},
};

const WaypointLayout* FindLayout(const std::string& type)
{
    for (const WaypointLayout& l : kLayouts)
        if (type == l.Type) return &l;
    return nullptr;
}

// Translates the record's code to the program's display number. D104 and D155 use 3 for 0 and 5
// for 2. D109 keeps the number in bits 5 and 6, so 31 gives 0, 63 gives 1 and 95 gives 2.
int DecodeDisplay(const std::string& type, unsigned char code)
{
    if (type == "D104" || type == "D155") {
        if (code == 3 || code > 5) return 0;
        if (code == 5) return 2;
        return code;
    }
    if (type == "D109") return (code >> 5) & 3;
    return code;
}

// The counterpart of DecodeDisplay: 0, 1 and 2 come back unchanged after encoding and decoding.
// For D109 the low five bits are set in all three codes.
unsigned char EncodeDisplay(const std::string& type, int display)
{
    if (display < 0) display = 0;
    if (type == "D104" || type == "D155") {
        if (display == 0 || display > 5) return 3;
        if (display == 2) return 5;
        return static_cast<unsigned char>(display);
    }
    if (type == "D109") return display == 1 ? 63 : display == 2 ? 95 : 31;
    return static_cast<unsigned char>(display);
}

// The subclass, depth, distance, state and country fields that D108 and D109 share.
void FillD108Common(std::string& d)
{
    // The record was filled with zeros before, and in these fields zero would be a value, so they
    // get the patterns for "none" or "unknown" instead.
    for (std::size_t i = 12; i < 24; ++i) d[i] = static_cast<char>(0xFF);
    PutF32(d, 36, kUnknownMetres);
    PutF32(d, 40, kUnknownMetres);
    PutBlanks(d, 44, 4);
}

}  // namespace

// +180 degrees would be 2147483648, one more than 32 bits can hold, so it is limited to
// 2147483647. The negated comparison also catches a value that is not a number and gives it the
// minimum, since converting it would be undefined.
std::int32_t DegreesToSemicircles(double degrees)
{
    const double v = std::round(degrees * kSemicirclesPerDegree);
    if (!(v >= std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

double SemicirclesToDegrees(std::int32_t semicircles) { return semicircles / kSemicirclesPerDegree; }

// Both 0 and all bits set stand for a missing time and give day number 0, which
// DateTimeToGarminTime turns back into 0. One day of 86400 seconds gives 32874.
double GarminTimeToDateTime(std::uint32_t seconds)
{
    if (seconds == 0 || seconds == 0xFFFFFFFFu) return 0;
    return seconds / 86400.0 + kGarminEpochDay;
}

std::uint32_t DateTimeToGarminTime(double dayNumber)
{
    if (dayNumber == 0) return 0;
    // Rounding is needed because fractions of a day are seldom exact, and cutting off could lose a
    // second. Dates before the epoch, beyond 32 bits or not a number end up as 0.
    const double v = std::round((dayNumber - kGarminEpochDay) * 86400.0);
    if (!(v >= 0 && v <= 4294967295.0)) return 0;
    return static_cast<std::uint32_t>(v);
}

float GarminAltitudeToFeet(float metres)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(metres);
    // The range test is written in the negative so that a value that is not a number also counts
    // as unknown.
    if (bits == 0x69045951u || bits == 0x69030681u || !(metres <= 100000.0f && metres >= -10000.0f))
        return core::NoAltitude;
    return static_cast<float>(metres * kFeetPerMetre);
}

// The limit applies to the converted feet: 9987 m is about 32766 feet and is kept, while 9988 m is
// about 32769 feet and counts as unknown.
float GarminShortAltitudeToFeet(std::int16_t metres)
{
    const double feet = metres * kFeetPerMetre;
    return feet >= 32767 || feet < -30000 ? core::NoAltitude : static_cast<float>(feet);
}

// Takes the settings and the time once, so the record routines depend only on their arguments. The
// name length is always positive, which the conversion to an unsigned size in GarminDecodeWaypoint
// relies on.
GarminRecordSettings CurrentGarminRecordSettings()
{
    GarminRecordSettings s;
    s.NameLength = core::TheSettings().WaypointNameLength > 0 ? core::TheSettings().WaypointNameLength : 6;
    s.Cs2 = core::TheSettings().WaypointCharsetCode == "cs2";
    s.SymbolSet = core::TheSettings().SymbolSetName;
    s.Now = core::LocalTimeNow();
    return s;
}

// The field ends at its width or at the first zero, whichever comes first, so leftovers behind a
// zero are not read.
std::string ReadGarminText(std::string_view field, std::size_t width)
{
    field = field.substr(0, width);
    return core::TrimBlanks(std::string(field.substr(0, field.find('\0'))));
}

// Strings are counted from 1 and only the first 200 bytes are searched. In "AB", zero, "CD", zero
// the second string is "CD" and the third is empty. A last string without a zero runs to the end
// of the area.
std::string GarminNthString(std::string_view area, int n, std::size_t maximum)
{
    area = area.substr(0, 200);
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t zero = area.find('\0', start);
        if (zero == std::string_view::npos) return {};
        start = zero + 1;
    }
    if (start > area.size()) return {};
    const std::string_view rest = area.substr(start);
    return core::Truncated(core::TrimBlanks(std::string(rest.substr(0, rest.find('\0')))), maximum);
}

// The zero comes on top of the maximum, so the result has up to maximum + 1 bytes.
std::string GarminVarString(const std::string& text, std::size_t maximum)
{
    return text.substr(0, maximum) + std::string(1, '\0');
}

std::string PutGarminIdent(const std::string& name) { return core::PadWithSpaces(name, 6).substr(0, 6); }

// A blank comment is replaced by the waypoint's date and time. The result is always 40 bytes:
// text, zero, then blanks. A comment of 40 characters or more fills the field and has no zero,
// which ReadGarminText allows for.
std::string PutGarminComment(const std::string& comment, double date)
{
    std::string text = comment;
    if (core::TrimBlanks(text).empty()) {
        const data::CalendarTime t = data::DecodeDayNumber(date);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02d-%s-%02d %02d:%02d", t.day, data::MonthAbbreviation(t.month),
                      t.year % 100, t.hour, t.minute);
        text = buffer;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += '\0';
    return core::PadWithSpaces(core::UpperCaseText(text), 40).substr(0, 40);
}

namespace {
bool AllowedIdentChar(char c, bool cs2)
{
    return c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (cs2 && (c == ' ' || c == '+'));
}
}  // namespace

// Capitals come first because lower-case letters are not in the allowed set. "Home 1" becomes
// "HOME-1", or "HOME 1" with cs2. A name of blanks alone gives "WPT" and the number. The length is
// not limited here; the callers cut to their field.
std::string GarminWaypointIdent(const std::string& name, int number, bool cs2)
{
    std::string text = name;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text = core::UpperCaseText(text);
    for (char& c : text)
        if (!AllowedIdentChar(c, cs2)) c = '-';
    return text.empty() ? "WPT" + std::to_string(number) : text;
}

std::string GarminRouteIdent(const std::string& name, int routeNumber, bool cs2)
{
    std::string text = core::TrimBlanks(name).empty() ? "ROUTE " + std::to_string(routeNumber) : name;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text = core::UpperCaseText(text) + std::string(1, '\0');
    text = core::PadWithSpaces(text, 20).substr(0, 20);
    // The zero and the blanks must survive, since they end and pad the 20-byte field. Blanks
    // inside the name are therefore kept even without cs2, unlike in GarminWaypointIdent.
    for (char& c : text)
        if (c != '\0' && c != ' ' && !AllowedIdentChar(c, cs2)) c = '-';
    return text;
}

// An unknown type shows a message, while a record that is too short only returns false. The values
// are reset first, so fields the type lacks keep their defaults.
bool GarminDecodeWaypoint(const std::string& type, std::string_view data, const GarminRecordSettings& settings,
                          GarminWaypointValues& v)
{
    v = GarminWaypointValues{};
    const WaypointLayout* l = FindLayout(type);
    if (!l) {
        platform::ShowMessage(core::ResourceString("GPS is not supported for Waypoint download"));
        return false;
    }
    if (data.size() < l->Size) return false;
    const std::size_t nameLength = static_cast<std::size_t>(settings.NameLength);
    if (l->Strings) {
        const std::string_view area = data.substr(static_cast<std::size_t>(l->Ident));
        v.Name = GarminNthString(area, 1, nameLength);
        if (type != "D105") v.Comment = GarminNthString(area, 2, 40);
    } else {
        // Fixed records have six bytes for the name whatever the settings say; the configured name
        // length applies to the string types only.
        v.Name = ReadGarminText(data.substr(0), 6);
        v.Comment = ReadGarminText(data.substr(static_cast<std::size_t>(l->Comment)), 40);
    }
    v.Lat = Round5(SemicirclesToDegrees(I32At(data, static_cast<std::size_t>(l->Lat))));
    v.Lon = Round5(SemicirclesToDegrees(I32At(data, static_cast<std::size_t>(l->Lat) + 4)));
    // Types without a symbol field pass -1 on to the symbol lookup.
    int code = -1;
    if (l->Symbol >= 0)
        code = l->SymbolBytes == 1 ? static_cast<unsigned char>(data[static_cast<std::size_t>(l->Symbol)])
                                   : U16At(data, static_cast<std::size_t>(l->Symbol));
    if (l->Display >= 0) v.Display = DecodeDisplay(type, static_cast<unsigned char>(data[static_cast<std::size_t>(l->Display)]));
    if (l->Altitude >= 0) {
        const auto at = static_cast<std::size_t>(l->Altitude);
        v.Altitude = l->Strings ? GarminAltitudeToFeet(F32At(data, at)) : GarminShortAltitudeToFeet(I16At(data, at));
    }
    // None of the values read here is a date, so the waypoint gets the time at which the settings
    // were taken.
    v.Date = settings.Now;
    v.Symbol = GarminCodeToSymbol(code, settings.SymbolSet);
    return true;
}

// The type is checked before data is touched, so an unknown type leaves the caller's buffer alone.
// After that the order matters: zero fill, texts, common fields by offset, then the bytes special
// to the type.
bool GarminEncodeWaypoint(const std::string& type, const GarminWaypointValues& v, const GarminRecordSettings& settings,
                          std::string& data)
{
    const WaypointLayout* l = FindLayout(type);
    if (!l) {
        platform::ShowMessage(core::ResourceString("GPS is not supported for Waypoint upload"));
        return false;
    }
    int symbol = SymbolToGarminCode(v.Symbol, settings.SymbolSet);
    // A code too large for the type becomes 0. In the single byte of D101 the code 300 would
    // otherwise be stored as 44, a different symbol.
    if ((type == "D101" && symbol > 255) || ((type == "D103" || type == "D107") && symbol > 15)) symbol = 0;
    const std::string name = GarminWaypointIdent(v.Name, v.Number, settings.Cs2);
    const double metres = AltitudeMetres(v.Altitude);
    std::string comment = v.Comment;
    int colour = 0;
    // In D107 a leading mark in the comment selects the colour and is not sent as text: "-R-Camp"
    // gives colour 1 and the comment "Camp". Other starts leave the comment whole and the colour
    // 0.
    if (type == "D107" && comment.size() >= 3) {
        const std::string mark = core::UpperCaseText(comment.substr(0, 3));
        colour = mark == "-R-" ? 1 : mark == "-G-" ? 2 : mark == "-B-" ? 3 : 0;
        if (colour) comment.erase(0, 3);
    }

    data.assign(l->Size, '\0');
    if (l->Strings) {
        data += GarminVarString(name, static_cast<std::size_t>(settings.NameLength));
        // The strings are recognized by their order alone, so the ones that are not filled must
        // still be present as single zeros: one for D106, four after the comment for D108 and
        // D109.
        if (type == "D106") data += std::string(1, '\0');
        if (type == "D108" || type == "D109") data += GarminVarString(comment, 40) + std::string(4, '\0');
    } else {
        PutText(data, 0, PutGarminIdent(name));
        PutText(data, static_cast<std::size_t>(l->Comment), PutGarminComment(comment, v.Date));
    }
    PutPosition(data, static_cast<std::size_t>(l->Lat), v.Lat, v.Lon);
    if (l->Symbol >= 0) Put(data, static_cast<std::size_t>(l->Symbol), static_cast<std::uint32_t>(symbol), l->SymbolBytes);
    if (l->Display >= 0) data[static_cast<std::size_t>(l->Display)] = static_cast<char>(EncodeDisplay(type, v.Display));
    if (type == "D107") data[64] = static_cast<char>(colour);
    if (type == "D108") {
        data[1] = static_cast<char>(0xFF);
        data[3] = 0x60;
        FillD108Common(data);
        PutF32(data, 32, static_cast<float>(std::round(metres)));
    } else if (type == "D109") {
        data[0] = 1;
        data[3] = 0x70;
        FillD108Common(data);
        PutF32(data, 32, static_cast<float>(metres));
    } else if (type == "D150") {
        PutBlanks(data, 6, 2);
        data[8] = 4;
        // These 56 blanks fill bytes 19 to 74, from behind the altitude up to the comment at 75.
        PutBlanks(data, 19, 24 + 2 + 30);
    } else if (type == "D151" || type == "D152" || type == "D154" || type == "D155") {
        // These 56 blanks fill bytes 62 to 117, from behind the comment up to the altitude at 118.
        PutBlanks(data, 62, 30 + 24 + 2);
        PutBlanks(data, 120, 2);
        data[123] = type == "D151" ? 2 : 4;
    }
    // The string types have stored their altitude as a float above. The step through the signed
    // type keeps negative heights, so -5 m becomes FB FF.
    if (l->Altitude >= 0 && !l->Strings)
        Put(data, static_cast<std::size_t>(l->Altitude), static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(metres))), 2);
    return true;
}

// D200 is the number alone, D201 the number and a 20-byte name, and D202 only a zero-terminated
// name. The number is sent as its low eight bits, and for D202 it is not sent at all.
bool GarminEncodeRouteHeader(const std::string& type, int routeNumber, const std::string& name, bool cs2,
                             std::string& data)
{
    const std::string title = core::TrimBlanks(name).empty() ? "Route " + std::to_string(routeNumber) : name;
    data = std::string(1, static_cast<char>(routeNumber & 0xFF));
    if (type == "D200") return true;
    if (type == "D201") {
        data += GarminRouteIdent(title, routeNumber, cs2);
        return true;
    }
    if (type == "D202") {
        data = GarminVarString(title, 25);
        return true;
    }
    platform::ShowMessage(core::ResourceString("GPS not supported for Route upload"));
    return false;
}

// A number of -1 with a true result means that the type carries none, as with D202.
bool GarminDecodeRouteHeader(const std::string& type, std::string_view data, int& number, std::string& name)
{
    number = -1;
    name.clear();
    if (type == "D200" || type == "D201") {
        if (data.size() < (type == "D201" ? 21u : 1u)) return false;  // number, then a 20-character comment
        number = static_cast<unsigned char>(data[0]);
        if (type == "D201") name = ReadGarminText(data.substr(1), 20);
        return true;
    }
    if (type == "D202") {
        if (data.find('\0') == std::string_view::npos) return false;  // the name ends in its record
        name = GarminNthString(data, 1, 25);
        return true;
    }
    platform::ShowMessage(core::ResourceString("GPS not supported for Route download"));
    return false;
}

std::string GarminRouteLinkD210()
{
    std::string d(21, '\0');
    d[0] = 3;
    for (std::size_t i = 8; i < 20; ++i) d[i] = static_cast<char>(0xFF);
    return d;
}

// Both types start with the position and keep bytes 8 to 11 for the time, which stays zero in
// D300. The segment mark is the last byte, at 12 or 20. An unknown altitude is sent as 0.
bool GarminEncodeTrackPoint(const std::string& type, const GarminTrackPointValues& p, std::string& data)
{
    if (type != "D300" && type != "D301") {
        platform::ShowMessage(core::ResourceString("GPS not supported for Track upload"));
        return false;
    }
    data.assign(type == "D300" ? 13 : 21, '\0');
    PutPosition(data, 0, p.Lat, p.Lon);
    if (type == "D300") {
        data[12] = static_cast<char>(p.NewSegment ? 1 : 0);
        return true;
    }
    Put(data, 8, DateTimeToGarminTime(p.Date), 4);
    PutF32(data, 12, static_cast<float>(AltitudeMetres(p.Altitude)));
    data[20] = static_cast<char>(p.NewSegment ? 1 : 0);
    return true;
}

bool GarminDecodeTrackPoint(const std::string& type, std::string_view data, GarminTrackPointValues& p)
{
    if (type != "D300" && type != "D301") {
        platform::ShowMessage(core::ResourceString("GPS not supported for Track download"));
        return false;
    }
    // The size test comes before the unchecked reads and before p is changed. Longer records are
    // accepted and their extra bytes ignored.
    if (data.size() < (type == "D300" ? 13u : 21u)) return false;
    p.Lat = Round5(SemicirclesToDegrees(I32At(data, 0)));
    p.Lon = Round5(SemicirclesToDegrees(I32At(data, 4)));
    p.Date = GarminTimeToDateTime(U32At(data, 8));
    if (type == "D300") {
        p.Altitude = core::NoAltitude;
        p.NewSegment = data[12] ? 1 : 0;
    } else {
        p.Altitude = GarminAltitudeToFeet(F32At(data, 12));
        p.NewSegment = data[20] ? 1 : 0;
    }
    return true;
}

std::string GarminEncodeTrackHeader(const std::string& name)
{
    return std::string{1, static_cast<char>(0xFF)} + GarminVarString(name, 25);
}

bool GarminDecodeTrackHeader(std::string_view data, std::string& name)
{
    name.clear();
    // Display and colour bytes, then the name, which ends in the record.
    if (data.size() < 3 || data.find('\0', 2) == std::string_view::npos) return false;
    name = GarminNthString(data.substr(2), 1, 25);
    return true;
}

bool GarminDecodeAlmanac(std::string_view data, GarminAlmanac& a)
{
    if (data.size() < kGarminAlmanacSize) return false;
    a.Week = U16At(data, 0);
    for (std::size_t i = 0; i < 10; ++i) a.Values[i] = F32At(data, 2 + 4 * i);
    return true;
}

// The values are passed on as received, neither converted nor rounded, so the position is in
// radians here and not in degrees as for waypoints. Bytes between the listed offsets are skipped.
bool GarminDecodePvt(std::string_view data, GarminPvt& p)
{
    if (data.size() < kGarminPvtSize) return false;
    p.AltitudeAboveEllipsoid = F32At(data, 0);
    p.FixType = U16At(data, 16);
    p.LatRadians = F64At(data, 26);
    p.LonRadians = F64At(data, 34);
    p.East = F32At(data, 42);
    p.North = F32At(data, 46);
    p.Up = F32At(data, 50);
    p.MslHeight = F32At(data, 54);
    return true;
}

}  // namespace gps
