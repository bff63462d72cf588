// PCX5 files: line parsing and formatting, and the four commands.
#include "data/pcx5_file.h"
#include "core/settings_keys.h"
#include "core/unknown_values.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/atomic_file.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/object_tables.h"
#include "data/position_check.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/transverse_mercator.h"
#include "platform/cp1252.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cmath>

namespace data {

namespace {

// Turns PCX5 text into waypoints or track points and back, and runs the import and export commands
// around that. On import the bytes go through ParsePcx5File, which splits each line with Words,
// remembers the position format last declared and hands the position words to ReadPosition; the
// command then fills the waypoint table or track 1. On export the command converts each position
// to the receiver's datum in local copies, builds the whole text in memory and writes it in one
// call. Parsing changes no table, so a command can refuse a file while the old data still stands.
constexpr double FeetPerMetre = 3.2808;

// Puts the hemisphere letter in front of the magnitude, zero-padded to `width`; a value of exactly
// 0 takes the negative letter. The padding keeps the point where ParsePcx5Coordinate expects
// decimal degrees: longitude 7.5 becomes "E007.5000000", three digits before the point.
std::string Item(char positive, char negative, double value, int width)
{
    return std::string(1, value > 0 ? positive : negative) +
           core::PadLeftZeros(FormatRealField(std::fabs(value), 0, 7), width);
}

std::string DateTimeText(double date)
{
    const CalendarTime t = DecodeDayNumber(date);
    // Two digits for each part, so the century is dropped: the year 2024 is written as "24".
    auto two = [](int v) { return core::PadLeftZeros(std::to_string(v % 100), 2); };
    return two(t.day) + "-" + core::UpperCaseText(MonthAbbreviation(t.month)) + "-" + two(t.year) + " " + two(t.hour) +
           ":" + two(t.minute) + ":" + two(t.second);
}

// A day number that the calendar can show (years 1 to 9999).
bool DecodableDate(double date)
{
    // Bounds the number before it is decoded, so that NaN, infinity and huge values don't reach
    // DecodeDayNumber; the year test below then draws the exact limit.
    if (!std::isfinite(date) || std::fabs(date) > 3.0e6) return false;
    const int year = DecodeDayNumber(date).year;
    return year >= 1 && year <= 9999;
}

// Feet to whole metres in a field of five, which "-9999", the mark for no altitude, fills exactly.
std::string AltitudeText(float feet)
{
    return FormatRealField(feet == core::NoAltitude ? -9999.0 : feet * 0.3048, 5, 0);
}

// Metres to whole feet: "305" gives 305 * 3.2808 = 1000.644, so 1001. The marks for no altitude
// are compared while the value is still in metres, since after the conversion they would look like
// real heights.
float AltitudeFromText(const std::string& text)
{
    // The clamp keeps absurd numbers within a million metres either way; dropping the fraction
    // makes "-9999.0" and "-9999.4" both match the mark below.
    const double metres = std::trunc(std::clamp(core::TextToFloat(text), -1e6, 1e6));
    if (metres == -9999.0 || metres == core::NoAltitude) return core::NoAltitude;
    return static_cast<float>(std::round(metres * FeetPerMetre));
}

// Words of a line after the first `skip` characters, with where each ends.
struct Words {
    std::vector<std::string> text;
    // One past the word's last character, counted from the start of the whole line even when
    // `skip` is not 0, so it can be used directly to cut `line`. "W  ABC" gives the ends 1 and 6.
    std::vector<std::size_t> end;
    Words(const std::string& line, std::size_t skip)
    {
        std::size_t i = skip;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            // Trailing blanks end here; without this test they would add an empty word.
            if (i >= line.size()) break;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            text.push_back(line.substr(start, i - start));
            end.push_back(i);
        }
    }
    // A short line yields the default instead of an index past the end, so callers can ask for any
    // word.
    std::string At(std::size_t n, const char* def) const { return n < text.size() ? text[n] : def; }
};

// Position, date, time and altitude from the words starting at `first`.
void ReadPosition(const Words& w, std::size_t first, bool utm, int gpsDatum, double now, double& lat, double& lon,
                  double& date, float& altitude, std::size_t& altitudeWord)
{
    // A UTM position takes three words (the zone first) and the other form two. Moving `first`
    // past them lets the date, time and altitude be read at the same offsets for both forms.
    if (utm) {
        geodesy::UtmToLatLon(w.At(first, "0"), "", lat, core::TextToFloat(w.At(first + 1, "+0")),
                             core::TextToFloat(w.At(first + 2, "+0")), lon, gpsDatum);
        first += 3;
    } else {
        lat = ParsePcx5Coordinate(w.At(first, "+0"));
        lon = ParsePcx5Coordinate(w.At(first + 1, "+0"));
        first += 2;
    }
    date = ParseDateWithMonthName(w.At(first, "01-JAN-80"), w.At(first + 1, "01:00:00"), now);
    altitude = AltitudeFromText(w.At(first + 2, "-777"));
    // Set even when the line ends before the altitude, so the caller must compare it with the
    // number of words before using it.
    altitudeWord = first + 2;
}

}  // namespace

// The count of digits before the point picks the form. "N45.5" is decimal degrees; "W01230.600" is
// 12 degrees and 30.6 minutes, so -12.51; "453015.0" is 45 degrees, 30 minutes and 15 seconds,
// about 45.50417. With more than seven digits before the point the result is 0.
double ParsePcx5Coordinate(const std::string& item)
{
    std::string text = core::TrimBlanks(item);
    // Kept apart and applied at the end, so that minutes and seconds add to the magnitude of a
    // southern or western value instead of reducing it.
    double sign = 1.0;
    if (!text.empty() && std::string("NSEW+-").find(text[0]) != std::string::npos) {
        if (text[0] == 'S' || text[0] == 'W' || text[0] == '-') sign = -1.0;
        text.erase(0, 1);
    }
    const std::size_t point = text.find('.');
    // A text with no point gives 0 here and so is read as plain degrees.
    const std::size_t at = point == std::string::npos ? 0 : point + 1;  // 1-based
    double value = 0.0;
    if (at <= 4) {
        // Up to three digits before the point, as Item writes them.
        value = core::TextToFloat(text);
    } else if (at <= 6) {
        // The two digits before the point and the fraction are the minutes; what stands before
        // them, two or three digits, is the degrees.
        value = core::TextToFloat(text.substr(0, at - 3)) + core::TextToFloat(text.substr(at - 3)) / 60.0;
    } else if (at <= 8) {
        value = core::TextToFloat(text.substr(0, at - 5)) + core::TextToFloat(text.substr(at - 5, 2)) / 60.0 +
                core::TextToFloat(text.substr(at - 3)) / 3600.0;
    }
    return sign * value;
}

// One pass over the lines that collects a single record kind, W or T by `track`, and passes over
// the other. Records accepted before an early stop stay in the result, so callers must look at the
// flags as well as at the lists.
Pcx5Parse ParsePcx5File(std::string_view bytes, bool track, int gpsDatum, double now)
{
    Pcx5Parse out;
    int format = 0;  // 1 LAT, 2 UTM
    // Starts true so that the first accepted point opens a segment even when no other line comes
    // before it.
    bool pendingSegment = true;
    LineCursor lines(bytes);
    std::string_view view;
    while (lines.Next(view)) {
        const std::string line(view);
        const Words words(line, 0);
        const std::string kind = words.At(0, "");
        // Handled ahead of the kind tests below so that it counts for waypoints and tracks alike.
        // A later U line replaces the format, and one naming neither LAT nor UTM clears it, which
        // stops the reading at the next wanted record.
        if (kind == "U") {
            const std::string f = words.At(1, "");
            format = f == "LAT" ? 1 : f == "UTM" ? 2 : 0;
        }
        // Any line of another kind breaks the track. The column heading that WritePcx5TrackFile
        // puts before each segment works this way, because it starts with "H".
        if (track && kind != "T") {
            pendingSegment = true;
            continue;
        }
        if (kind != (track ? "T" : "W")) continue;
        if (format == 0) {
            out.NoPositionFormat = true;
            break;
        }
        std::size_t altitudeWord = 0;
        if (track) {
            ParsedTrackPoint p;
            ReadPosition(words, 1, format == 2, gpsDatum, now, p.Lat, p.Lon, p.Date, p.Altitude, altitudeWord);
            // Skipped before the flag is cleared, so when the first point of a segment is refused
            // the next accepted one opens the segment.
            if (!out.OffEarth.Accept(p.Lat, p.Lon)) continue;
            p.NewSegment = pendingSegment ? 1 : 0;
            pendingSegment = false;
            out.Points.push_back(p);
            continue;
        }
        // Tested on meeting a further W line, so a file that exactly fills the table does not set
        // the flag.
        if (out.Waypoints.size() >= std::size_t(WaypointSlots)) {
            out.TableFull = true;
            break;
        }
        // The name is its six written columns, whatever blanks it holds, when a blank follows
        // them; a longer name from another program runs on to its first blank.
        Pcx5Waypoint w;
        // Characters 3 to 8 hold the name and character 9 is the blank after it. "W  MY HUT
        // N45..." keeps the name "MY HUT", while in "W  LONGNAME N45..." character 9 is a letter,
        // so the whole second word is taken and the name ends at 11. The last test keeps
        // `words.end[1]` within bounds.
        const bool sixColumns = line.size() <= 9 || line[9] == ' ' || line[9] == '\t' || words.end.size() < 2;
        const std::size_t nameEnd = sixColumns ? std::min<std::size_t>(line.size(), 9) : words.end[1];
        w.Name = sixColumns ? core::TrimTrailingBlanks(line.size() > 3 ? line.substr(3, 6) : "") : words.At(1, "");
        if (w.Name.empty()) w.Name = "AAA";
        // Split again from the end of the name, so that blanks inside a name don't shift the
        // position words.
        const Words rest(line, nameEnd);
        ReadPosition(rest, 0, format == 2, gpsDatum, now, w.Lat, w.Lon, w.Date, w.Altitude, altitudeWord);
        if (!out.OffEarth.Accept(w.Lat, w.Lon)) continue;
        // The description starts one blank after the altitude and runs for at most 40 characters,
        // the width the writer pads it to, which keeps the proximity and symbol columns out of it.
        if (altitudeWord < rest.end.size() && rest.end[altitudeWord] + 1 < line.size())
            w.Description = core::TrimBlanks(line.substr(rest.end[altitudeWord] + 1, 40));
        out.Waypoints.push_back(std::move(w));
    }
    return out;
}

// The "U  LAT LON DEG" line is the one ParsePcx5File needs before any record; it matches the
// decimal degrees that Item writes.
std::string Pcx5Header()
{
    return "H  SOFTWARE NAME & VERSION\r\n"
           "I  PCX5 2.09  Created by Trovimapper\r\n"
           "\r\n"
           "H  R DATUM                IDX DA            DF            DX            DY            DZ\r\n"
           "M  G WGS 84               100 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00\r\n"
           "\r\n"
           "H  COORDINATE SYSTEM\r\n"
           "U  LAT LON DEG\r\n"
           "\r\n";
}

// The columns must agree with the reader: a name of up to six characters leaves a blank at
// character 9, and the description follows the altitude after a single blank. Changing a gap here
// means changing ParsePcx5File too.
std::string FormatPcx5WaypointLine(const std::string& name, double lat, double lon, double date, float altitudeFeet,
                                   const std::string& description, int symbol)
{
    return "W  " + core::PadRightSpaces(name, 6) + " " + Item('N', 'S', lat, 10) + "   " + Item('E', 'W', lon, 11) +
           "   " + DateTimeText(date) + " " + AltitudeText(altitudeFeet) + " " + core::PadRightSpaces(description, 40) +
           " 0.00000e+00        " + std::to_string(symbol);
}

std::string FormatPcx5TrackLine(double lat, double lon, double date, float altitudeFeet)
{
    return "T  " + Item('N', 'S', lat, 10) + "   " + Item('E', 'W', lon, 11) + "   " + DateTimeText(date) + " " +
           AltitudeText(altitudeFeet);
}

namespace {

const char* const kFormatMessage = "Position Format in file must be Lat/Lon or UTM";

// Runs the open dialog with the filter of the kind; the file's bytes, false when cancelled
// or unreadable (then reported).
bool ChooseAndRead(const char* filter, std::string& path, std::string& bytes)
{
    platform::FileDialog& dialog = core::FileDialogs().LoadPCX5File;
    dialog.Filter = filter;
    // The dialog object is shared by both imports, so its filter and name are set anew on each
    // call and no earlier choice shows.
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    path = dialog.FileName;
    return ReadDataFileOrReport(path, bytes);
}

// Like ChooseAndRead, leaves `path` alone when the user cancels, and sets the shared dialog's
// filter and extension each time.
bool ChooseSave(const char* filter, const char* extension, std::string& path)
{
    platform::FileDialog& dialog = core::FileDialogs().SavePCX5file;
    dialog.Filter = filter;
    dialog.DefaultExt = extension;
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    path = dialog.FileName;
    return true;
}

}  // namespace

bool ReadPcx5WaypointFile()
{
    if (!data::CheckMapLoaded()) return false;
    if (!ContinueWithUnsaved(core::TheMapSession().WaypointsSaved, "Waypoints", "Continue to Import Waypoint File"))
        return false;
    std::string path, bytes;
    const bool chosen = ChooseAndRead("PCX5 files (*.wpt,*.grm)|*.wpt;*.grm", path, bytes);
    // Made after the dialog has closed, so it covers the work and not the user's choosing; it
    // lasts until the function returns.
    BusyFileCommand busy;
    if (!chosen) return false;
    const Pcx5Parse parsed = ParsePcx5File(bytes, false, core::TheMapSession().GpsDatumIndex, core::LocalTimeNow());
    // Decided before the table is cleared, so a file without a known position format costs the
    // user nothing. If some waypoints were read before the stop, the import goes on and the
    // message comes after the loop.
    if (parsed.Waypoints.empty() && parsed.NoPositionFormat) {
        platform::ShowMessage(core::ResourceString(kFormatMessage) + ": " + platform::PathInMessage(path));
        return false;
    }
    data::ClearWaypoints(true);
    for (std::size_t k = 0; k < parsed.Waypoints.size(); ++k) {
        // Slots count from 1. The parser stops at WaypointSlots entries, so `n` stays inside the
        // table.
        const int n = int(k) + 1;
        const Pcx5Waypoint& p = parsed.Waypoints[k];
        data::InitWaypointDisplay(n);
        WayPoints& w = WaypointTable[std::size_t(n)];
        w.Name = core::Truncated(p.Name, 10);
        w.Lat = p.Lat, w.Lon = p.Lon;
        // Converts in place from the receiver's datum to the one the table holds, which must
        // happen before the map control is made from the slot.
        geodesy::ConvertDatum(core::TheMapSession().GpsDatumIndex, core::TheMapSession().SourceDatumIndex, w.Lat,
                              w.Lon);
        w.Date = p.Date;
        w.Description = p.Description;
        w.Altitude = p.Altitude;
        if (IsUsedSlot(w)) data::StoreMapView().CreateWaypointControl(n);
        // Lets the window show progress after every fifth waypoint.
        if (n % 5 == 0) {
            data::StoreStatus().SetStatusText(0, core::ResourceString("WayPoint") + " = " + std::to_string(n));
            data::StoreStatus().ProcessMessages();
        }
    }
    if (parsed.NoPositionFormat) platform::ShowMessage(core::ResourceString(kFormatMessage));
    ReportSkippedLines(path, {{parsed.OffEarth.count, OffEarthReason}});
    if (parsed.TableFull) {
        data::StoreStatus().Beep();
        platform::MessageDlg(core::ResourceString("There are no more free Waypoints to Allocate"),
                             platform::MsgDlgType::Error, platform::mbOK);
    }
    // The displays are brought up to date once, after the loop, rather than for each waypoint.
    data::RefreshMapFeatureControls();
    data::StoreSimulator().SimGpsRefresh();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::ShowWaypointCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("WayPoints Imported"));
    data::StoreMapView().RedrawMapObjects();
    return true;
}

bool ReadPcx5TrackFile()
{
    if (!data::CheckMapLoaded()) return false;
    // Done before the dialog opens, so it takes place even if the user then cancels.
    TrackHooks().TurnOffActiveTrackPoints();
    std::string path, bytes;
    const bool chosen = ChooseAndRead("PCX5 files (*.trk,*.grm)|*.trk;*.grm", path, bytes);
    BusyFileCommand busy;
    if (!chosen) return false;
    const Pcx5Parse parsed =
        ParsePcx5File(bytes, true, core::TheMapSession().GpsDatumIndex, platform::GetClock().UtcNow());
    ReportSkippedLines(path, {{parsed.OffEarth.count, OffEarthReason}});
    if (parsed.Points.empty()) {
        platform::ShowMessage(core::ResourceString(parsed.NoPositionFormat ? kFormatMessage : "No track points found") +
                              ": " + platform::PathInMessage(path));
        return false;
    }
    if (parsed.NoPositionFormat) platform::ShowMessage(core::ResourceString(kFormatMessage));
    // The points are still on the receiver's datum here, which is why its index goes along with
    // them.
    if (!InstallParsedTrack(1, parsed.Points, core::TheMapSession().GpsDatumIndex, TrackNameFromPath(path),
                            LoadedTrackState::Saved))
        return false;
    // Plot settings are applied after the track is installed; the slot's present width and colour
    // serve as the fallbacks.
    TTrackSlot& s = TrackTable[1];
    s.TrackWidth = core::ReadSetting(core::keys::TrailPlotWidth, s.TrackWidth);
    s.TrackColor = core::ReadSetting(core::keys::TrailPlotColor, s.TrackColor);
    s.PointInterval = 1;
    return true;
}

bool WritePcx5WaypointFile()
{
    if (!data::CheckMapLoaded()) return false;
    std::string path;
    const bool chosen = ChooseSave("PCX5 wpt files (*.wpt)|*.wpt", "wpt", path);
    BusyFileCommand busy;
    if (!chosen) return false;
    std::string out = Pcx5Header() + Pcx5WaypointColumns + "\r\n";
    std::vector<int> written;
    for (int n = 1; n <= WaypointSlots; ++n) {
        const WayPoints& w = WaypointTable[std::size_t(n)];
        if (!IsUsedSlot(w)) continue;
        // Local copies, so the table keeps its own datum while the file gets the receiver's.
        double lat = w.Lat, lon = w.Lon;
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().GpsDatumIndex, lat, lon);
        AppendFileLine(out, FormatPcx5WaypointLine(w.Name, lat, lon, w.Date, w.Altitude, w.Description, w.Symbol));
        written.push_back(n);
    }
    // The receiver's pace: 20 ms a waypoint, its number in the status bar. The lines are all
    // made first, so that nothing done meanwhile changes what is written.
    for (int n : written) {
        core::WaitMilliseconds(20);
        data::StoreStatus().SetStatusText(0, core::ResourceString("WayPoint") + " = " + std::to_string(n));
    }
    try {
        WriteFileAtomically(path, out);
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        return false;
    }
    data::ShowWaypointCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("WayPoints Exported"));
    return true;
}

bool WritePcx5TrackFile()
{
    if (!data::CheckMapLoaded()) return false;
    std::string path;
    const bool chosen = ChooseSave("PCX5 trk files (*.trk)|*.trk", "trk", path);
    BusyFileCommand busy;
    if (!chosen) return false;
    std::string out = Pcx5Header();
    bool first = true;
    int written = 0;
    // Read once, so that points whose date the calendar can't show all get the same time.
    const double now = platform::GetClock().UtcNow();
    for (const TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) {
        if (p->Lat == 0.0 && p->Lon == 0.0) continue;
        // The heading is written before the first point whatever its flag, and again at each
        // segment start, where the reader takes it as the break.
        if (first || p->NewSegment == 1) out += std::string(Pcx5TrackColumns) + "\r\n";
        first = false;
        double lat = p->Lat, lon = p->Lon;
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().GpsDatumIndex, lat, lon);
        out += FormatPcx5TrackLine(lat, lon, DecodableDate(p->Date) ? p->Date : now, p->Altitude) + "\r\n";
        ++written;
    }
    // 1 ms a point, after the walk: the points may go while the messages run.
    for (int count = 1; count <= written; ++count) {
        core::WaitMilliseconds(1);
        data::StoreStatus().SetStatusText(0, core::ResourceString("TrackPoint") + " = " + std::to_string(count));
    }
    // Reached with the whole text ready; on failure the reason is shown and the "Track Exported"
    // status is not set.
    try {
        WriteFileAtomically(path, out);
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        return false;
    }
    data::StoreStatus().SetStatusText(0, core::ResourceString("Track Exported"));
    return true;
}

}  // namespace data
