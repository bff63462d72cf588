// Track file reading and writing.
#include "data/track_file.h"
#include "core/unknown_values.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/object_tables.h"
#include "data/track_dates.h"
#include "data/track_load.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <new>
#include <vector>

namespace data {

int TrackFileTrailNumber = 1;
const platform::StateReset trackFileReset{"data/track_file", [] { TrackFileTrailNumber = 1; }};

namespace {

constexpr int ProgressStep = 100;

void TrackStatus(const std::string& text) { data::StoreStatus().SetStatusText(0, text); }

void Progress(int count)
{
    if (count % ProgressStep != 0) return;
    TrackStatus(core::ResourceString("Track Point") + " " + std::to_string(count));
    data::StoreStatus().ProcessMessages();
}

bool TwoDigits(const std::string& s, std::size_t at, int& value)
{
    if (at + 2 > s.size()) return false;
    const char a = s[at], b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    value = (a - '0') * 10 + (b - '0');
    return true;
}

int CenturyYear(int yy) { return yy < 50 ? 2000 + yy : 1900 + yy; }

void ShowTracksOnMap()
{
    TrackHooks().ShowTracksOnMap();
}

void RefreshAfterLoad(int track, bool redraw)
{
    if (redraw) {
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
        data::StoreMapView().RedrawMapObjects();
    }
    TrackTable[track].TrackLengthCache = TrackLength(track);
    TrackHooks().UpdateTrackRow(track);
}

// The points that a writer puts out, walking track 1 or a slot.
using PointFilter = std::function<bool(const TTrackPointRec&)>;

// The file of the slot's attributes and the given points, in that order; the first point
// written starts a segment when firstStartsSegment is set.
bool WritePointList(const std::string& path, int track, const char* header,
                    const std::vector<const TTrackPointRec*>& points, bool firstStartsSegment)
{
    const TTrackSlot& s = TrackTable[track];
    try {
        AtomicFileWriter out(path);
        out.WriteLine(header);
        out.WriteLine(DatumNameOf(core::TheMapSession().DataFileDatumIndex));
        out.WriteLine("Altitude is in Feet");
        out.WriteLine("Reserved 3");
        out.WriteLine("0," + std::to_string(s.TrackWidth) + "," + std::to_string(s.TrackColor) + "," +
                      core::PadRightSpaces(core::EncodeCommas(s.TrackName), TrackNameLength) + "," +
                      std::to_string(s.PointInterval) + "," + std::to_string(s.TrackStyle) + "," +
                      std::to_string(s.FillStyle) + "," + std::to_string(s.FillColor));
        out.WriteLine(std::to_string(points.size()));
        for (const TTrackPointRec* p : points) {
            double lat = p->Lat, lon = p->Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DataFileDatumIndex, lat,
                                  lon);
            const int segment = firstStartsSegment && p == points.front() ? 1 : p->NewSegment;
            out.WriteLine(FormatTrackPointLine(lat, lon, segment, p->Altitude, p->Date));
        }
        out.Commit();
    } catch (const FileWriteError& e) {
        if (LeftFileDamaged(e)) {
            if (track == 1) UpdateTrackFileButton(false);
            else TrackTable[track].TrackSaved = false;
        }
        ShowFileError(e.what());
        return false;
    }
    return true;
}

bool WritePoints(const std::string& path, int track, const char* header, const PointFilter& take)
{
    std::vector<const TTrackPointRec*> points;
    for (const TTrackPointRec* p = TrackTable[track].Head; p; p = p->Next)
        if (!take || take(*p)) points.push_back(p);
    return WritePointList(path, track, header, points, false);
}

// Runs the save dialog with an empty name; false when cancelled.
bool AskSaveName(std::string& path)
{
    platform::FileDialog& dialog = core::FileDialogs().SavePlotFile;
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    path = dialog.FileName;
    return true;
}

bool WriteSubset(const PointFilter& take)
{
    std::string path;
    if (!AskSaveName(path)) {
        MakeProgramFolderCurrent();
        return false;
    }
    data::StoreStatus().ProcessMessages();
    core::SetDataFileFolder(core::ExtractFileDir(path));
    const bool ok = WritePoints(path, 1, TrackFileHeader20, take);
    MakeProgramFolderCurrent();
    return ok;
}

// A track file the user named that cannot be read (not opened, or a read failed part way):
// says so and makes the program folder current again.
bool ChosenFileUnreadable(const std::string& path, const FileLineReader& lines)
{
    if (lines.IsOpen() && !lines.Failed()) return false;
    ShowCannotOpenFile(path);
    MakeProgramFolderCurrent();
    return true;
}

}  // namespace

TrackFileAttributes ParseTrackAttributes(std::string_view line)
{
    CommaFields f;
    f.Split(line);
    TrackFileAttributes a;
    a.TrailNumber = f.Int(1, 1);
    a.Width = f.Int(2, 2);
    a.Color = f.Int(3, core::TheSettings().TrackColor);
    a.Name = core::TrimBlanks(core::DecodeCommas(f.Text(4, "")));
    a.Interval = f.Int(5, 0);
    a.Style = f.Int(6, 0);
    a.FillStyle = f.Int(7, 2);
    a.FillColor = f.Int(8, 0x808000);
    return a;
}

namespace {

void AppendTwoDigits(std::string& line, int v)
{
    line += char('0' + v / 10 % 10);
    line += char('0' + v % 10);
}

// The point line's day number: width 13, seven decimals (a time to within 4.3 ms).
constexpr int DayNumberWidth = 13, DayNumberDecimals = 7;

std::string_view WithoutBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A field whose text a blank after it ends (not the blanks of its padding alone).
bool EndedByBlank(std::string_view field) { return !WithoutBlanks(field).empty() && field.back() == ' '; }

bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The day numbers of fixes: from the start of satellite time (6 January 1980) to the end
// of 2099. The span is less than a power of ten wide, so a day number read from an exponent
// form cut before its exponent ("4536.12708333" of "4536.12708333e+01") lies outside it
// whenever the whole number lies inside.
constexpr double FirstFixDay = 29226.0, EndOfFixDays = 73051.0;

// A day number in fixed form that no cut can have changed: with at least as many decimals
// as the writer gives one (a cut leaves fewer; more only move the time by less than a
// millisecond), and the day of a fix (a cut exponent form reads as no such day).
bool WholeFixDayNumber(std::string_view number, double value)
{
    if (number.starts_with('+')) number.remove_prefix(1);
    const std::size_t point = number.find('.');
    if (point == std::string_view::npos || point == 0 || !AllDigits(number.substr(0, point))) return false;
    const std::string_view decimals = number.substr(point + 1);
    return decimals.size() >= std::size_t(DayNumberDecimals) && AllDigits(decimals) && value >= FirstFixDay &&
           value < EndOfFixDays;
}

// DDMMYY or HHMMSS, a field of a compact date as it is written.
bool IsSixDigits(std::string_view text) { return text.size() == 6 && AllDigits(text); }

}  // namespace

std::string FormatTrackPointLine(double lat, double lon, int newSegment, double altitude, double date,
                                 TrackAltitudeForm altitudeForm)
{
    std::string line;
    line.reserve(80);
    AppendRealField(line, lat, 11, 6);
    line += ',';
    AppendRealField(line, lon, 11, 6);
    line += ',';
    line += std::to_string(newSegment);
    line += ',';
    if (altitudeForm == TrackAltitudeForm::Tenths)
        line += core::CommaToPoint(core::FormatFixed(altitude, 10, 1));  // a comma would split the field
    else
        AppendRealField(line, altitude, 7, 0);
    line += ',';
    AppendRealField(line, date, DayNumberWidth, DayNumberDecimals);
    if (date != 0.0) {
        // A fixed English form, whatever the user's locale, so that any reader parses it.
        const CalendarTime t = DecodeDayNumber(date);
        line += ", ";
        AppendTwoDigits(line, t.day);
        line += '-';
        line += MonthAbbreviation(t.month);
        line += '-';
        AppendTwoDigits(line, t.year % 100);
        line += ", ";
        AppendTwoDigits(line, t.hour);
        line += ':';
        AppendTwoDigits(line, t.minute);
        line += ':';
        AppendTwoDigits(line, t.second);
    } else {
        line += "    ";
    }
    return line;
}

bool CompactTrackDate(const std::string& dateField, const std::string& timeField, double& date)
{
    int day, month, yy, hour, minute;
    if (dateField.size() != 6 || !TwoDigits(dateField, 0, day) || !TwoDigits(dateField, 2, month) ||
        !TwoDigits(dateField, 4, yy))
        return false;
    if (!TwoDigits(timeField, 0, hour) || !TwoDigits(timeField, 2, minute)) return false;
    double seconds = 0.0;
    const std::string secondsText = timeField.substr(4);
    if (!core::IsBlank(secondsText) && !core::TryTextToFloat(secondsText, seconds)) return false;
    if (!(seconds >= 0.0 && seconds < 1000.0)) return false;
    int second = static_cast<int>(std::nearbyint(seconds));  // ties to even
    int dayCarry = 0;
    if (second >= 60) second = 0, ++minute;
    if (minute >= 60) minute = 0, ++hour;
    if (hour >= 24) hour = 0, dayCarry = 1;
    if (!EncodeDayNumber(CenturyYear(yy), month, day, hour, minute, second, date)) return false;
    date += dayCarry;
    return true;
}

bool IsWholeTrackPointLine(std::string_view line)
{
    // Fields 1 to 4 and the day number must each be ended, or the reader takes a number cut
    // short (or a default) for them; fields 6 and 7 count only when the day number is 0.
    CommaFields f;
    f.Split(line);
    if (f.count < 5) return false;
    if (f.count == 5) {
        // A 0 is never whole here: a compact date may follow it after any blanks ("0 ,
        // 040651,0756"). Any other day number when a blank ends it, or when no exponent that
        // may follow its digits could make it another fix's day ("33.1250406" of
        // "33.12504069e+03" is none).
        const double day = f.Float(5, 0.0);
        return day != 0.0 && (EndedByBlank(f.Raw(5)) || WholeFixDayNumber(WithoutBlanks(f.Raw(5)), day));
    }
    if (f.Float(5, 1.0) != 0.0) return true;  // fields 6 and 7 only repeat the day number
    // A compact date: DDMMYY ended by its comma (anything else there is no date, whatever
    // follows), then the time ended. The reader takes HHMM and then the seconds up to a
    // blank after them: a blank right after HHMM ("HHMM " of "HHMM SS") ends nothing, and
    // neither do six digits alone ("HHMMSS" of "HHMMSS.7").
    if (f.count == 6) return false;
    if (f.count > 7 || !IsSixDigits(WithoutBlanks(f.Raw(6)))) return true;
    const std::string_view time = WithoutBlanks(f.Raw(7));
    return EndedByBlank(f.Raw(7)) && !(time.size() == 4 && AllDigits(time));
}

bool WriteTrackPointsFile(int track, const std::vector<const TTrackPointRec*>& points)
{
    std::string path;
    if (!AskSaveName(path)) {
        MakeProgramFolderCurrent();
        return false;
    }
    data::StoreStatus().ProcessMessages();
    const bool ok = WritePointList(path, track, TrackFileHeader20, points, true);
    MakeProgramFolderCurrent();
    return ok;
}

bool WriteTrackFile(int track, const std::string& fileName)
{
    if (track < 1 || track > TrackCount) return false;
    const ProgramFolderAtEnd atEnd;
    TTrackSlot& s = TrackTable[track];
    std::string path = fileName;
    bool chosen = false;
    std::string previousFolder;
    if (path.empty()) {
        platform::FileDialog& dialog = core::FileDialogs().SavePlotFile;
        dialog.FileName = s.TrackFile;
        previousFolder = core::ExtractFileDir(s.TrackFile);
        if (!dialog.Execute()) return false;
        path = dialog.FileName;
        chosen = true;
    }
    data::StoreStatus().ProcessMessages();
    if (chosen && core::ExtractFileDir(path) != previousFolder) core::SetDataFileFolder(core::ExtractFileDir(path));
    if (!WritePoints(path, track, TrackFileHeader21, nullptr)) return false;
    s.TrackFile = path;
    if (track == 1) UpdateTrackFileButton(true);
    else s.TrackSaved = true;
    return true;
}

bool WriteActiveTrackPointsFile()
{
    return WriteSubset([](const TTrackPointRec& p) { return p.Control != nullptr; });
}

bool WriteMarkedTrackPointsFile()
{
    return WriteSubset([](const TTrackPointRec& p) { return p.Marked == 1; });
}

bool ReadTrackFile(int track, const std::string& fileName, bool redraw)
{
    if (track < 1 || track > TrackCount || !data::CheckMapLoaded()) return false;
    if (track == 1) TrackHooks().TurnOffActiveTrackPoints();
    std::string path;
    if (!FileToLoad(core::FileDialogs().LoadPlotFile, fileName, path)) return false;
    data::StoreStatus().ProcessMessages();
    BusyCursor busy;
    FileLineReader lines(path);
    if (ChosenFileUnreadable(path, lines)) return false;

    std::string_view line;
    lines.Next(line);  // identification
    lines.Next(line);
    const int fileDatum = DataFileDatumFromLine(std::string(line));
    lines.Next(line);
    lines.Next(line);
    lines.Next(line);
    TrackFileAttributes attributes = ParseTrackAttributes(line);
    if (attributes.Name.empty()) attributes.Name = TrackNameFromPath(path);
    lines.Next(line);  // point count: what is loaded counts

    const double now = platform::GetClock().UtcNow();
    TrackPointChain chain(1);
    CommaFields f;
    while (lines.Next(line)) {
        f.Split(line);
        double lat = f.Float(1, 0.0), lon = f.Float(2, 0.0);
        if (lat == 0.0 && lon == 0.0) continue;
        double date = f.Float(5, now);
        if (date == 0.0 && !CompactTrackDate(f.Text(6, "01"), f.Text(7, "010000"), date)) date = now;
        geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
        if (!chain.Append(f.Int(3, 0), date, f.Single(4, core::NoAltitude), lon, lat)) break;
        Progress(chain.Count());
    }
    if (ChosenFileUnreadable(path, lines)) return false;
    core::SetDataFileFolder(core::ExtractFileDir(path));

    // Only now does the slot change: offer to save what it holds, then replace it.
    ClearTrack(track, false);
    TTrackSlot& s = TrackTable[track];
    chain.MoveToTrack(track);
    s.TrackFile = path;
    s.TrackName = core::Truncated(attributes.Name, TrackNameLength);
    s.TrackWidth = attributes.Width;
    s.TrackColor = attributes.Color;
    s.PointInterval = attributes.Interval;
    s.TrackStyle = attributes.Style;
    s.FillStyle = attributes.FillStyle;
    s.FillColor = attributes.FillColor;
    TrackFileTrailNumber = attributes.TrailNumber;
    TrackStatus(core::ResourceString("Track Points Loaded"));
    ShowTracksOnMap();
    s.TrackShown = true;
    if (track == 1) {
        if (data::StoreShell().MapCreationEditing()) {
            TrackHooks().MapCreateTrackChanged();
        } else {
            UpdateTrackFileButton(true);
        }
    } else {
        s.TrackSaved = true;
    }
    RefreshAfterLoad(track, redraw);
    MakeProgramFolderCurrent();
    return true;
}

namespace {
// No reset: counts the SetAsideTrack objects alive, each of which ends with its scope
int tracksSetAside = 0;
}  // namespace

bool TrackSetAside() { return tracksSetAside > 0; }

SetAsideTrack::SetAsideTrack(int track)
    : track_(track), datum_(core::TheMapSession().SourceDatumIndex), attributes_(TrackTable.at(std::size_t(track)))
{
    attributes_.Head = attributes_.Tail = nullptr;
    attributes_.PointCount = 0;
    for (const TTrackPointRec* p = TrackTable[std::size_t(track)].Head; p; p = p->Next) {
        TTrackPointRec* copy = points_.Append(p->NewSegment, p->Date, p->Altitude, p->Lon, p->Lat);
        if (!copy) throw std::bad_alloc();
        copy->Number = p->Number;
        copy->Marked = p->Marked;
    }
    ++tracksSetAside;
}

SetAsideTrack::~SetAsideTrack()
{
    if (held_) --tracksSetAside;
}

void SetAsideTrack::PutBack(bool redraw)
{
    if (!held_) return;
    held_ = false;
    --tracksSetAside;
    // As a read of its file: the tools working on track 1's points end first.
    if (track_ == 1) TrackHooks().TurnOffActiveTrackPoints();
    ClearTrack(track_, false);
    for (TTrackPointRec* p = points_.Head(); p; p = p->Next)
        geodesy::ConvertDatum(datum_, core::TheMapSession().SourceDatumIndex, p->Lat, p->Lon);
    points_.MoveToTrack(track_);
    TTrackSlot& s = TrackTable[std::size_t(track_)];
    const TTrackSlot& held = attributes_;
    s.TrackName = held.TrackName;
    s.TrackFile = held.TrackFile;
    s.TrackWidth = held.TrackWidth;
    s.TrackColor = held.TrackColor;
    s.PointInterval = held.PointInterval;
    s.TrackStyle = held.TrackStyle;
    s.FillColor = held.FillColor;
    s.FillStyle = held.FillStyle;
    s.RunningNumber = std::max(s.RunningNumber, held.RunningNumber);
    ShowTracksOnMap();
    s.TrackShown = true;
    if (track_ == 1) {
        // Map creation sees its track change; the track keeps whether it was saved.
        if (data::StoreShell().MapCreationEditing()) TrackHooks().MapCreateTrackChanged();
        UpdateTrackFileButton(held.TrackSaved);
    } else {
        s.TrackSaved = held.TrackSaved;
    }
    RefreshAfterLoad(track_, redraw);
}

void LoadTrackFiles()
{
    if (!data::CheckMapLoaded()) return;
    LoadFilesIntoSlots(core::FileDialogs().LoadPlotFile, TrackCount,
                       [](int track, const std::string& path) { ReadTrackFile(track, path, false); });
    MakeProgramFolderCurrent();
}

bool AppendTrackFromFile()
{
    if (!data::CheckMapLoaded()) return false;
    const ProgramFolderAtEnd atEnd;  // also when the question is declined
    if (TrackTable[1].Head &&
        platform::MessageDlg(core::ResourceString("This will append a track to the currently loaded track"),
                             platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return false;
    TrackHooks().TurnOffActiveTrackPoints();
    std::string path;
    if (!FileToLoad(core::FileDialogs().LoadPlotFile, {}, path)) return false;
    data::StoreStatus().ProcessMessages();
    BusyCursor busy;
    FileLineReader lines(path);
    if (ChosenFileUnreadable(path, lines)) return false;

    std::string_view line;
    lines.Next(line);
    const bool compactDates = line.find(" CE ") != std::string_view::npos;
    lines.Next(line);
    const int fileDatum = DataFileDatumFromLine(std::string(line));
    lines.Next(line);
    lines.Next(line);
    lines.Next(line);
    CommaFields f;
    f.Split(line);
    TrackFileTrailNumber = f.Int(1, 1);
    lines.Next(line);

    TTrackSlot& s = TrackTable[1];
    const double now = platform::GetClock().UtcNow();
    TrackPointChain chain(s.RunningNumber + 1);
    while (lines.Next(line)) {
        f.Split(line);
        double lat = f.Float(1, 0.0), lon = f.Float(2, 0.0);
        if (lat == 0.0 && lon == 0.0) continue;
        // The appended track never joins the last point already there.
        const int segment = chain.Count() == 0 ? 1 : f.Int(3, 0);
        double date = now;
        if (compactDates) {
            const int ddmmyy = f.Int(6, 10100), hhmmss = f.Int(7, 10000);
            const int day = ddmmyy / 10000, month = ddmmyy / 100 % 100, yy = ddmmyy % 100;
            double day0 = 0.0;
            if (!EncodeDayNumber(CenturyYear(yy), month, day, 0, 0, 0, day0)) {
                day0 = std::floor(now);
                date = day0;
            } else {
                const int hh = hhmmss / 10000, mm = hhmmss / 100 % 100, ss = hhmmss % 100;
                double time = 0.0;
                date = EncodeDayNumber(1899, 12, 30, hh, mm, ss, time) ? day0 + time : now;
            }
        } else {
            date = f.Float(5, now);
        }
        geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
        if (!chain.Append(segment, date, f.Int(4, static_cast<int>(core::NoAltitude)), lon, lat)) break;
        Progress(s.PointCount + chain.Count());
    }
    if (ChosenFileUnreadable(path, lines)) return false;
    core::SetDataFileFolder(core::ExtractFileDir(path));
    chain.MoveToTrack(1);
    TrackStatus(core::ResourceString("Track Points Loaded"));
    ShowTracksOnMap();
    s.TrackShown = true;
    MarkActiveTrackChanged();
    RefreshAfterLoad(1, true);
    return true;
}

bool ReadMapTrackFile(int mapTrack, const std::string& fileName)
{
    if (mapTrack < 1 || mapTrack > MapTrackCount || core::IsBlank(fileName) || !data::CheckMapLoaded()) return false;
    std::error_code error;
    const std::string path = std::filesystem::absolute(fileName, error).string();
    if (error) return false;
    FileLineReader lines(path);
    if (!lines.IsOpen()) return false;

    std::string_view line;
    lines.Next(line);
    lines.Next(line);
    const int fileDatum = geodesy::FindDatumIndex(std::string(line));
    lines.Next(line);
    lines.Next(line);
    lines.Next(line);
    const TrackFileAttributes a = ParseTrackAttributes(line);
    lines.Next(line);

    ClearMapTrack(mapTrack);
    TMapTrackSlot& s = MapTrackTable[mapTrack];
    s.TrackWidth = a.Width;
    s.TrackColor = a.Color;
    s.TrackStyle = a.Style;
    s.FillStyle = a.FillStyle;
    s.FillColor = a.FillColor;
    const double now = platform::GetClock().UtcNow();
    CommaFields f;
    while (lines.Next(line)) {
        f.Split(line);
        double lat = f.Float(1, 0.0), lon = f.Float(2, 0.0);
        // Blank and 0,0 lines are no points, as for user tracks.
        if (lat == 0.0 && lon == 0.0) continue;
        geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
        if (!AddMapTrackPoint(mapTrack, f.Int(3, 0), f.Float(5, now), f.Single(4, core::NoAltitude), lon, lat)) break;
        ++s.PointCount;
    }
    if (lines.Failed()) {
        // No half-read track stays drawn: the caller gives the slot to the next file.
        ClearMapTrack(mapTrack);
        return false;
    }
    return true;
}

}  // namespace data
