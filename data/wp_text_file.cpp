// WP+ text files of waypoints and track points.
#include "data/wp_text_file.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/object_tables.h"
#include "data/position_check.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"
#include "platform/cp1252.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace data {

namespace {

// Imports and exports waypoints and the points of track 1 as comma-separated text, one object per
// line with a keyword in front. The parsing functions turn a line into a plain record without
// touching any table; the import commands check the record's position, convert it from WGS 84 to
// the map's datum and store it. Exporting converts copies back to WGS 84 and writes decimal
// degrees, while reading also accepts degree-minute, degree-minute-second and UTM positions. The
// imports open the chosen file before they clear what is loaded, so a cancelled dialog or an
// unreadable file costs nothing.
int Wgs84() { return geodesy::FindDatumIndex("WGS 84"); }

// Degrees and the digits after the point, split at the point.
void SplitDegrees(const std::string& text, double& degrees, bool& negative, std::string& fraction)
{
    const std::string t = core::TrimBlanks(text);
    const std::size_t dot = t.find('.');
    // Without a point, dot is npos and the whole text counts as degrees.
    const std::string whole = t.substr(0, dot);
    // The sign is taken from the text, because "-0.30" has the whole part "-0", whose value no
    // longer shows that it is negative.
    negative = whole.find('-') != std::string::npos;
    degrees = std::fabs(core::TextToFloat(whole));
    fraction = dot == std::string::npos ? std::string() : t.substr(dot + 1);
}

// Puts a decimal point after the first wholeDigits digits: "3075" with 2 gives 30.75. A shorter
// string is taken as it is, without padding, so "5" gives 5 and not 50.
double DigitsValue(const std::string& digits, std::size_t wholeDigits)
{
    const std::string whole = digits.substr(0, std::min(wholeDigits, digits.size()));
    const std::string rest = digits.size() > wholeDigits ? digits.substr(wholeDigits) : std::string();
    return std::fabs(core::TextToFloat(whole + "." + rest));
}

// "MM/DD/YYYY" and "hh:mm:ss" to a day number; invalid parts fall back to now's.
double DateTimeOf(const std::string& date, const std::string& time, double now)
{
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // Date and time fall back separately: a valid date with an unreadable time keeps the date and
    // takes the time of day from now.
    double datePart = std::floor(now), timePart = now - std::floor(now), value = 0;
    // Nine digits at most: a longer number would overflow the read, and is no date part.
    if (std::sscanf(date.c_str(), "%9d/%9d/%9d", &month, &day, &year) == 3 &&
        EncodeDayNumber(year, month, day, 0, 0, 0, value))
        datePart = value;
    // Day 0 of this numbering is 30 December 1899, so the value is just the fraction of a day, 0.5
    // for 12:00:00, and can be added to the date part.
    if (std::sscanf(time.c_str(), "%9d:%9d:%9d", &hour, &minute, &second) == 3 &&
        EncodeDayNumber(1899, 12, 30, hour, minute, second, value))
        timePart = value;
    return datePart + timePart;
}

// The position fields from `first` on: latitude and longitude, or zone, easting, northing.
// Answers the number of fields used.
int ReadPosition(const std::string& line, const std::string& format, int first, double& lat, double& lon)
{
    lat = lon = 0;
    // UTM fills three fields instead of two; the count answered tells the caller where the date
    // starts.
    if (format == "UTM") {
        const std::string zone = core::GetCommaField(line, first, "").substr(0, 4);
        const double easting = core::TextToFloat(core::GetCommaField(line, first + 1, "000.00000"));
        const double northing = core::TextToFloat(core::GetCommaField(line, first + 2, "000.00000"));
        // Without a zone the easting and northing cannot be placed, and the position stays 0, 0.
        if (!zone.empty()) geodesy::UtmToLatLon(zone, "", lat, easting, northing, lon, Wgs84());
        return 3;
    }
    const std::string latText = core::GetCommaField(line, first, "000.00000");
    const std::string lonText = core::GetCommaField(line, first + 1, "000.00000");
    if (format == "D") {
        lat = core::TextToFloat(latText);
        lon = core::TextToFloat(lonText);
    } else if (format == "DM") {
        lat = ParseDegMinText(latText);
        lon = ParseDegMinText(lonText);
    } else if (format == "DMS") {
        lat = ParseDegMinSecText(latText);
        lon = ParseDegMinSecText(lonText);
    }
    // An unknown format also counts as two fields and leaves the position at 0, 0.
    return 2;
}

std::string Coordinate(double v) { return core::PointFixed(v, 8, 13); }

// Gives two fields at once, date and time with the comma between them, in the form that DateTimeOf
// reads.
std::string DateTimeFields(double dayNumber)
{
    const CalendarTime t = DecodeDayNumber(dayNumber);
    // A usual date and time takes 19 characters and the end mark; snprintf cuts anything longer
    // than the buffer.
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d,%02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
    return text;
}

const char* const kFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

// The data module's dialog; empty when cancelled. A name without extension gets ".txt".
std::string AskFile(platform::FileDialog::Kind kind, const char* title)
{
    platform::FileDialog dialog;
    dialog.kind = kind;
    dialog.Title = core::ResourceString(title);
    dialog.Filter = kFilter;
    dialog.SetInitialDir(core::TheProgramFiles().ProgramFolder);
    if (!dialog.Execute()) return {};
    std::string name = dialog.FileName;
    const std::size_t slash = name.find_last_of('/');
    // The point is looked for after the last slash only, so a folder such as "maps.old/points"
    // does not count as having an extension and the name becomes "maps.old/points.txt".
    if (name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) name += ".txt";
    return name;
}

}  // namespace

double ParseDegMinText(const std::string& text)
{
    double degrees = 0;
    bool negative = false;
    std::string fraction;
    SplitDegrees(text, degrees, negative, fraction);
    const double v = degrees + DigitsValue(fraction, 2) / 60.0;
    // The sign is applied to the finished sum, so the minutes count away from zero: "-45.3000"
    // gives -45.5 and not -44.5.
    return negative ? -v : v;
}

// Two digits of minutes, then seconds with an implied point: "45.301530" is 45 degrees, 30 minutes
// and 15.30 seconds, which gives 45.50425.
double ParseDegMinSecText(const std::string& text)
{
    double degrees = 0;
    bool negative = false;
    std::string fraction;
    SplitDegrees(text, degrees, negative, fraction);
    const double minutes = std::fabs(core::TextToFloat(fraction.substr(0, std::min<std::size_t>(2, fraction.size()))));
    // With two digits or fewer after the point there are no seconds, and substr is not asked to
    // start past the end.
    const double seconds = fraction.size() > 2 ? DigitsValue(fraction.substr(2), 2) : 0.0;
    const double v = degrees + minutes / 60.0 + seconds / 3600.0;
    return negative ? -v : v;
}

bool ParseWpTextWaypoint(const std::string& line, double now, WpTextWaypoint& w)
{
    const std::string keyword = core::UpperCaseText(core::GetCommaField(line, 1, ""));
    // Other lines are refused before the record is touched, so the import loop can pass over
    // headers and track points in a mixed file.
    if (keyword != "WAYPOINT" && keyword != "WP") return false;
    // Clears what the caller's record held from an earlier line.
    w = WpTextWaypoint{};
    const std::string format = core::UpperCaseText(core::GetCommaField(line, 2, ""));
    w.Name = core::GetCommaField(line, 3, "");
    // The date is field 6 after latitude and longitude (4 + 2) and field 7 after UTM (4 + 3).
    const int next = 4 + ReadPosition(line, format, 4, w.Lat, w.Lon);
    // The fixed defaults stand in for missing fields; a date or time that is there but unreadable
    // takes its part from now.
    w.Date =
        DateTimeOf(core::GetCommaField(line, next, "01/01/1997"), core::GetCommaField(line, next + 1, "12:00:00"), now);
    w.Comment = core::GetCommaField(line, next + 2, "");
    // The symbol is one character counted from "A": "A" is 0 and "C" is 2. Going through unsigned
    // char keeps codes above 127 from turning negative.
    w.Symbol = static_cast<unsigned char>(core::GetCommaField(line, next + 3, "A")[0]) - 65;
    const std::string display = core::UpperCaseText(core::GetCommaField(line, next + 4, "N"));
    // -1 means that the line asks for neither form; the import then leaves the slot's display
    // format alone.
    w.Display = display == "S" ? 1 : display == "C" ? 2 : -1;
    return true;
}

bool ParseWpTextTrackPoint(const std::string& line, double now, WpTextTrackPoint& p)
{
    const std::string keyword = core::UpperCaseText(core::GetCommaField(line, 1, ""));
    if (keyword != "TRACKPOINT" && keyword != "TP") return false;
    p = WpTextTrackPoint{};
    const std::string format = core::UpperCaseText(core::GetCommaField(line, 2, ""));
    // Track points have no name field, so the position starts at field 3 and the date follows at
    // 5, or at 6 for UTM.
    const int next = 3 + ReadPosition(line, format, 3, p.Lat, p.Lon);
    const std::string date = core::GetCommaField(line, next, "");
    // Without a date the time field is ignored as well, and the point gets the moment of the
    // import.
    p.Date = date.empty() ? now : DateTimeOf(date, core::GetCommaField(line, next + 1, "12:00:00"), now);
    p.NewSegment = core::GetCommaInt(line, next + 2, 0);
    return true;
}

std::string FormatWpTextWaypoint(const WayPoints& w, double lat, double lon)
{
    std::string comment = w.Description;
    for (char& c : comment)
        if (c == ',') c = ' ';  // a comma would start another field
    // 190 is the highest number that fits, since 65 + 190 = 255 is the largest byte. Other numbers
    // are written as 0, the character "A".
    const int symbol = w.Symbol >= 0 && w.Symbol <= 190 ? w.Symbol : 0;
    const char* display = w.GarminDisplayFormat == 1 ? "S" : w.GarminDisplayFormat == 2 ? "C" : "N";
    return "WP,D," + core::TrimBlanks(core::OneLineText(w.Name)) + " ," + Coordinate(lat) + "," + Coordinate(lon) + "," +
           DateTimeFields(w.Date) + "," + comment + "," + std::string(1, static_cast<char>(65 + symbol)) + "," + display;
}

std::string FormatWpTextTrackPoint(const TTrackPointRec& p, double lat, double lon, bool first)
{
    // The first point is marked as a segment start whatever its record says, so the exported track
    // begins with a new segment.
    return "TP,D," + Coordinate(lat) + "," + Coordinate(lon) + "," + DateTimeFields(p.Date) + "," +
           std::to_string(first ? 1 : p.NewSegment);
}

void ImportWaypointTextFile()
{
    if (!data::CheckMapLoaded()) return;
    if (platform::MessageDlg(core::ResourceString("Clear ALL the Waypoints from the Map"),
                             platform::MsgDlgType::Confirmation, platform::mbOKCancel) != platform::ModalResult::Ok)
        return;
    const std::string path = AskFile(platform::FileDialog::Kind::Open, "Import Text File");
    if (path.empty()) return;
    // A file that cannot be opened ends the command before the loaded waypoints go.
    std::ifstream file;
    if (!OpenDataFileOrReport(path, file)) return;
    BusyCursor busy;
    data::ClearWaypoints(true);
    // Taken once, so all lines without a usable date get the same moment.
    const double now = core::LocalTimeNow();
    std::string line;
    int n = 0;
    OffEarthLines offEarth;
    while (core::ReadTextLine(file, line)) {
        WpTextWaypoint r;
        // The position is checked as it stands in the file, before the datum conversion; refused
        // lines are counted and reported after the loop.
        if (!ParseWpTextWaypoint(line, now, r) || !offEarth.Accept(r.Lat, r.Lon)) continue;
        // Reading goes on past the full table, so lines with positions off the earth are still
        // counted for the report.
        if (++n > WaypointSlots) continue;  // the table ends at slot 1000
        // Sets the slot's display values first; called later, it could undo the symbol and display
        // format taken from the line.
        data::InitWaypointDisplay(n);
        WayPoints& w = WaypointTable[static_cast<std::size_t>(n)];
        w.Name = r.Name.empty() ? data::MakeUniqueWaypointName("WPT " + std::to_string(n)) : r.Name;
        geodesy::ConvertDatum(Wgs84(), core::TheMapSession().SourceDatumIndex, r.Lat, r.Lon);
        w.Lat = r.Lat;
        w.Lon = r.Lon;
        w.Date = r.Date;
        w.Description = r.Comment;
        w.Symbol = static_cast<std::int16_t>(r.Symbol);
        if (r.Display >= 0) w.GarminDisplayFormat = r.Display;
        w.State = 1;
        if (IsUsedSlot(w)) data::StoreMapView().CreateWaypointControl(n);
        if (n % 5 == 0) {
            data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoint") + " = " + std::to_string(n));
            data::StoreStatus().ProcessMessages();
        }
    }
    // The loop ends the same way at the end of the file and at a read error; bad() tells the two
    // apart.
    const bool readWhole = !file.bad();
    ReportSkippedLines(path, {{offEarth.count, OffEarthReason}});
    data::StoreOverview().RefreshOverview();
    data::ShowWaypointCount();
    // What was read before a read error stays loaded, but is not called loaded.
    if (readWhole) data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoints Loaded"));
    data::UpdateWaypointFileButton(false);
    data::StoreMapView().RedrawMapObjects();
    if (!readWhole) ShowFileError(core::ResourceString("Cannot read file %1", {platform::PathInMessage(path)}));
}

void WriteWaypointTextFile(bool /*ask*/)
{
    if (!data::CheckMapLoaded()) return;
    const std::string path = AskFile(platform::FileDialog::Kind::Save, "Export Text File");
    if (path.empty()) return;
    BusyCursor busy;
    try {
        AtomicFileWriter out(path);
        out.WriteLine(kWpTextHeader);
        // Keeps the limit between 0 and the table size, so a negative setting writes no waypoints
        // and a large one stays inside the table.
        const int last = std::clamp(core::TheSettings().WaypointCapacity, 0, WaypointSlots);
        for (int k = 1; k <= last; ++k) {
            const WayPoints& w = WaypointTable[static_cast<std::size_t>(k)];
            if (!IsUsedSlot(w)) continue;
            // Copies, because the conversion changes its arguments and the table must keep the
            // map's datum.
            double lat = w.Lat, lon = w.Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, Wgs84(), lat, lon);
            out.WriteLine(FormatWpTextWaypoint(w, lat, lon));
        }
        out.Commit();
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        return;
    }
    data::ShowWaypointCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoints Saved"));
}

void ImportTrackTextFile()
{
    if (!data::CheckMapLoaded()) return;
    // No point of track 1 stays active across the reading (also when it is refused).
    TrackHooks().TurnOffActiveTrackPoints();
    // An empty track is filled without a question.
    const bool clear = TrackTable[1].PointCount > 0;
    if (clear && platform::MessageDlg(core::ResourceString("Clear the Track Points from the Map"),
                                      platform::MsgDlgType::Confirmation,
                                      platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    // The track goes only once a readable file replaces it: a cancelled dialog keeps it.
    const std::string path = AskFile(platform::FileDialog::Kind::Open, "Import Text File");
    if (path.empty()) return;
    std::ifstream file;
    if (!OpenDataFileOrReport(path, file)) return;
    if (clear) {
        ClearTrack(1, true);
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
    }
    BusyCursor busy;
    // Undated track points get UTC, unlike undated waypoints, which get local time.
    const double now = platform::GetClock().UtcNow();
    std::string line;
    int n = 0;
    OffEarthLines offEarth;
    while (core::ReadTextLine(file, line)) {
        WpTextTrackPoint p;
        if (!ParseWpTextTrackPoint(line, now, p) || !offEarth.Accept(p.Lat, p.Lon)) continue;
        geodesy::ConvertDatum(Wgs84(), core::TheMapSession().SourceDatumIndex, p.Lat, p.Lon);
        // A point that cannot be added ends the reading; n then counts the points that did go in.
        if (!AddTrackPoint(1, p.NewSegment, p.Date, core::NoAltitude, p.Lon, p.Lat)) break;
        if (++n % 5 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Track Point") + " " + std::to_string(n));
    }
    const bool readWhole = !file.bad();
    ReportSkippedLines(path, {{offEarth.count, OffEarthReason}});
    TTrackSlot& track = TrackTable[1];
    // Set from the points added here, which works because the track was cleared above if it had
    // any.
    track.PointCount = n;
    TrackHooks().ShowTracksOnMap();
    track.TrackShown = true;
    const double local = core::LocalTimeNow();
    // The track is named after the local time of the import, not after the dates of its points.
    track.TrackName = FormatTrackDate(local) + " " + FormatTrackTime(local);
    // Worked out once the points are in place, and before the track's row is updated.
    track.TrackLengthCache = TrackLength(1);
    TrackHooks().UpdateTrackRow(1);
    data::StoreMapView().RepaintMap();
    if (readWhole) data::StoreStatus().SetStatusText(0, core::ResourceString("Track Points Loaded"));
    data::StoreMapView().RedrawMapObjects();
    if (!readWhole) ShowFileError(core::ResourceString("Cannot read file %1", {platform::PathInMessage(path)}));
}

void WriteTrackTextFile(bool /*ask*/)
{
    if (!data::CheckMapLoaded()) return;
    // Both are checked because the loop below follows the list from Head and does not use the
    // count.
    if (TrackTable[1].PointCount == 0 || !TrackTable[1].Head) {
        platform::MessageDlg(core::ResourceString("There is no Track loaded"), platform::MsgDlgType::Error,
                             platform::mbOK);
        return;
    }
    const std::string path = AskFile(platform::FileDialog::Kind::Save, "Export Track Points as Text File");
    if (path.empty()) return;
    BusyCursor busy;
    try {
        AtomicFileWriter out(path);
        out.WriteLine(kWpTextHeader);
        for (const TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) {
            double lat = p->Lat, lon = p->Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, Wgs84(), lat, lon);
            // Comparing with Head marks the first point, so the segment start is written once for
            // the track's beginning.
            out.WriteLine(FormatWpTextTrackPoint(*p, lat, lon, p == TrackTable[1].Head));
        }
        // Reached only when all lines were written; a FileWriteError skips it and is shown instead
        // of the saved message.
        out.Commit();
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        return;
    }
    data::StoreStatus().SetStatusText(0, core::ResourceString("Track Points Saved"));
}

}  // namespace data
