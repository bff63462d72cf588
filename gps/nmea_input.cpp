// The NMEA decoders: sentence dispatch with the RMC > GGA > GLL precedence, the
// checksum rule, the fix values, depth sentences and files, and the exchange file.
#include "gps/nmea_input.h"
#include "core/globals.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/distance_bearing.h"
#include "data/map_calibration.h"

#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/track_dates.h"
#include "geodesy/magnetic_variation.h"
#include "gps/gps_window_links.h"
#include "gps/nmea_host.h"
#include "gps/position_source.h"
#include "gps/receiver_drivers.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

namespace gps {

FixState& FixStateOf()
{
    static FixState state;
    return state;
}

void ResetState() { FixStateOf() = FixState{}; }
const platform::StateReset nmeaInputReset{"gps/nmea_input", ResetState};

namespace {

// The entered variation of the map, else the variation model's value (east positive).
double VariationAt(double lat, double lon)
{
    return geodesy::MagneticVariationAt(lat, lon, data::ManualMagneticVariation());
}

}  // namespace

namespace {

// Sentences are read in place: a received line is decoded many times a second, so the
// decoders look into it rather than copy its fields.
using View = std::string_view;

constexpr core::TColor clGreen = 0x008000;
constexpr double kFeetPerMetre = 3.2808;
constexpr double kKmPerNauticalMile = 1.852;
// A VTG sentence with neither speed field: passed on as the speed, which the fix window
// shows as not known.
constexpr double kSpeedNotGiven = 777.0;

enum class SentenceKind { Rmc, Gga, GgaFixWindow, Gll, Vtg, Dbt, Dpt, Other };

View TrimmedBlanks(View text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == View::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool Blank(View text) { return text.find_first_not_of(' ') == View::npos; }

// The numbers receivers send ([-]digits[.digits]) read directly; they read the same
// through the shared lenient readers, which take every other form.
bool PlainDecimal(View text, double& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, fractionDigits = 0;
    bool dot = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits <= 15) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (dot) ++fractionDigits;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    // Up to 15 digits and 22 decimals, mantissa and power of ten are exact doubles and
    // one division rounds correctly, as the full conversion does.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= 15 && fractionDigits <= 22) {
        const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
        value = negative ? -magnitude : magnitude;
        return true;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// core::TextToFloat of a part of a sentence.
double TextToFloat(View text)
{
    if (text.empty()) return 0.0;
    double value = 0.0;
    return PlainDecimal(text, value) ? value : core::TextToFloat(std::string(text));
}

// The bytes of an 8-byte word that equal `byte`: the high bit of each of them set, no other
// bit (the sums stay within their bytes).
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ (0x0101010101010101ULL * byte);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// A sentence scanned once for its commas and the "*" of its checksum. Its fields are
// those of the sentence without the checksum, read with the rules of the shared
// comma-field readers (a missing or empty field gives the default).
class NmeaFields {
public:
    explicit NmeaFields(View line) : line_(line), bodyEnd_(line.size())
    {
        std::size_t i = 0;
        // Eight bytes at a time where their order in a word is known: every received
        // sentence is scanned, twice for a GGA.
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + 8 <= line.size(); i += 8) {
                std::uint64_t word;
                std::memcpy(&word, line.data() + i, sizeof word);
                for (std::uint64_t commas = BytesEqual(word, ','); commas != 0; commas &= commas - 1)
                    AddComma(i + static_cast<std::size_t>(std::countr_zero(commas)) / 8);
                if (bodyEnd_ == line.size())
                    if (const std::uint64_t stars = BytesEqual(word, '*'); stars != 0)
                        bodyEnd_ = i + static_cast<std::size_t>(std::countr_zero(stars)) / 8;
            }
        }
        for (; i < line.size(); ++i) {
            if (line[i] == ',')
                AddComma(i);
            else if (line[i] == '*' && bodyEnd_ == line.size())
                bodyEnd_ = i;
        }
    }
    // Commas of the whole line, checksum included.
    int Commas() const { return commas_; }
    // Field n of the whole line, running past the checksum's "*".
    View LineField(int n) const
    {
        if (n < 1 || n > kKeptCommas || n - 1 > commas_) return {};
        const std::size_t start = n == 1 ? 0 : comma_[n - 2] + 1;
        const std::size_t end = n - 1 < commas_ ? comma_[n - 1] : line_.size();
        return line_.substr(start, end - start);
    }
    View Text(int n, View def) const
    {
        const View raw = Raw(n);
        return raw.empty() ? def : TrimmedBlanks(raw);
    }
    double Float(int n, double def) const
    {
        const View raw = Raw(n);
        if (raw.empty()) return def;
        double value = 0.0;
        return PlainDecimal(raw, value) ? value : core::GetCommaFloat(std::string(raw), 1, def);
    }
    int Int(int n, int def) const
    {
        const View raw = Raw(n);
        if (raw.empty()) return def;
        if (raw.size() <= 9 && std::all_of(raw.begin(), raw.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            int value = 0;
            for (char c : raw) value = value * 10 + (c - '0');
            return value;
        }
        return core::GetCommaInt(std::string(raw), 1, def);
    }

private:
    // The decoders read no field past the fifteenth.
    static constexpr int kKeptCommas = 16;

    void AddComma(std::size_t at)
    {
        if (commas_ < kKeptCommas) comma_[static_cast<std::size_t>(commas_)] = at;
        ++commas_;
    }

    View Raw(int n) const
    {
        const View field = LineField(n);
        if (field.empty()) return {};
        const std::size_t start = static_cast<std::size_t>(field.data() - line_.data());
        return start >= bodyEnd_ ? View() : field.substr(0, bodyEnd_ - start);
    }

    View line_;
    std::size_t bodyEnd_;
    int commas_ = 0;
    std::array<std::size_t, kKeptCommas> comma_;
};

// Whole numbers and feet from received text, held within the range of their types.
int RoundToInt(double v)
{
    if (!(v == v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}
float ToFeet(double v)
{
    if (!(v == v)) return core::NoAltitude;
    return static_cast<float>(std::clamp(v, -3.0e38, 3.0e38));
}

double Into360(double angle)
{
    if (angle < 0.0) angle += 360.0;
    if (angle >= 360.0) angle -= 360.0;
    return angle;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The sentence from start ("$" or "!") ends at star in "*" and exactly two hex digits (of
// either case) that are the XOR of the characters between the two.
bool ChecksumHolds(View line, std::size_t start, std::size_t star)
{
    if (line.size() - star - 1 != 2) return false;
    const int hi = HexDigit(line[star + 1]), lo = HexDigit(line[star + 2]);
    if (hi < 0 || lo < 0) return false;
    unsigned x = 0;
    for (std::size_t i = start + 1; i < star; ++i) x ^= static_cast<unsigned char>(line[i]);
    return static_cast<int>(x) == hi * 16 + lo;
}

// "<$gprmc>": the first field of the sentence in lower case, built only when a text
// that shows it is written.
class SentenceTag {
public:
    explicit SentenceTag(View line)
    {
        const View first = line.substr(0, line.find(','));
        first_ = first.empty() ? "xxx" : TrimmedBlanks(first);
    }
    std::string Str() const
    {
        std::string tag = "<";
        for (char c : first_) tag.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        return tag + ">";
    }

private:
    View first_;
};

std::string PanelText() { return NmeaHost().StatusPanelText(1); }
void SetPanelText(const std::string& text) { NmeaHost().SetStatusPanelText(1, text); }
// "<text>" of a resource string (appended in place: GCC 12 misreads "<" + string).
std::string Bracketed(const char* english)
{
    std::string text = "<";
    text += core::ResourceString(english);
    text += '>';
    return text;
}
// The tag (and "<no fix>") is appended to status panel 1 only when it already shows
// something.
void AppendToPanel(const SentenceTag& tag, bool noFix)
{
    const std::string current = PanelText();
    if (!current.empty()) SetPanelText(current + tag.Str() + (noFix ? Bracketed("no fix") : ""));
}
void ShowChecksumError(const SentenceTag& tag) { SetPanelText(PanelText() + tag.Str() + "<CSum Error>"); }

void SetFixLamp(bool valid, core::TColor validColour)
{
    FixState& state = FixStateOf();
    state.FixLampColour = state.FixLampColour == core::clWhite ? (valid ? validColour : core::clRed) : core::clWhite;
}

// Depth of a DBT sentence in feet: the metres field, else the feet field; core::NoAltitude
// when neither is given.
double DbtDepthFeet(const NmeaFields& body)
{
    double depth = body.Float(4, core::NoAltitude);
    View unit = body.Text(5, "M");
    if (depth == core::NoAltitude) {
        depth = body.Float(2, core::NoAltitude);
        unit = body.Text(3, "F");
    }
    if (depth != core::NoAltitude && unit == "M") depth *= kFeetPerMetre;
    return depth;
}

// The time of day of two-digit fields (hhmmss, ddmmyy) as a fraction of a day.
double TimeOfDay(View hhmmss)
{
    auto part = [&](std::size_t at) { return at < hhmmss.size() ? TextToFloat(hhmmss.substr(at, 2)) : 0.0; };
    return part(0) / 24.0 + part(2) / 1440.0 + part(4) / 86400.0;
}

// The sentence's hhmmss on the UTC day that puts it nearest to now (blank: now itself):
// a fix from just before midnight read just after it belongs to the day before.
double SentenceTime(double now, View hhmmss)
{
    if (Blank(hhmmss)) return now;
    const double time = TimeOfDay(hhmmss);
    double day = std::floor(now);
    const double fromNow = time - (now - day);
    if (fromNow > 0.5) day -= 1.0;
    else if (fromNow < -0.5) day += 1.0;
    return day + time;
}

// An RMC's own date (ddmmyy, in the century nearest to now) with its time; without a
// valid date or time, as SentenceTime.
double RmcFixTime(double now, View ddmmyy, View hhmmss)
{
    const bool digits = ddmmyy.size() == 6 && std::all_of(ddmmyy.begin(), ddmmyy.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digits || Blank(hhmmss)) return SentenceTime(now, hhmmss);
    const auto two = [&](std::size_t at) { return (ddmmyy[at] - '0') * 10 + (ddmmyy[at + 1] - '0'); };
    const int nowYear = data::DecodeDayNumber(now).year;
    int year = nowYear - nowYear % 100 + two(4);
    if (year > nowYear + 50) year -= 100;
    else if (year < nowYear - 50) year += 100;
    double day = 0.0;
    if (!data::EncodeDayNumber(year, two(2), two(0), 0, 0, 0, day)) return SentenceTime(now, hhmmss);
    return day + TimeOfDay(hhmmss);
}

// The configured make reports course 0 when stopped (its last course stands then). Asked
// only at rest: finding the make compares names, too slow for every sentence.
bool CourseZeroAtRest()
{
    const ReceiverDriver* driver = ConfiguredReceiver();
    return driver && driver->courseZeroAtRest;
}

// A latitude and longitude within their ranges.
bool PositionInRange(double lat, double lon) { return std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0; }

double PositionToDegrees(View text, View hemisphere)
{
    auto dot = text.find('.');
    if (dot == View::npos) dot = text.size();
    const std::size_t minutesAt = dot >= 2 ? dot - 2 : 0;
    const double degrees = TextToFloat(text.substr(0, minutesAt));
    const double minutes = TextToFloat(text.substr(minutesAt));
    double value = degrees + minutes / 60.0;
    if (hemisphere == "S" || hemisphere == "W") value = -value;
    return value;
}

std::string ProgramFile(const std::string& name)
{
    return platform::ResolveFileNoCase(core::TheProgramFiles().ProgramFolder, name);
}

// The depth that another program leaves in "mmDepth.dat" while "mmDepth.flg" exists.
void ReadDepthFile()
{
    FixState& state = FixStateOf();
    if (!NmeaHost().DepthFileFound() ||
        !platform::FileExistsNoCase(core::TheProgramFiles().ProgramFolder, "mmDepth.flg"))
        return;
    {
        std::ifstream file(ProgramFile("mmDepth.dat"), std::ios::binary);
        std::string line;
        if (file && core::ReadTextLine(file, line)) {
            line = core::TrimBlanks(line.substr(0, 80));
            const std::string upper = core::UpperCaseText(line);
            if (upper.size() >= 6 && upper.compare(3, 3, "DBT") == 0) {
                const double depth = DbtDepthFeet(NmeaFields(line));
                state.AltitudeFt = ToFeet(std::nearbyint(depth));
            }
        }
    }
    std::remove(ProgramFile("mmDepth.flg").c_str());
}

// A fix of a position sentence: position and time, and the altitude when one is known
// (only the negative marker means none: 777 ft is a height a GGA can give).
Fix PositionFix(double lat, double lon, double time)
{
    FixState& state = FixStateOf();
    Fix fix;
    fix.valid = Fix::Position | Fix::Time;
    fix.latitude = lat;
    fix.longitude = lon;
    fix.timeUtc = time;
    if (state.AltitudeFt != core::NoAltitude) {
        fix.valid |= Fix::Altitude;
        fix.altitudeFt = state.AltitudeFt;
    }
    return fix;
}

// Speed, and the courses that are known (not NoCourse).
void SetVelocity(Fix& fix, double knots, double course, double magneticCourse)
{
    fix.valid |= Fix::Speed;
    fix.speedKnots = knots;
    if (course != NoCourse) {
        fix.valid |= Fix::Course;
        fix.course = course;
    }
    if (magneticCourse != NoCourse) {
        fix.valid |= Fix::MagneticCourse;
        fix.magneticCourse = magneticCourse;
    }
}

void SetQuality(Fix& fix, int quality)
{
    fix.valid |= Fix::Quality;
    fix.quality = quality;
}

struct BusyMark {
    BusyMark() { FixStateOf().PositionDecodeBusy = true; }
    ~BusyMark() { FixStateOf().PositionDecodeBusy = false; }
};

void DecodeRmc(View line, const SentenceTag& tag)
{
    FixState& state = FixStateOf();
    const NmeaFields body(line);
    if (body.Commas() < 11) return;
    if (!NmeaChecksumOk(line)) {
        ShowChecksumError(tag);
        return;
    }
    const View status = body.Text(3, "V");
    // The position is checked before the lamp and the panel say that a fix came.
    const View latText = body.Text(4, "999");
    const View lonText = body.Text(6, "999");
    const bool positionGiven = latText != "999" && lonText != "999";
    const double lat = positionGiven ? PositionToDegrees(latText, body.Text(5, "")) : 0.0;
    const double lon = positionGiven ? PositionToDegrees(lonText, body.Text(7, "")) : 0.0;
    const bool positionUsable = positionGiven && PositionInRange(lat, lon);
    AppendToPanel(tag, status != "A" || !positionUsable);
    SetFixLamp(status == "A" && positionUsable, core::clLime);
    if (status != "A" && !NmeaHost().IgnoreValidDataFlag()) return;

    state.FixTimeText.assign(body.Text(2, "").substr(0, 6));
    if (!positionGiven) return;
    state.FixLatitude = lat;
    state.FixLongitude = lon;
    if (!positionUsable) return;

    state.FixSpeedKnots = body.Float(8, 0.0);
    state.FixCourse = body.Float(9, NoCourse);
    if (state.FixSpeedKnots == 0.0 && CourseZeroAtRest())
        state.FixCourse = state.DecoderLastCourse;
    else
        state.DecoderLastCourse = state.FixCourse;

    state.MagVar = body.Float(11, geodesy::kNoMagneticVariation);
    if (body.Text(12, "") == "W") state.MagVar = -state.MagVar;
    if (core::IsMarkerEitherSign(state.MagVar)) state.MagVar = VariationAt(state.FixLatitude, state.FixLongitude);

    double magneticCourse = NoCourse;
    if (state.FixCourse != NoCourse && state.MagVar != geodesy::kNoMagneticVariation)
        magneticCourse = Into360(state.FixCourse - state.MagVar);

    state.FixTime = RmcFixTime(state.FixTime, body.Text(10, ""), state.FixTimeText);  // FixTime holds UTC now here
    ConvertFixToMapDatum(state.FixLatitude, state.FixLongitude);
    Fix fix = PositionFix(state.FixLatitude, state.FixLongitude, state.FixTime);
    SetVelocity(fix, state.FixSpeedKnots, state.FixCourse, magneticCourse);
    SetQuality(fix, status == "A" ? Fix::GpsFix : Fix::NoFix);
    ReceiverPositions().Publish(fix);
}

void DecodeGll(View line, const SentenceTag& tag)
{
    FixState& state = FixStateOf();
    const NmeaFields body(line);
    if (body.Commas() < 4) return;
    if (!NmeaChecksumOk(line)) {
        ShowChecksumError(tag);
        return;
    }
    state.FixLampColour = state.FixLampColour == core::clWhite ? clGreen : core::clWhite;
    state.FixLatitude = PositionToDegrees(body.Text(2, "0000.00"), body.Text(3, ""));
    state.FixLongitude = PositionToDegrees(body.Text(4, "0000.00"), body.Text(5, ""));
    const bool valid = (state.FixLatitude != 0.0 || state.FixLongitude != 0.0) &&
                       PositionInRange(state.FixLatitude, state.FixLongitude);
    state.FixTime = platform::GetClock().UtcNow();
    if (valid) {
        ConvertFixToMapDatum(state.FixLatitude, state.FixLongitude);
        ReceiverPositions().Publish(PositionFix(state.FixLatitude, state.FixLongitude, state.FixTime));
    }
    AppendToPanel(tag, !valid);
}

void DecodeGgaFixWindow(View line)
{
    FixState& state = FixStateOf();
    state.FixQualityText = "----";
    state.FixSatellites = 0;
    state.FixHdop = 0.0;
    state.DgpsAge = 0;
    state.DgpsStation = "----";
    const bool depthInUse = NmeaHost().DepthFileFound() || state.DepthSeen;
    if (!depthInUse) state.AltitudeFt = 0.0f;
    const NmeaFields body(line);
    if (body.Commas() < 14 || !NmeaChecksumOk(line)) return;
    const View quality = body.Text(7, "0");
    if (quality == "0") state.FixQualityText = core::ResourceString("Invalid");
    if (quality == "1") state.FixQualityText = core::ResourceString("GPS Fix");
    if (quality == "2") state.FixQualityText = core::ResourceString("DGPS Fix");
    if (quality != "0") {
        state.FixSatellites = body.Int(8, 0);
        state.FixHdop = body.Float(9, 0.0);
        state.DgpsAge = RoundToInt(body.Float(14, 0.0));
        // The station field runs up to the checksum's "*"; 20 characters at most.
        const View station = TrimmedBlanks(body.LineField(15));
        const auto star = station.find('*');
        if (star == View::npos || star == 0)
            state.DgpsStation = "----";
        else
            state.DgpsStation.assign(station.substr(0, std::min<std::size_t>(star, 20)));
        double altitude = body.Float(10, core::NoAltitude);
        if (body.Text(11, "M") == "M" && altitude != core::NoAltitude) altitude *= kFeetPerMetre;
        if (!depthInUse) state.AltitudeFt = ToFeet(std::nearbyint(altitude));
    }
    if (FixStatusView* view = CurrentFixStatusView())
        view->ShowFixStatus(state.FixQualityText, state.FixSatellites, state.DgpsStation, state.DgpsAge, state.FixHdop);
}

void DecodeGga(View line, const SentenceTag& tag)
{
    FixState& state = FixStateOf();
    const NmeaFields body(line);
    if (body.Commas() < 7) return;
    const View quality = body.Text(7, "0");
    if (!NmeaChecksumOk(line)) {
        ShowChecksumError(tag);
        return;
    }
    // A fix quality without a position, or with one out of range, is no fix.
    const bool positionGiven = !Blank(body.Text(3, "")) && !Blank(body.Text(5, ""));
    const double lat = PositionToDegrees(body.Text(3, "0000.00"), body.Text(4, ""));
    const double lon = PositionToDegrees(body.Text(5, "0000.00"), body.Text(6, ""));
    const bool positionUsable = positionGiven && PositionInRange(lat, lon);
    AppendToPanel(tag, quality == "0" || !positionUsable);
    SetFixLamp(quality != "0" && positionUsable, core::clLime);
    if (!positionGiven || (quality == "0" && !NmeaHost().IgnoreValidDataFlag())) return;
    state.FixTimeText.assign(body.Text(2, "").substr(0, 6));
    state.FixLatitude = lat;
    state.FixLongitude = lon;
    if (!positionUsable) return;
    state.FixTime = SentenceTime(state.FixTime, state.FixTimeText);  // FixTime holds UTC now here
    ConvertFixToMapDatum(state.FixLatitude, state.FixLongitude);
    Fix fix = PositionFix(state.FixLatitude, state.FixLongitude, state.FixTime);
    SetQuality(fix, quality == "2" ? Fix::DgpsFix : quality == "0" ? Fix::NoFix : Fix::GpsFix);
    ReceiverPositions().Publish(fix);
}

void DecodeVtg(View line, const SentenceTag& tag)
{
    FixState& state = FixStateOf();
    const NmeaFields body(line);
    if (body.Commas() < 7) return;
    if (!NmeaChecksumOk(line)) {
        ShowChecksumError(tag);
        return;
    }
    // The knots field, else the km/h field; neither: the speed is unknown.
    state.FixSpeedKnots = body.Float(6, kSpeedNotGiven);
    if (state.FixSpeedKnots == kSpeedNotGiven) {
        const double kmh = body.Float(8, kSpeedNotGiven);
        if (kmh != kSpeedNotGiven) state.FixSpeedKnots = kmh / kKmPerNauticalMile;
    }
    state.FixCourse = body.Float(2, NoCourse);
    double magneticCourse = body.Float(4, NoCourse);
    if (state.FixCourse != NoCourse && magneticCourse != NoCourse) {
        // magnetic = true - variation: the variation keeps its sign (east positive).
        double variation = Into360(state.FixCourse - magneticCourse);
        if (variation > 180.0) variation -= 360.0;
        state.MagVar = variation;
    } else {
        state.MagVar = VariationAt(state.FixLatitude, state.FixLongitude);
        if (state.FixCourse != NoCourse && !core::IsMarkerEitherSign(state.MagVar))
            magneticCourse = Into360(state.FixCourse - state.MagVar);
        else if (magneticCourse != NoCourse && !core::IsMarkerEitherSign(state.MagVar))
            state.FixCourse = Into360(magneticCourse + state.MagVar);
    }
    if (state.FixSpeedKnots == 0.0 && CourseZeroAtRest())
        state.FixCourse = state.DecoderLastCourse;
    else
        state.DecoderLastCourse = state.FixCourse;
    state.LastCourse = state.FixCourse;
    Fix fix;
    SetVelocity(fix, state.FixSpeedKnots, state.FixCourse, magneticCourse);
    ReceiverPositions().Publish(fix);
}

void DecodeDepth(SentenceKind kind, View rawLine, const SentenceTag& tag)
{
    FixState& state = FixStateOf();
    if (!core::TheSettings().UseDepthSentence || NmeaFields(rawLine).Commas() < 2) return;
    const std::string line = core::TrimBlanks(std::string(rawLine));
    const std::string upper = core::UpperCaseText(line);
    const char* wanted = kind == SentenceKind::Dbt ? "DBT" : "DPT";
    if (upper.size() < 6 || upper.compare(3, 3, wanted) != 0) return;
    if (!NmeaChecksumOk(line)) {
        ShowChecksumError(tag);
        return;
    }
    if (!state.DepthSeen) {
        NmeaHost().ShowDepthCaption(core::ResourceString("Depth"));
        state.DepthSeen = true;
    }
    const NmeaFields body(line);
    double depth;
    if (kind == SentenceKind::Dbt) {
        depth = DbtDepthFeet(body);
    } else {
        depth = body.Float(2, core::NoAltitude);
        if (depth != core::NoAltitude) depth *= kFeetPerMetre;
    }
    state.AltitudeFt = ToFeet(depth);
    NmeaHost().ShowAltitudeReadout(DepthReadoutText(depth));
}

void Decode(SentenceKind kind, View line)
{
    FixState& state = FixStateOf();
    NmeaInputHost& host = NmeaHost();
    if (host.AppClosing()) return;
    const bool positionKind = kind == SentenceKind::Rmc || kind == SentenceKind::Gga || kind == SentenceKind::Gll;
    if (positionKind && state.PositionDecodeBusy) {
        host.SetStatusPanelText(1, Bracketed("busy"));
        return;
    }
    std::optional<BusyMark> busy;
    if (positionKind) busy.emplace();

    state.FixTime = platform::GetClock().UtcNow();
    state.FixTimeText.clear();
    state.MagVar = geodesy::kNoMagneticVariation;
    ReadDepthFile();
    const SentenceTag tag(line);

    switch (kind) {
    case SentenceKind::Rmc: DecodeRmc(line, tag); break;
    case SentenceKind::Gll: DecodeGll(line, tag); break;
    case SentenceKind::GgaFixWindow: DecodeGgaFixWindow(line); break;
    case SentenceKind::Gga: DecodeGga(line, tag); break;
    case SentenceKind::Vtg: DecodeVtg(line, tag); break;
    case SentenceKind::Dbt:
    case SentenceKind::Dpt: DecodeDepth(kind, line, tag); break;
    case SentenceKind::Other: break;
    }
    if (kind == SentenceKind::Rmc || kind == SentenceKind::Gga || kind == SentenceKind::Gll || kind == SentenceKind::Vtg)
        if (FixStatusView* view = CurrentFixStatusView())
            view->ShowFixPosition(state.FixLatitude, state.FixLongitude, state.FixSpeedKnots, state.FixCourse);
}

// The decoding of one line from the exchange file or another program ($GP talker only).
void DispatchGpSentence(const std::string& line, bool vtgCountsAsGga)
{
    FixState& state = FixStateOf();
    const std::string upper = core::UpperCaseText(line);
    auto starts = [&](const char* tag) { return upper.rfind(tag, 0) == 0; };
    if (starts("$GPRMC")) {
        state.RmcSeen = true;
        Decode(SentenceKind::Rmc, line);
    } else if (starts("$GPGGA")) {
        state.GgaSeen = true;
        Decode(SentenceKind::GgaFixWindow, line);
        if (!state.RmcSeen) Decode(SentenceKind::Gga, line);
    } else if (starts("$GPGLL")) {
        if (!state.RmcSeen && !state.GgaSeen) Decode(SentenceKind::Gll, line);
    } else if (starts("$GPVTG")) {
        if (vtgCountsAsGga) state.GgaSeen = true;
        if (!state.RmcSeen) Decode(SentenceKind::Vtg, line);
    }
}

}  // namespace

std::string DepthReadoutText(double depthFt)
{
    if (core::IsMarkerEitherSign(depthFt)) return "???";
    const bool metres = core::IsUnit(core::TheSettings().AltitudeUnit, "Meters");
    return core::TrimBlanks(core::FormatFixed(metres ? depthFt * 0.3048 : depthFt, 15, 1)) +
           core::ResourceString(metres ? "m" : "ft");
}

void ResetNmeaInput()
{
    FixState& state = FixStateOf();
    state.RmcSeen = false;
    state.GgaSeen = false;
}

bool NmeaChecksumOk(View line)
{
    if (!core::TheSettings().CheckNmeaChecksum) return true;
    const auto star = line.find('*');
    if (star == View::npos) {
        // The exchange file and other programs may send the address in lower case.
        const std::string kind = line.size() >= 6 ? core::UpperCaseText(std::string(line.substr(3, 3))) : "";
        return kind != "RMC" && kind != "RMA" && kind != "GGA";
    }
    return ChecksumHolds(line, 0, star);
}

bool IsChecksummedSentence(std::string_view line)
{
    if (line.size() < 4 || line[line.size() - 3] != '*') return false;
    const std::size_t star = line.size() - 3;
    // What comes before the sentence's start is line noise, logged as it came.
    const std::size_t start = line.find_last_of("$!", star);
    return start != View::npos && ChecksumHolds(line, start, star);
}

double NmeaTimeToDateTime(const std::string& hhmmss) { return SentenceTime(platform::GetClock().UtcNow(), hhmmss); }

// The position from the receiver's datum (the Garmin PVT datum, else the NMEA datum) to the
// working datum.
void ConvertFixToMapDatum(double lat, double lon)
{
    FixState& state = FixStateOf();
    state.Lat = lat;
    state.Lon = lon;
    const int receiverDatum =
        GarminFramesConfigured() ? core::TheMapSession().GpsDatumIndex : core::TheMapSession().NmeaOutputDatumIndex;
    geodesy::ConvertDatum(receiverDatum, core::TheMapSession().SourceDatumIndex, state.Lat, state.Lon);
}

void DecodeNmeaSentence(const std::string& kind, const std::string& line)
{
    SentenceKind k = SentenceKind::Other;
    if (kind == "rmc") k = SentenceKind::Rmc;
    else if (kind == "gll") k = SentenceKind::Gll;
    else if (kind == "gga1") k = SentenceKind::GgaFixWindow;
    else if (kind == "gga") k = SentenceKind::Gga;
    else if (kind == "vtg") k = SentenceKind::Vtg;
    else if (kind == "dbt") k = SentenceKind::Dbt;
    else if (kind == "dpt") k = SentenceKind::Dpt;
    Decode(k, line);
}

void ProcessNmeaLine(const std::string& received)
{
    FixState& state = FixStateOf();
    if (core::IsBlank(received)) return;
    // Line ends are dropped wherever they stand; as a rule they only close the line.
    View line = received;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::string joined;
    if (line.find('\r') != View::npos || line.find('\n') != View::npos) {
        joined.reserve(received.size());
        for (char c : received)
            if (c != '\r' && c != '\n') joined.push_back(c);
        line = joined;
    }
    if (line.size() <= 7) return;
    const auto dollar = line.find('$');
    if (dollar != View::npos && dollar > 0) line = line.substr(dollar, 250);
    const auto rmc = line.find("$GPRMC");
    if (rmc != View::npos && rmc > 0) line = line.substr(rmc, 250);

    state.DataLampColour = state.DataLampColour == core::clWhite ? core::clBlue : core::clWhite;
    NmeaHost().SetStatusPanelText(1, "<nmea> ");
    if (!NmeaHost().MovingMapOn()) return;
    // The traffic window lists input only while its input flag is on: no copy otherwise.
    if (NmeaWindowShowsInput) ListReceivedNmeaLine(std::string(line));

    if (line[0] != '$' || line.size() < 6) return;
    const View kind = line.substr(3, 3);
    if (kind == "RMC" || kind == "RMA") {
        state.RmcSeen = true;
        Decode(SentenceKind::Rmc, line);
    } else if (kind == "GGA") {
        state.GgaSeen = true;
        Decode(SentenceKind::GgaFixWindow, line);
        if (!state.RmcSeen) Decode(SentenceKind::Gga, line);
    } else if (kind == "GLL") {
        if (!state.RmcSeen && !state.GgaSeen) Decode(SentenceKind::Gll, line);
    } else if (kind == "VTG") {
        if (!state.RmcSeen) Decode(SentenceKind::Vtg, line);
    } else if (kind == "DBT") {
        Decode(SentenceKind::Dbt, line);
    } else if (kind == "DPT") {
        Decode(SentenceKind::Dpt, line);
    }
}

void ReadPositionExchangeFile()
{
    if (!platform::FileExistsNoCase(core::TheProgramFiles().ProgramFolder, "mmfile.flg")) return;
    const std::string panel = NmeaHost().StatusPanelText(1);
    NmeaHost().SetStatusPanelText(1, panel.empty() ? "<file>" : "");
    {
        std::ifstream file(ProgramFile("mmfile.dat"), std::ios::binary);
        std::string raw;
        while (file && core::ReadTextLine(file, raw)) {
            const std::string line = core::TrimBlanks(raw);
            DispatchGpSentence(line, true);
            if (line.size() >= 6 && line[0] == '$') {
                if (line.compare(3, 3, "DBT") == 0) Decode(SentenceKind::Dbt, line);
                if (line.compare(3, 3, "DPT") == 0) Decode(SentenceKind::Dpt, line);
            }
        }
    }
    std::remove(ProgramFile("mmfile.flg").c_str());
}

void ProcessExternalNmeaSentence(const std::string& sentence)
{
    NmeaInputHost& host = NmeaHost();
    if (!host.MovingMapOn()) return;
    const std::string line = core::TrimBlanks(sentence);
    const std::string panel = host.StatusPanelText(1);
    host.SetStatusPanelText(1, panel.empty() ? (host.MessageInput() ? "<msg>" : "<file>") : "");
    DispatchGpSentence(line, false);
}

void ProcessPvtFix(double lat, double lon, double speedKmh, double course, double altitudeFt)
{
    FixState& state = FixStateOf();
    try {
        state.AltitudeFt = ToFeet(std::nearbyint(altitudeFt));
        state.MagVar = VariationAt(lat, lon);
        const double magneticCourse = Into360(course - state.MagVar);
        state.FixTime = platform::GetClock().UtcNow();
        const double knots = speedKmh * 0.5399568035;
        state.LastCourse = course;
        Fix fix = PositionFix(lat, lon, state.FixTime);
        SetVelocity(fix, knots, course, magneticCourse);
        ReceiverPositions().Publish(fix);
    } catch (...) {
        // A failing consumer must not end the position stream.
    }
}

}  // namespace gps
