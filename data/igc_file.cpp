// IGC flight-log reading and writing.
#include "data/igc_file.h"
#include "core/unknown_values.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <cmath>

namespace data {

namespace {

// Converts between IGC flight logs and track slots. ParseIgcFile goes through the bytes line by
// line and carries the header date, a day offset and the last readable time of day from one fix to
// the next, so the lines have to be taken in file order. FormatIgcFile turns a point list into the
// text of a whole file. The two menu commands put the dialogs, the remembered folder and the
// messages around these. Altitudes are feet in the tracks and metres in the file.
constexpr double FeetPerMetre = 3.2808398950131233596;
constexpr const char* IgcSection = "IGC Track";

// Digits at [at, at + n) as a number; false when any is not a digit or the line is short.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& value)
{
    if (at + n > s.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        // By now value may hold the digits read so far, so it means something only after a true
        // answer.
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// An altitude column: five digits, or a minus sign and four.
bool AltitudeColumn(std::string_view s, std::size_t at, int& metres)
{
    if (at + 5 > s.size()) return false;
    // The sign takes the place of the first digit: -0237 reads as -237.
    if (s[at] == '-') {
        if (!Digits(s, at + 1, 4, metres)) return false;
        metres = -metres;
        return true;
    }
    return Digits(s, at, 5, metres);
}

// The date of a header "HxDTE..." (the first "DTE" at column 3); false when it is none.
bool HeaderDate(std::string_view line, double now, double& date)
{
    if (line.size() < 5 || line[0] != 'H' || line.find("DTE") != 2) return false;
    std::size_t at = 5;
    if (line.substr(at, 5) == "DATE:") at += 5;  // the 2015 form "HFDTEDATE:ddmmyy,nn"
    int day, month, yy;
    if (!Digits(line, at, 2, day) || !Digits(line, at + 2, 2, month) || !Digits(line, at + 4, 2, yy)) return false;
    // Two-digit years below 50 fall in the 2000s, the others in the 1900s: 49 is 2049, 50 is 1950.
    // Digits that form no date, such as 31 February, give the current UTC day and still count as a
    // date header.
    if (!EncodeDayNumber(yy < 50 ? 2000 + yy : 1900 + yy, month, day, 0, 0, 0, date)) date = std::floor(now);
    return true;
}

// The day of a fix's time of day: the one that puts it within 12 hours of the last fix
// whose time was read. A flight past midnight goes on to the next day, while a fix out of
// order or damaged moves only itself, and the fixes after it come back to their day.
int NearestDayOffset(int dayOffset, int previousSecond, int second)
{
    constexpr int HalfDay = 43200;
    // From 23:59:50 (86390) to 00:00:10 (10) the difference is -86380, so the fix belongs to the
    // next day.
    if (second - previousSecond < -HalfDay) return dayOffset + 1;
    // The way back after such a step: a late evening time following one just past midnight returns
    // to the day before. The offset never goes below 0, so no fix lands before the header's date.
    if (second - previousSecond > HalfDay && dayOffset > 0) return dayOffset - 1;
    return dayOffset;
}

// A value wider than the column is written in full, not cut, so callers with fixed columns must
// limit it first. It must not be negative, as the zeros would go before the minus sign.
void AppendPadded(std::string& out, long long value, int width)
{
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width) out.append(std::size_t(width) - digits.size(), '0');
    out += digits;
}

void AppendAngle(std::string& out, double value, int degreeDigits, char positive, char negative)
{
    const double a = std::fabs(value);
    long long degrees = static_cast<long long>(a);
    long long thousandths = std::llround((a - double(degrees)) * 60000.0);
    // Rounding can reach a full degree: 9.9999999 gives 59999.994 thousandths of a minute, rounded
    // to 60000, and is written as 10 degrees and 00000.
    if (thousandths >= 60000) thousandths = 0, ++degrees;
    AppendPadded(out, degrees, degreeDigits);
    AppendPadded(out, thousandths, 5);
    out += value >= 0.0 ? positive : negative;
}

std::string AltitudeText(double feet)
{
    std::string out;
    if (feet == core::NoAltitude) return "00000";
    long long metres = std::llround(feet * 0.3048);
    // The limits keep the column five characters wide: -100 feet becomes -30 metres and "-0030",
    // 1000 feet becomes 305 metres and "00305".
    if (metres < 0) {
        out += '-';
        AppendPadded(out, std::min(-metres, 9999LL), 4);
    } else {
        AppendPadded(out, std::min(metres, 99999LL), 5);
    }
    return out;
}

std::string InitialFolder()
{
    return core::UserFilesFolder({core::ReadIniString(IgcSection, "Path", "")});
}

}  // namespace

IgcParse ParseIgcFile(std::string_view bytes)
{
    const double now = platform::GetClock().UtcNow();
    IgcParse result;
    double day = 0.0;
    int dayOffset = 0, previousSecond = -1;
    LineCursor lines(bytes);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty()) continue;
        if (line[0] == 'H') {
            // A new date starts the count of midnights afresh. With previousSecond at -1 the next
            // fix has nothing to be compared with and stays on the header's date.
            if (HeaderDate(line, now, day)) dayOffset = 0, previousSecond = -1;
            continue;
        }
        if (line[0] != 'B') continue;
        int hh, mi, ss, latDeg, latMin, lonDeg, lonMin;
        // The size test also covers the direct reads of columns 14 and 23, so it has to stay ahead
        // of them.
        if (line.size() < 24 || !Digits(line, 1, 2, hh) || !Digits(line, 3, 2, mi) || !Digits(line, 5, 2, ss) ||
            !Digits(line, 7, 2, latDeg) || !Digits(line, 9, 5, latMin) || !Digits(line, 15, 3, lonDeg) ||
            !Digits(line, 18, 5, lonMin) || (line[14] != 'N' && line[14] != 'S') ||
            (line[23] != 'E' && line[23] != 'W')) {
            ++result.BadFixes;
            continue;
        }
        // Digits out of range, such as 25 hours, do not make a bad fix: the position is kept, and
        // previousSecond stays at the last good time.
        const bool timeRead = hh < 24 && mi < 60 && ss < 60;
        const int second = timeRead ? (hh * 60 + mi) * 60 + ss : 0;
        if (timeRead) {
            if (previousSecond >= 0) dayOffset = NearestDayOffset(dayOffset, previousSecond, second);
            previousSecond = second;
        }

        ParsedTrackPoint p;
        // Dates count in days, so 12:00:00 adds 43200 / 86400 = 0.5.
        p.Date = day + dayOffset + second / 86400.0;
        // The five digits are thousandths of a minute: 47 and 07407 give 47 + 7407/60000 =
        // 47.12345.
        p.Lat = (latDeg + latMin / 60000.0) * (line[14] == 'S' ? -1.0 : 1.0);
        p.Lon = (lonDeg + lonMin / 60000.0) * (line[23] == 'W' ? -1.0 : 1.0);
        // Comes after the day count, so a fix dropped here has still carried the flight past
        // midnight.
        if (!result.OffEarth.Accept(p.Lat, p.Lon)) continue;
        int metres;
        if (AltitudeColumn(line, 25, metres)) {
            int gnss;
            // If the GNSS column cannot be read, the altitude stays the 0 of the pressure column.
            if (metres == 0 && AltitudeColumn(line, 30, gnss)) metres = gnss;
            p.Altitude = static_cast<float>(metres * FeetPerMetre);
        }
        // Tests the points kept so far, so the first accepted fix opens the segment even when
        // earlier ones were dropped.
        p.NewSegment = result.Points.empty() ? 1 : 0;
        result.Points.push_back(p);
    }
    return result;
}

std::string FormatIgcFix(double date, double lat, double lon, double altitudeFeet)
{
    const CalendarTime t = DecodeDayNumber(date);
    std::string out = "B";
    out.reserve(35);
    AppendPadded(out, t.hour, 2);
    AppendPadded(out, t.minute, 2);
    AppendPadded(out, t.second, 2);
    AppendAngle(out, lat, 2, 'N', 'S');
    AppendAngle(out, lon, 3, 'E', 'W');
    out += 'A';
    const std::string altitude = AltitudeText(altitudeFeet);
    // The track has one altitude per point, which fills both the pressure and the GNSS column.
    out += altitude;
    out += altitude;
    return out;
}

std::string FormatIgcFile(const TTrackPointRec* head, int fromDatum)
{
    const int wgs84 = geodesy::Wgs84DatumIndex;
    std::string out = "AXXXTrovimapper\r\n";
    if (head) {
        // Only the first point's date is written. ParseIgcFile finds later days again from the
        // times running past midnight.
        const CalendarTime t = DecodeDayNumber(head->Date);
        out += "HPDTE";
        AppendPadded(out, t.day, 2);
        AppendPadded(out, t.month, 2);
        AppendPadded(out, t.year % 100, 2);
        out += "\r\n";
    }
    for (const TTrackPointRec* p = head; p; p = p->Next) {
        double lat = p->Lat, lon = p->Lon;
        geodesy::ConvertDatum(fromDatum, wgs84, lat, lon);
        out += FormatIgcFix(p->Date, lat, lon, p->Altitude);
        out += "\r\n";
    }
    return out;
}

bool ReadIgcTrackFile(int slot)
{
    if (slot < 1 || slot > TrackCount || !data::CheckMapLoaded()) return false;
    platform::FileDialog& dialog = core::FileDialogs().LoadIGCtrack;
    dialog.SetInitialDir(InitialFolder());
    // Happens before the dialog opens, and so also when the user then cancels.
    if (slot == 1) TrackHooks().TurnOffActiveTrackPoints();
    dialog.FileName.clear();
    if (!dialog.Execute()) {
        MakeProgramFolderCurrent();
        return false;
    }
    const std::string path = dialog.FileName;
    core::RememberSetting(IgcSection, "Path", core::ExtractFileDir(path));
    data::StoreStatus().ProcessMessages();
    // Created only after the cancel branch, which therefore sets the folder back itself; from here
    // on the destructor does it on every way out.
    const BusyFileCommand busy;
    std::string bytes;
    bool loaded = false;
    if (ReadDataFileOrReport(path, bytes)) {
        const IgcParse parsed = ParseIgcFile(bytes);
        // A file without a usable fix ends in this message, and the slot keeps its old track.
        if (parsed.Points.empty()) {
            ShowFileError(core::ResourceString("No track fixes found in %1", {platform::PathInMessage(path)}));
        } else {
            ReportSkippedLines(path, {{parsed.BadFixes, "with an unreadable fix"}, {parsed.OffEarth.count, OffEarthReason}});
            loaded = InstallParsedTrack(slot, parsed.Points, geodesy::Wgs84DatumIndex,
                                        TrackNameFromPath(path), LoadedTrackState::Saved);
        }
    }
    return loaded;
}

bool WriteIgcTrackFile(int slot)
{
    if (slot < 1 || slot > TrackCount) return false;
    const TTrackSlot& s = TrackTable[slot];
    platform::FileDialog& dialog = core::FileDialogs().SaveIGCtrack;
    dialog.SetInitialDir(InitialFolder());
    dialog.FileName.clear();
    if (!core::IsBlank(s.TrackFile)) {
        const std::string name = core::ExtractFileName(s.TrackFile);
        const std::size_t dot = name.rfind('.');
        // Suggests the track's file name with its last extension replaced: flight.plt becomes
        // flight.igc.
        dialog.FileName = (dot == std::string::npos ? name : name.substr(0, dot)) + ".igc";
    }
    bool written = false;
    if (dialog.Execute()) {
        const std::string path = dialog.FileName;
        data::StoreStatus().ProcessMessages();
        // Stored before the writing, so the folder is remembered even if the file cannot be
        // written.
        core::RememberSetting(IgcSection, "Path", core::ExtractFileDir(path));
        try {
            WriteFileAtomically(path, FormatIgcFile(s.Head, core::TheMapSession().SourceDatumIndex));
            written = true;
        } catch (const FileWriteError& e) {
            ShowFileError(e.what());
        }
    }
    // Reached after a cancel, a success and a reported write error alike.
    MakeProgramFolderCurrent();
    return written;
}

}  // namespace data
