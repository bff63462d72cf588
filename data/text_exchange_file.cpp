// Text exchange files: coordinate codes both ways, the line layouts and the four commands.
#include "data/text_exchange_file.h"
#include "core/unknown_values.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/distance_bearing.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/atomic_file.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/object_tables.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "data/wp_text_file.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/national_grids.h"
#include "geodesy/transverse_mercator.h"
#include "data/map_calibration.h"
#include "platform/cp1252.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>

namespace data {

namespace {

// Fields of a line, split at every comma and trimmed; missing ones read as `def`.
struct Fields {
    // Holds at least one entry, even for an empty line, because the constructor stores a field
    // before it looks for the end.
    std::vector<std::string> f;
    explicit Fields(std::string_view line)
    {
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = line.find(',', start);
            // At the last field comma is npos, and substr cuts the huge length at the end of the
            // line. A line ending in a comma therefore gets an empty last field, which At treats
            // like a missing one.
            f.push_back(core::TrimBlanks(std::string(line.substr(start, comma - start))));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    std::string At(std::size_t n, const std::string& def = "") const  // 1-based
    {
        // A present but blank field also gives def, so callers can't tell "a,,b" from a line that
        // stops early. Asking past the end is allowed, which lets ParseTextFile read optional
        // trailing fields without checking the length.
        return n >= 1 && n <= f.size() && !f[n - 1].empty() ? f[n - 1] : def;
    }
};

// How many comma fields a position takes; the three-field codes put a zone or grid letters before
// easting and northing. ParseTextFile uses the count to find the date, and FormatTextCoordinates
// to decide whether to write the zone, so it must agree with what ReadCoordinates consumes.
int CoordinateFieldCount(const std::string& code)
{
    if (code == "UTM" || code == "BNG" || code == "IG") return 3;
    if (code == "DMX") return 4;
    if (code == "DMSX") return 6;
    return 2;
}

// The comparison is case-sensitive and on the whole text; ParseTextFile upper-cases the code
// first.
bool KnownCode(const std::string& code)
{
    for (const char* c : TextCoordinateCodes)
        if (code == c) return true;
    return false;
}

// Whole metres toward zero; a grid that failed (not a number) writes 0.
std::string Truncated(double v)
{
    // Converting a double that is not finite or is out of range to long long is undefined, hence
    // the test and the clamp before the cast. For example 1234.9 gives "1234" and -0.5 gives "0",
    // so a caller that needs the sign of a small value must write it itself.
    return std::to_string(std::isfinite(v) ? static_cast<long long>(std::clamp(v, -1e15, 1e15)) : 0LL);
}

// Minutes or seconds as the packed forms carry them: two digits and three decimals.
std::string PackedPart(double value)
{
    // The text has to be exactly "dd.ddd" before the point is cut out at index 2. 5.25 is
    // formatted as "5.250", which is five characters long, padded to "05.250" and returned as
    // "05250".
    std::string text = FormatRealField(value, 0, 3);
    if (text.size() == 5) text = "0" + text;
    return text.substr(0, 2) + text.substr(3, 3);
}

std::string Packed(double value, bool seconds)
{
    const double a = std::fabs(value);
    const double degrees = std::trunc(a);
    // The sign comes from the value and not from the truncated degrees, which would lose it: -0.5
    // becomes "-0." and then "30000" for 30 minutes.
    std::string out = (value < 0 ? "-" : "") + Truncated(degrees) + ".";
    const double minutes = (a - degrees) * 60.0;
    if (!seconds) return out + PackedPart(minutes);
    // With seconds, the whole minutes take two digits and the seconds follow without a separator.
    // 12.5125 has 30.75 minutes, so 30 and 45.000 give "12.3045000", which
    // ParsePackedDegreesMinutesSeconds turns back into 12.5125.
    const double whole = std::trunc(minutes);
    return out + core::PadLeftZeros(Truncated(whole), 2) + PackedPart((minutes - whole) * 60.0);
}

// The same split as Packed, but with the parts as separate comma fields: 12.5125 gives 12, 30 and
// 45.000 with seconds. The decimals argument applies to the minutes form; seconds are written with
// three decimals whatever it says.
std::string Sexagesimal(double value, bool seconds, int decimals)
{
    const double a = std::fabs(value);
    const double degrees = std::trunc(a);
    const std::string head = (value < 0 ? "-" : "") + Truncated(degrees) + ",";
    const double minutes = (a - degrees) * 60.0;
    if (!seconds) return head + FormatRealField(minutes, 6, decimals);
    const double whole = std::trunc(minutes);
    return head + Truncated(whole) + "," + FormatRealField((minutes - whole) * 60.0, 6, 3);
}

// Degrees of DMX / DMSX fields: magnitudes added, the sign from the degrees field.
double FromSexagesimal(const std::string& d, const std::string& m, const std::string& s)
{
    const double value = std::fabs(core::TextToFloat(d)) + std::fabs(core::TextToFloat(m)) / 60.0 +
                         std::fabs(core::TextToFloat(s)) / 3600.0;
    // The sign is read from the text because "-0" parses to a zero that no comparison with 0 would
    // find negative. "-0", "30", "0" gives -0.5.
    return !d.empty() && d[0] == '-' ? -value : value;
}

// Reads the coordinate fields starting at field `first`; false when the code is none of
// the twelve or the user grid has not been given.
bool ReadCoordinates(const Fields& f, std::size_t first, const std::string& code, int datum,
                     const TextUserGrid* grid, double& lat, double& lon)
{
    lat = lon = 0.0;
    // Stands in for a missing or blank number, so a short line reads as coordinate 0 here and is
    // not refused.
    const std::string zero = "000.00000";
    // Counts from 0 at the first coordinate field. For codes with a zone, num(0) would be the zone
    // text, so their easting and northing are num(1) and num(2).
    auto num = [&](std::size_t k) { return core::TextToFloat(f.At(first + k, zero)); };
    if (code == "D") {
        lat = num(0), lon = num(1);
    } else if (code == "DM") {
        lat = ParsePackedDegreesMinutes(f.At(first, zero)), lon = ParsePackedDegreesMinutes(f.At(first + 1, zero));
    } else if (code == "DMS") {
        lat = ParsePackedDegreesMinutesSeconds(f.At(first, zero));
        lon = ParsePackedDegreesMinutesSeconds(f.At(first + 1, zero));
    } else if (code == "DMX") {
        lat = FromSexagesimal(f.At(first, "0"), f.At(first + 1, "0"), "0");
        lon = FromSexagesimal(f.At(first + 2, "0"), f.At(first + 3, "0"), "0");
    } else if (code == "DMSX") {
        lat = FromSexagesimal(f.At(first, "0"), f.At(first + 1, "0"), f.At(first + 2, "0"));
        lon = FromSexagesimal(f.At(first + 3, "0"), f.At(first + 4, "0"), f.At(first + 5, "0"));
    } else if (code == "UTM") {
        geodesy::UtmToLatLon(f.At(first).substr(0, 4), "", lat, num(1), num(2), lon, datum);
    } else if (code == "BNG") {
        geodesy::BngToLatLon(f.At(first), lat, lon, num(1), num(2), datum);
    } else if (code == "IG") {
        geodesy::IrishGridToLatLon(f.At(first), lat, lon, num(1), num(2), datum);
    } else if (code == "NZG") {
        // The one grid conversion here that takes no datum; the file's datum has no influence on
        // this step.
        geodesy::NzmgToLatLon(lat, lon, num(0), num(1));
    } else if (code == "SG") {
        geodesy::SwedishGridToLatLon(lat, lon, datum, num(0), num(1));
    } else if (code == "SUI") {
        geodesy::SwissGridToLatLon(lat, lon, datum, num(0), num(1));
    } else if (code == "USER") {
        // Null until ParseTextFile has passed a USER GRID line. The caller then counts the line as
        // skipped, the same as for an unknown code.
        if (!grid) return false;
        geodesy::UserTmToLatLon(lat, lon, datum, grid->OriginLat, grid->CentralMeridian, grid->ScaleFactor,
                                grid->FalseEasting, grid->FalseNorthing, num(0), num(1));
    } else {
        return false;
    }
    return true;
}

bool Piece(const std::string& text, std::size_t at, std::size_t n, int& value)
{
    // The test on the start keeps substr from throwing on a short text. A piece cut off by the end
    // of the text is still tried with the characters that are there.
    return at < text.size() && core::TryStrToInt(text.substr(at, n), value);
}

// "MM/DD/YYYY" and "HH:MM:SS[.mmm]": a blank date is now; a bad date today; a bad time now.
double ReadDateTime(const std::string& date, const std::string& time, double now)
{
    if (date.empty()) return now;
    int month, day, year, hour, minute, second, ms = 0;
    double day0 = 0.0;
    // The parts are taken from fixed positions and the separators are not looked at, so
    // "05/17/2024" and "05-17-2024" read alike, but "5/17/2024" does not fit the positions. The
    // order of the tests matters: EncodeDayNumber is reached once all three numbers have been
    // read.
    if (!Piece(date, 0, 2, month) || !Piece(date, 3, 2, day) || !Piece(date, 6, 4, year) ||
        !EncodeDayNumber(year, month, day, 0, 0, 0, day0))
        day0 = std::floor(now);
    // A date without a time is placed at noon, not midnight.
    const std::string t = time.empty() ? "12:00:00" : time;
    double timeOfDay = 0.0;
    // Day 0 of the day numbering is 30 December 1899, so encoding the time on that day gives just
    // the fraction of a day, 0.5 for 12:00:00, ready to be added to day0. When it fails, the date
    // already read is dropped as well.
    if (!Piece(t, 0, 2, hour) || !Piece(t, 3, 2, minute) || !Piece(t, 6, 2, second) ||
        !EncodeDayNumber(1899, 12, 30, hour, minute, second, timeOfDay))
        return now;
    // In "12:34:56.789" the point is at index 8 and the milliseconds start at 9, so a text of nine
    // characters or fewer has none.
    if (t.size() > 9) Piece(t, 9, 3, ms);
    return day0 + timeOfDay + ms / 86400000.0;
}

std::string DateTimeFields(double date, bool milliseconds)
{
    // Rounding to whole milliseconds comes before the split, so that a carry runs through to the
    // date: 23:59:59.9996 becomes 00:00:00.000 of the next day. Rounding the seconds separately
    // could give 60.
    const long long totalMs = std::llround(date * 86400000.0);
    const long long dayMs = 86400000LL;
    // Division rounded down, also for dates before day 0, which keeps msOfDay between 0 and
    // 86399999. For -1 ms the day is -1 and msOfDay is 86399999; plain integer division would give
    // day 0 and a negative time.
    const long long days = totalMs >= 0 ? totalMs / dayMs : -((-totalMs + dayMs - 1) / dayMs);
    const long long msOfDay = totalMs - days * dayMs;
    const CalendarTime c = DecodeDayNumber(double(days));
    auto two = [](long long v) { return core::PadLeftZeros(std::to_string(v), 2); };
    std::string out = two(c.month) + "/" + two(c.day) + "/" + core::PadLeftZeros(std::to_string(c.year), 4) + "," +
                      two(msOfDay / 3600000) + ":" + two(msOfDay / 60000 % 60) + ":" + two(msOfDay / 1000 % 60);
    if (milliseconds) out += "." + core::PadLeftZeros(std::to_string(msOfDay % 1000), 3);
    return out;
}

std::string AltitudeField(float feet)
{
    // Altitudes are held in feet and written in metres, so 1000 feet becomes "304.8". The unknown
    // altitude must be tested before the conversion, which would turn its marker into an ordinary
    // number.
    return feet == core::NoAltitude ? "-9999" : FormatRealField(feet * 0.3048, 0, 1);
}

float AltitudeFromField(const std::string& text, double feetPerMetre)
{
    const double metres = std::clamp(core::TextToFloat(text), -1e6, 1e6);
    // Both markers are compared in the file's unit, before scaling. The clamp above leaves -9999
    // unchanged, so it can't hide the marker that AltitudeField writes.
    if (metres == -9999.0 || metres == core::NoAltitude) return core::NoAltitude;
    return static_cast<float>(metres * feetPerMetre);
}

// The letter of a symbol: 65 + symbol, modulo 256; one that would break the line or its
// fields (a comma or a control character) is written "A".
char SymbolLetter(int symbol)
{
    const unsigned char c = static_cast<unsigned char>((65 + symbol) & 0xFF);
    return c == ',' || c < 32 || c == 127 ? 'A' : static_cast<char>(c);
}

std::string Trailing(double value, int decimals) { return FormatRealField(value, 0, decimals); }

}  // namespace

// Two digits after the point are whole minutes and the rest are their decimals. "-12.30450" splits
// into "-12" and "30450", which reads as 30.450 minutes, giving -12.5075. The minus is looked for
// in the degrees text, so "-0.30000" keeps its sign and gives -0.5.
double ParsePackedDegreesMinutes(const std::string& text)
{
    const std::size_t point = text.find('.');
    const std::string degrees = text.substr(0, point);
    const std::string rest = point == std::string::npos ? "" : text.substr(point + 1);
    const double minutes = core::TextToFloat(rest.substr(0, 2) + "." + (rest.size() > 2 ? rest.substr(2) : ""));
    const double value = std::fabs(core::TextToFloat(degrees)) + std::fabs(minutes) / 60.0;
    return degrees.find('-') != std::string::npos ? -value : value;
}

// After the point come two digits of minutes, two of whole seconds and then decimals of a second.
// "12.3045000" gives 30 minutes and 45.000 seconds, so 12.5125. The size tests let a shorter text
// through, because substr throws when it starts beyond the end.
double ParsePackedDegreesMinutesSeconds(const std::string& text)
{
    const std::size_t point = text.find('.');
    const std::string degrees = text.substr(0, point);
    const std::string rest = point == std::string::npos ? "" : text.substr(point + 1);
    const double minutes = core::TextToFloat(rest.substr(0, 2));
    const double seconds = core::TextToFloat((rest.size() > 2 ? rest.substr(2, 2) : "") + "." +
                                            (rest.size() > 4 ? rest.substr(4) : ""));
    const double value =
        std::fabs(core::TextToFloat(degrees)) + std::fabs(minutes) / 60.0 + std::fabs(seconds) / 3600.0;
    return degrees.find('-') != std::string::npos ? -value : value;
}

std::string FormatTextCoordinates(const std::string& code, double lat, double lon, int datum,
                                  const TextUserGrid& grid, bool track)
{
    std::string zone;
    double e = 0.0, n = 0.0;
    if (code == "D") return FormatRealField(lat, 11, 6) + "," + FormatRealField(lon, 11, 6);
    if (code == "DM") return Packed(lat, false) + "," + Packed(lon, false);
    if (code == "DMS") return Packed(lat, true) + "," + Packed(lon, true);
    // Minutes get four decimals for track points and three for waypoints; the other codes ignore
    // the track flag.
    if (code == "DMX") return Sexagesimal(lat, false, track ? 4 : 3) + "," + Sexagesimal(lon, false, track ? 4 : 3);
    if (code == "DMSX") return Sexagesimal(lat, true, 3) + "," + Sexagesimal(lon, true, 3);
    if (code == "UTM") geodesy::LatLonToUtm(zone, e, n, lat, lon, datum);
    else if (code == "BNG") geodesy::LatLonToBng(zone, e, n, lat, lon, datum);
    else if (code == "IG") geodesy::LatLonToIrishGrid(zone, e, n, lat, lon, datum);
    else if (code == "NZG") geodesy::LatLonToNzmg(e, n, lat, lon);
    else if (code == "SG") geodesy::LatLonToSwedishGrid(e, n, datum, lat, lon);
    else if (code == "SUI") geodesy::LatLonToSwissGrid(e, n, datum, lat, lon);
    else if (code == "USER")
        geodesy::LatLonToUserTm(e, n, datum, grid.OriginLat, grid.CentralMeridian, grid.ScaleFactor, grid.FalseEasting,
                                grid.FalseNorthing, lat, lon);
    else return {};
    // Grid positions are cut to whole metres, so writing and reading back can move a point by up
    // to a metre on either axis.
    const std::string en = Truncated(e) + "," + Truncated(n);
    return CoordinateFieldCount(code) == 3 ? zone + "," + en : en;
}

std::vector<std::string> TextFormatCodes(const std::string& format)
{
    std::vector<std::string> codes;
    for (const char* c : TextCoordinateCodes)
        if (format.find(std::string("(") + c + ")") != std::string::npos) codes.push_back(c);
    return codes;
}

std::string TextUserGridLine(const TextUserGrid& g)
{
    // An unset parameter becomes an empty field and not a 0, and ParseTextFile turns an empty
    // field back into ParamUnset. Both sides must keep this, or an unset value would come back as
    // a real one.
    auto field = [](double v, int decimals) {
        return v == core::ParamUnset ? std::string() : FormatRealField(v, 16, decimals);
    };
    return "USER GRID," + field(g.OriginLat, 9) + "," + field(g.CentralMeridian, 9) + "," + field(g.ScaleFactor, 9) +
           "," + field(g.FalseEasting, 2) + "," + field(g.FalseNorthing, 2) + ",";
}

std::string FormatTextWaypointLine(const std::vector<std::string>& codes, const std::string& name, double lat,
                                   double lon, int datum, const TextUserGrid& grid, double date,
                                   const std::string& description, int symbol, int garminDisplay, float altitudeFeet)
{
    std::string line = "WP";
    // A position block for each chosen code, the name repeated in it. With one code the line runs
    // in the order ParseTextFile reads: code, name, coordinates, date, time, description, symbol
    // letter, display letter, altitude. Names and descriptions have their commas encoded because
    // Fields splits at every comma.
    for (const std::string& code : codes)
        line += "," + code + "," + core::EncodeCommas(name) + "," +
                FormatTextCoordinates(code, lat, lon, datum, grid, false);
    line += "," + DateTimeFields(date, false) + "," + core::EncodeCommas(description) + "," + SymbolLetter(symbol) +
            "," +
            (garminDisplay == 1   ? "S"
             : garminDisplay == 2 ? "C"
                                  : "N") +
            "," + AltitudeField(altitudeFeet);
    return line;
}

std::string TextFileDatum(std::string_view bytes)
{
    LineCursor lines(bytes);
    std::string_view line;
    while (lines.Next(line)) {
        const Fields f(line);
        if (core::UpperCaseText(f.At(1)) != "DATUM") continue;
        const std::string name = core::Truncated(f.At(2), 100);
        // The first Datum line decides: an unknown name there gives WGS 84, and later Datum lines
        // are not looked at.
        return geodesy::IsKnownDatum(name) ? name : "WGS 84";
    }
    return "WGS 84";
}

TextParse ParseTextFile(std::string_view bytes, bool track, int fileDatum, double now)
{
    TextParse out;
    TextUserGrid grid;
    bool gridGiven = false;
    LineCursor lines(bytes);
    std::string_view view;
    while (lines.Next(view)) {
        const Fields f(view);
        const std::string kind = core::UpperCaseText(f.At(1));
        // Applies to the lines after it, since the file is read once from top to bottom. USER
        // positions above the first such line are skipped, and a later one replaces the grid for
        // what follows.
        if (kind == "USER GRID") {
            auto param = [&](std::size_t n) { return f.At(n).empty() ? core::ParamUnset : core::TextToFloat(f.At(n)); };
            grid = {param(2), param(3), param(4), param(5), param(6)};
            gridGiven = true;
            continue;
        }
        const bool wanted = track ? kind == "TP" || kind == "TRACKPOINT" : kind == "WP" || kind == "WAYPOINT";
        // Headers, blank lines and records of the other kind are passed over without being
        // counted; SkippedLines counts wanted records whose position could not be read.
        if (!wanted) continue;
        const std::string code = core::UpperCaseText(f.At(2));
        // A waypoint line has the name in field 3, a track point line has its coordinates there.
        const std::size_t first = track ? 3 : 4;
        double lat, lon;
        if (!KnownCode(code) || !ReadCoordinates(f, first, code, fileDatum, gridGiven ? &grid : nullptr, lat, lon)) {
            ++out.SkippedLines;
            continue;
        }
        // Dropped here without adding to SkippedLines; ReportSkipped reports the count in OffEarth
        // with a reason of its own.
        if (!out.OffEarth.Accept(lat, lon)) continue;
        // For a UTM waypoint, first is 4 and the position takes three fields, so the date is field
        // 7 and the time field 8.
        const std::size_t after = first + std::size_t(CoordinateFieldCount(code));
        const double date = ReadDateTime(f.At(after), f.At(after + 1), now);
        if (track) {
            ParsedTrackPoint p;
            p.Lat = lat, p.Lon = lon, p.Date = date;
            p.NewSegment = core::StrToIntDef(f.At(after + 2, "0"), 0);
            p.Altitude = AltitudeFromField(f.At(after + 3, "-777"), 3.2808);
            out.Points.push_back(p);
            continue;
        }
        TextWaypoint w;
        // Must follow the split into fields; decoding the line earlier would bring back commas
        // that separate nothing.
        w.Name = core::DecodeCommas(f.At(3));
        w.Lat = lat, w.Lon = lon, w.Date = date;
        w.Description = core::DecodeCommas(f.At(after + 2));
        // Through unsigned char, so that letters above 127 keep their number: symbol 100 is
        // written as byte 165 and comes back as 100, where a signed char would give -156. The
        // default "A" also ensures there is a first character to read.
        w.Symbol = static_cast<unsigned char>(f.At(after + 3, "A")[0]) - 65;
        const std::string display = core::UpperCaseText(f.At(after + 4, "N"));
        // -1 stands for "not given" and makes the import keep the display format from the
        // settings.
        w.GarminDisplay = display == "S" ? 1 : display == "C" ? 2 : -1;
        // The factor is finer than the one for track points: 1000 m becomes about 3280.84 feet
        // here and 3280.8 feet in a track.
        w.Altitude = AltitudeFromField(f.At(after + 5, "-777"), 3.2808398950131233596);
        out.Waypoints.push_back(std::move(w));
    }
    return out;
}

TextFileExchangeState& TextFileState()
{
    // Built on first use, so code that runs during static initialization can already call it.
    static TextFileExchangeState state;
    return state;
}

void ResetTextFileState() { TextFileState() = {}; }
const platform::StateReset textExchangeFileReset{"data/text_exchange_file", ResetTextFileState};

TextFileWindows& TextFileWindowHooks()
{
    // No reset: seams only, which the test programs and shut-down empty
    static TextFileWindows hooks;
    return hooks;
}

namespace {

const char* const kNoUserGrid[] = {"A map with a User Grid is not loaded or",
                                   "a User Grid is not configured as the Alternate Grid",
                                   "so the data cannot be Exported in this format"};

// Options from the export window; false when it was not closed with Save, when the
// format hands the job to the receiver's own text writer (which then runs its own save
// dialog), or when no user grid is there.
bool ExportOptions(const platform::Hook<void()>& show, void (*waypointPlusWriter)(bool), TextUserGrid& grid)
{
    TextFileExchangeState& s = TextFileState();
    // Cleared before the window is shown, so that an earlier Save can't count for this run; the
    // same holds for the datum and format, which start from the map's datum and "DMX".
    s.TextExportConfirmed = false;
    s.TextFileDatumName = DatumNameOf(core::TheMapSession().SourceDatumIndex);
    s.TextFileFormat = "DMX";
    show();
    if (!s.TextExportConfirmed) return false;
    if (s.TextFileFormat.find("Waypoint+") != std::string::npos) {
        waypointPlusWriter(true);
        return false;
    }
    const bool user = s.TextFileFormat.find("(USER)") != std::string::npos;
    const bool mapTm = data::Calibration().MapProjectionName == "Transverse Mercator";
    // A user grid can come from a Transverse Mercator map or from the session's own grid; the
    // export is refused when neither is there.
    if (user && !mapTm && core::TheMapSession().PositionFormat != "user") {
        platform::ShowMessage(core::ResourceString(kNoUserGrid[0]) + "\r\n" + core::ResourceString(kNoUserGrid[1]) +
                              "\r\n " + core::ResourceString(kNoUserGrid[2]));
        return false;
    }
    // The map's own projection takes precedence over the session's user grid. For formats without
    // USER the session values are filled in but have no effect on the file.
    if (user && mapTm)
        grid = {geodesy::MapProjection().ProjOriginLat, geodesy::MapProjection().ProjCentralMeridian,
                geodesy::MapProjection().ProjScaleFactor, geodesy::MapProjection().ProjFalseEasting,
                geodesy::MapProjection().ProjFalseNorthing};
    else
        grid = {core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0,
                core::TheMapSession().UserGridK0, core::TheMapSession().UserGridX0, core::TheMapSession().UserGridY0};
    return true;
}

// The save dialog; a name without extension gets ".txt".
bool ExportPath(std::string& path)
{
    platform::FileDialog& dialog = core::FileDialogs().SaveGarminTextFile;
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    path = dialog.FileName;
    // The point is looked for in the file name alone, so a folder such as "my.maps" does not count
    // as an extension: "my.maps/trip" becomes "my.maps/trip.txt".
    if (core::ExtractFileName(path).find('.') == std::string::npos) path += ".txt";
    dialog.FileName = path;
    return true;
}

bool WriteExport(const std::string& path, const std::string& bytes, const char* doneText)
{
    try {
        WriteFileAtomically(path, bytes);
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        return false;
    }
    data::StoreStatus().SetStatusText(0, core::ResourceString(doneText));
    return true;
}

// The datum line names the datum the positions are converted into, spelt as the datum table
// spells it (the name the user typed may differ in case, or name no datum at all), so that
// an import, which matches the name exactly, reads the file in that datum.
std::string ExportHead(const TextUserGrid& grid, int datum)
{
    const TextFileExchangeState& s = TextFileState();
    std::string out;
    AppendFileLine(out, "Datum," + DatumNameOf(datum));
    if (s.TextFileFormat.find("(USER)") != std::string::npos) AppendFileLine(out, TextUserGridLine(grid));
    return out;
}

// The open dialog, the datum pre-scan and the import window; the file's bytes, false
// when cancelled or unreadable.
bool ImportOptions(bool asTrack, std::string& path, std::string& bytes)
{
    TextFileExchangeState& s = TextFileState();
    s.TextImportMode = "append";
    s.TextFileDatumName = "WGS 84";
    s.TextImportConfirmed = false;
    platform::FileDialog& dialog = core::FileDialogs().OpenGarminTextFile;
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    path = dialog.FileName;
    dialog.SetInitialDir(core::ExtractFileDir(path));
    core::SetDataFileFolder(core::ExtractFileDir(path));
    if (!ReadDataFileOrReport(path, bytes)) return false;
    // Must come between reading the file and showing the window. The commands look up the datum
    // from this name afterwards, so a choice left there by the window overrides the file's.
    s.TextFileDatumName = TextFileDatum(bytes);
    TextFileWindowHooks().ShowImportWp(asTrack);
    if (!s.TextImportConfirmed) return false;
    // Asks but does not clear: ImportWaypointsFromTextFile clears after it has parsed the file, so
    // answering Cancel leaves the waypoints as they were.
    if (!asTrack && s.TextImportMode == "replace" &&
        platform::MessageDlg(core::ResourceString("Clear ALL the Waypoints from the Map"),
                             platform::MsgDlgType::Confirmation, platform::mbOK | platform::mbCancel) !=
            platform::ModalResult::Ok)
        return false;
    return true;
}

void ReportSkipped(const TextParse& parsed, const std::string& path)
{
    ReportSkippedLines(path, {{parsed.SkippedLines, "without a known position code"},
                              {parsed.OffEarth.count, OffEarthReason}});
}

}  // namespace

void ExportWaypointsToTextFile()
{
    if (!data::CheckMapLoaded()) return;
    TextUserGrid grid;
    std::string path;
    if (!ExportOptions(TextFileWindowHooks().ShowExportWp, WriteWaypointTextFile, grid)) return;
    const ProgramFolderAtEnd atEnd;  // from the save dialog on, also when it is cancelled
    if (!ExportPath(path)) return;
    BusyFileCommand busy;
    data::StoreStatus().ProcessMessages();
    const TextFileExchangeState& s = TextFileState();
    const int datum = geodesy::FindDatumIndex(s.TextFileDatumName);
    const std::vector<std::string> codes = TextFormatCodes(s.TextFileFormat);
    std::string out = ExportHead(grid, datum);
    // Slots are numbered from 1. The smaller of the two limits keeps the index inside the table
    // when the configured capacity is larger.
    for (int n = 1; n <= std::min(core::TheSettings().WaypointCapacity, WaypointSlots); ++n) {
        const WayPoints& w = WaypointTable[std::size_t(n)];
        if (!IsUsedSlot(w)) continue;
        // Copies, because ConvertDatum changes its arguments and the stored waypoint must stay in
        // the map's datum.
        double lat = w.Lat, lon = w.Lon;
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, datum, lat, lon);
        AppendFileLine(out, FormatTextWaypointLine(codes, w.Name, lat, lon, datum, grid, w.Date, w.Description,
                                                   w.Symbol, w.GarminDisplayFormat, w.Altitude));
    }
    WriteExport(path, out, "Waypoints Saved");
}

void ExportTracksToTextFile()
{
    if (!data::CheckMapLoaded()) return;
    TextUserGrid grid;
    std::string path;
    if (!ExportOptions(TextFileWindowHooks().ShowExportTrack, WriteTrackTextFile, grid)) return;
    const ProgramFolderAtEnd atEnd;  // from the save dialog on, also when it is cancelled
    if (!ExportPath(path)) return;
    BusyFileCommand busy;
    data::StoreStatus().ProcessMessages();
    const TextFileExchangeState& s = TextFileState();
    const int datum = geodesy::FindDatumIndex(s.TextFileDatumName);
    const std::vector<std::string> codes = TextFormatCodes(s.TextFileFormat);
    std::string out = ExportHead(grid, datum);
    int segment = 0;
    bool first = true, havePrevious = false;
    double prevLat = 0, prevLon = 0, prevDate = 0;
    for (const TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) {
        // The first point opens segment 1 whether or not it is flagged. Clearing havePrevious
        // keeps distance, speed and bearing from being measured across the gap between segments.
        if (first || p->NewSegment != 0) ++segment, havePrevious = false, first = false;
        // Comes after the segment count, so a segment that opens with a 0, 0 point still gets its
        // number. The previous point is left alone, and the next one is measured from the last
        // point written.
        if (p->Lat == 0.0 && p->Lon == 0.0) continue;
        double lat = p->Lat, lon = p->Lon;
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, datum, lat, lon);
        std::string line = "TP";
        for (const std::string& code : codes) line += "," + code + "," + FormatTextCoordinates(code, lat, lon, datum, grid, true);
        // Date, time, segment flag and altitude stand in the order ParseTextFile reads them. The
        // columns added after them are not read on import.
        line += "," + DateTimeFields(p->Date, true) + "," + std::to_string(p->NewSegment) + "," + AltitudeField(p->Altitude);
        line += "," + std::to_string(segment);
        if (havePrevious) {
            // Dates are in days, hence the factor. A point 50 m and 10 s after the previous one
            // gets "50.0,10.0,5.00" and then the bearing; below 0.02 s the speed stays blank,
            // which also avoids a division by zero.
            const double seconds = (p->Date - prevDate) * 86400.0;
            const double distance = geodesy::DistanceInUnit("meters", prevLat, prevLon, lat, lon);
            const double bearing = geodesy::BearingDegrees(prevLat, prevLon, lat, lon);
            line += "," + Trailing(distance, 1) + "," + Trailing(seconds, 1) + "," +
                    (std::fabs(seconds) < 0.02 ? std::string(" ") : Trailing(distance / seconds, 2)) + "," +
                    Trailing(bearing, 1);
        } else {
            // Four blank fields in place of distance, seconds, speed and bearing, so the number of
            // columns stays the same.
            line += ", , , , ";
        }
        AppendFileLine(out, line);
        prevLat = lat, prevLon = lon, prevDate = p->Date, havePrevious = true;
    }
    WriteExport(path, out, "Track Points Saved");
}

void ImportWaypointsFromTextFile()
{
    if (!data::CheckMapLoaded()) return;
    std::string path, bytes;
    const bool go = ImportOptions(false, path, bytes);
    BusyFileCommand busy;
    if (!go) return;
    const TextFileExchangeState& s = TextFileState();
    const int datum = geodesy::FindDatumIndex(s.TextFileDatumName);
    const TextParse parsed = ParseTextFile(bytes, false, datum, core::LocalTimeNow());
    if (s.TextImportMode == "replace") data::ClearWaypoints(true);
    for (const TextWaypoint& t : parsed.Waypoints) {
        const int n = data::FindFreeWaypointSlot();
        if (n < 0) {
            data::StoreStatus().Beep();
            platform::MessageDlg(core::ResourceString("There are no more free Waypoints to Allocate"),
                                 platform::MsgDlgType::Error, platform::mbOK);
            // Leaves the loop but not the function: waypoints already stored stay, and the
            // refreshes and the report below must still run for them.
            break;
        }
        // Must come before the assignments below, since it resets symbol, altitude, date and
        // description. It leaves name and position as the slot had them, so both have to be set
        // here.
        data::InitWaypointDisplay(n);
        WayPoints& w = WaypointTable[std::size_t(n)];
        w.Name = t.Name.empty() ? "WPT " + std::to_string(n) : t.Name;
        w.Lat = t.Lat, w.Lon = t.Lon;
        // The reverse of the export: from the file's datum into the map's, done in place in the
        // slot.
        geodesy::ConvertDatum(datum, core::TheMapSession().SourceDatumIndex, w.Lat, w.Lon);
        w.State = 1;
        w.Date = t.Date;
        w.Description = t.Description;
        w.Symbol = static_cast<std::int16_t>(t.Symbol);
        if (t.GarminDisplay > 0) w.GarminDisplayFormat = t.GarminDisplay;
        w.Altitude = t.Altitude;
        if (IsUsedSlot(w)) data::StoreMapView().CreateWaypointControl(n);
        if (n % 5 == 0) {
            data::StoreStatus().SetStatusText(0, core::ResourceString("WayPoint") + " = " + std::to_string(n));
            data::StoreStatus().ProcessMessages();
        }
    }
    data::RefreshMapFeatureControls();
    data::StoreSimulator().SimGpsRefresh();
    data::StoreOverview().RefreshOverview();
    data::ShowWaypointCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoints Loaded"));
    data::UpdateWaypointFileButton(false);
    data::StoreMapView().RedrawMapObjects();
    ReportSkipped(parsed, path);
}

void ImportTrackFromTextFile()
{
    if (!data::CheckMapLoaded()) return;
    std::string path, bytes;
    const bool go = ImportOptions(true, path, bytes);
    BusyFileCommand busy;
    if (!go) return;
    const int datum = geodesy::FindDatumIndex(TextFileState().TextFileDatumName);
    // Points without a date get the current UTC time, while waypoints get the local time.
    const TextParse parsed = ParseTextFile(bytes, true, datum, platform::GetClock().UtcNow());
    // Tested before the installation, so a file without usable points leaves track 1 as it is.
    if (parsed.Points.empty()) {
        ShowFileError(core::ResourceString("No track points found in %1", {platform::PathInMessage(path)}));
        return;
    }
    // The positions are still in the file's datum here, unlike in the waypoint import, so the
    // datum index has to go along with them. Track 1 is also the one ExportTracksToTextFile
    // writes.
    InstallParsedTrack(1, parsed.Points, datum, TrackNameFromPath(path), LoadedTrackState::Changed);
    data::StoreSimulator().SimGpsRefresh();
    ReportSkipped(parsed, path);
}

}  // namespace data
