// The waypoint file: layout, reading into the table and writing it out.
#include "data/waypoint_file.h"
#include "data/map_pixel.h"
#include "core/unknown_values.h"

#include "core/exception_handler.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/map_object_control.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <sstream>
#include <vector>

namespace data {

// Moves waypoints between comma-separated text and WaypointTable. Reading runs in two stages: the
// whole text is parsed into a list of records converted to the map's working datum, and after that
// the records go into slots and get their map controls. Writing goes the other way, converting
// copies of the positions to the file's datum and committing the new file as a whole.
// WaypointsLoading is raised for the length of a read and must be down again before the final
// repaint. The public commands need a loaded map and, on most ways out, make the program folder
// current again.
bool WaypointsLoading = false;
// Registers how the flag gets back to its starting value, next to the flag itself.
const platform::StateReset waypointFileReset{"data/waypoint_file", [] { WaypointsLoading = false; }};

namespace {

const char* const kNoFreeWaypoints = "There are no more free Waypoints to Allocate";

// The attachment fields hold a path with the comma code. The Windows program writes them in
// the code page, where 209 is always a comma; in UTF-8 it also leads letters (most of
// Cyrillic), told apart by the continuation byte after it.
std::vector<std::string> AttachmentFieldReadings(const std::string& field)
{
    // The order matters: the reading that respects UTF-8 letters comes first, the plain one that
    // takes each comma code as a comma second. AttachmentField relies on the first being the
    // preferred one.
    return platform::PathReadings(core::DecodeCommasBesideUtf8(field), core::DecodeCommas(field));
}

std::string AttachmentField(const std::string& path)
{
    // The second function shows how a reader would first take the field, so the writer works with
    // the same rule as AttachmentFieldReadings.
    return platform::PathToFieldText(path, core::EncodeCommas,
                                     [](const std::string& field) { return AttachmentFieldReadings(field).front(); });
}

// The reading that names a file where the program looks for attachments.
std::string AttachmentPath(const std::string& field)
{
    // ResolveAttachedFile answers "$$$" when it finds no file, so a reading counts as soon as its
    // file is found.
    return platform::FirstNamedPath(AttachmentFieldReadings(field),
                                    [](const std::string& path) { return core::ResolveAttachedFile(path) != "$$$"; });
}

// Restores the loading flag and the cursor however a read ends.
struct LoadingScope {
    LoadingScope()
    {
        // Raised before the messages are processed, so a repaint handled there already sees that a
        // load is running.
        WaypointsLoading = true;
        data::StoreStatus().SetBusyCursor(true);
        data::StoreStatus().ProcessMessages();
    }
    ~LoadingScope()
    {
        // FinishLoad has lowered the flag already after a full load; this covers the early returns
        // and exceptions, and doing it twice changes nothing.
        WaypointsLoading = false;
        data::StoreStatus().SetBusyCursor(false);
    }
};

// A waypoint line of a file, its position in the working datum.
struct FileWaypoint {
    int number = 0;  // field 1
    WayPoints w;
};

// The waypoint lines of a file's text (those whose number `taken` takes), all read before any
// table is touched: a name that no file can have (PathHoldsNul) leaves the table as it was.
std::vector<FileWaypoint> ReadFileWaypoints(const std::string& text, const WaypointFieldDefaults& defaults,
                                            bool (*taken)(int number))
{
    std::istringstream file(text);
    // Takes the header lines off the stream, so the loop below starts at the first waypoint line;
    // the datum named there applies to all of them.
    const DataFileHeader header = ReadDataFileHeader(file);
    std::vector<FileWaypoint> lines;
    std::string line;
    while (core::ReadTextLine(file, line)) {
        // A missing number reads as 0, which NumberedWaypoint refuses and AnyLine takes.
        const int number = core::GetCommaInt(line, 1, 0);
        if (!taken(number)) continue;
        FileWaypoint& read = lines.emplace_back();
        read.number = number;
        // May throw PathHoldsNul; the list is local, so the lines read so far are dropped with it.
        ParseWaypointFields(line, defaults, read.w);
        // Converted here, while the header is at hand; the storing functions can then treat
        // positions as being in the map's datum.
        geodesy::ConvertDatum(header.Datum, core::TheMapSession().SourceDatumIndex, read.w.Lat, read.w.Lon);
    }
    return lines;
}

// Numbers 1..1000 name their slot, numbers below 1 take a free one; 0 (a blank or foreign
// line) and numbers above 1000 are no waypoint of the file.
bool NumberedWaypoint(int number) { return number <= WaypointSlots && number != 0; }
// Appending ignores the file's numbers, so nothing is filtered by number; lines without a waypoint
// are sorted out later by IsUsedSlot.
bool AnyLine(int) { return true; }

// ReadFileWaypoints with a name that no file can have shown to the user; false then.
bool ReadFileWaypointsOrReport(const std::string& text, const WaypointFieldDefaults& defaults,
                               bool (*taken)(int number), std::vector<FileWaypoint>& lines)
{
    try {
        // Assigned only after the whole text has been read, so an exception leaves the caller's
        // list as it was.
        lines = ReadFileWaypoints(text, defaults, taken);
        return true;
    } catch (const platform::PathHoldsNul&) {
        core::ShowHandledException();
        return false;
    }
}

// The slot takes the file's values; its control stays until PlaceOnMap replaces it.
void StoreInSlot(WayPoints w, int n)
{
    // The record from the file has no control of its own. Without this line the slot's old control
    // would be overwritten and could no longer be freed; call PlaceOnMap next to do that.
    w.Control = WaypointTable[n].Control;
    w.Selected = WaypointTable[n].Selected;
    WaypointTable[n] = std::move(w);
}

// A slot named twice in a file gets a new control in place of the old one.
void PlaceOnMap(int n)
{
    // The old control goes first, even if the new record turns out to be unused and gets none.
    // When number 7 occurs twice, the second round frees the control made in the first.
    FreeControl(WaypointTable[n].Control);
    if (IsUsedSlot(WaypointTable[n])) data::StoreMapView().CreateWaypointControl(n);
}

void FinishLoad(const char* doneText)
{
    data::RefreshMapFeatureControls();
    // Must come before the repaint, since the map window skips drawing objects while the flag is
    // set.
    WaypointsLoading = false;
    data::StoreSimulator().SimGpsRefresh();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::ShowWaypointCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString(doneText));
}

void ReportTableFull()
{
    data::StoreStatus().Beep();
    platform::MessageDlg(core::ResourceString(kNoFreeWaypoints), platform::MsgDlgType::Error, platform::mbOK);
}

}  // namespace

// Takes a snapshot of the settings, so all lines of one read are filled up with the same values.
WaypointFieldDefaults WaypointFieldDefaults::FromSettings()
{
    WaypointFieldDefaults d;
    d.Symbol = core::TheSettings().DefaultWaypointSymbol;
    d.DisplayFormat = core::TheSettings().WaypointDisplayFormat;
    d.ForeColor = core::TheSettings().WaypointForeColor;
    d.BackColor = core::TheSettings().WaypointBackColor;
    d.PointerDirection = core::TheSettings().WaypointPointerDirection;
    d.GarminDisplayFormat = core::TheSettings().GarminDisplayFormat;
    d.FontSize = core::TheSettings().DefaultWaypointFontSize;
    d.FontStyle = core::TheSettings().DefaultWaypointFontStyle;
    d.SymbolSize = core::TheSettings().DefaultWaypointSymbolSize;
    return d;
}

std::string WaypointFileHeader(const std::string& datumName, const std::string& symbolSet)
{
    // The datum has to stand on the second line, where AppendWaypointsToFile looks for it. The
    // symbol set name is forced onto one line, as a break in it would push the waypoint lines out
    // of place.
    return "Trovimapper Waypoint File Version 1.1\r\n" + datumName + "\r\nReserved 2\r\n" +
           core::OneLineText(symbolSet) + "\r\n";
}

std::string FormatWaypointLine(int number, const WayPoints& w, double lat, double lon, bool appendForm)
{
    std::string line;
    line.reserve(200);
    // Ends a field with its comma. The last field is added without this helper, so a line has 24
    // fields and 23 commas.
    auto add = [&line](const std::string& field) {
        line += field;
        line += ',';
    };
    // Number 7 becomes "   7". The append form writes -1 instead, which makes StoreFileWaypoints
    // look for a free slot, so appended lines do not replace waypoints with the same number.
    add(FormatIntField(appendForm ? -1 : number, 4));
    // A bare comma in the name would start a new field and shift all that follow;
    // ParseWaypointValues decodes it again.
    add(core::EncodeCommas(w.Name));
    add(FormatRealField(lat, 11, 6));
    add(FormatRealField(lon, 11, 6));
    add(FormatRealField(w.Date, 13, 7));
    add(FormatIntField(w.Symbol, 3));
    add(FormatIntField(w.State, 2));
    add(FormatIntField(w.DisplayFormat, 2));
    add(FormatIntField(w.ForeColor, 10));
    add(FormatIntField(w.BackColor, 10));
    add(core::EncodeCommas(w.Description));
    add(FormatIntField(w.PointerDirection, 2));
    add(FormatIntField(w.GarminDisplayFormat, 2));
    add(FormatIntField(w.ProximityDistance, 5));
    add(FormatRealField(w.Altitude, 7, 0));
    add(FormatIntField(w.FontSize, 2));
    add(FormatIntField(w.FontStyle, 2));
    add(std::to_string(w.SymbolSize));
    add(std::to_string(w.ProximitySymbolPosition));
    add(appendForm ? FormatScientificField(w.ProximityTime)
                   : core::CommaToPoint(core::FormatFixed(w.ProximityTime, 10, 1)));
    add(std::to_string(w.ProximityMode));
    add(AttachmentField(w.AttachmentFile));
    add(AttachmentField(w.ProximityFile));
    line += AttachmentField(w.ProximitySymbolFile);
    return line;
}

void ParseWaypointValues(const std::string& line, const WaypointFieldDefaults& d, WayPoints& w)
{
    using core::GetCommaField;
    using core::GetCommaFloat;
    using core::GetCommaInt;
    // Field numbers count from 1. Field 1, the slot number, is left to the caller, as its meaning
    // differs between loading and appending.
    w.Name = core::DecodeCommas(GetCommaField(line, 2, ""));
    w.Lat = GetCommaFloat(line, 3, 0.0);
    w.Lon = GetCommaFloat(line, 4, 0.0);
    w.Date = GetCommaFloat(line, 5, ClearedDate);
    w.Symbol = static_cast<std::int16_t>(GetCommaInt(line, 6, d.Symbol));
    w.State = static_cast<std::int16_t>(GetCommaInt(line, 7, 0));
    w.DisplayFormat = GetCommaInt(line, 8, d.DisplayFormat);
    w.ForeColor = GetCommaInt(line, 9, d.ForeColor);
    w.BackColor = GetCommaInt(line, 10, d.BackColor);
    w.Description = core::DecodeCommas(GetCommaField(line, 11, ""));
    w.PointerDirection = GetCommaInt(line, 12, d.PointerDirection);
    w.GarminDisplayFormat = GetCommaInt(line, 13, d.GarminDisplayFormat);
    w.ProximityDistance = GetCommaInt(line, 14, 0);
    // A missing altitude is marked as unknown and not set to 0, which would be a real height.
    w.Altitude = SingleOrDefault(GetCommaFloat(line, 15, core::NoAltitude), core::NoAltitude);
    w.FontSize = GetCommaInt(line, 16, d.FontSize);
    w.FontStyle = GetCommaInt(line, 17, d.FontStyle);
    w.SymbolSize = GetCommaInt(line, 18, d.SymbolSize);
    w.ProximitySymbolPosition = GetCommaInt(line, 19, 0);
    w.ProximityTime = SingleOrDefault(GetCommaFloat(line, 20, 10.0), 10.0f);
    w.ProximityMode = GetCommaInt(line, 21, 2);
}

void ParseWaypointFields(const std::string& line, const WaypointFieldDefaults& d, WayPoints& w)
{
    using core::GetCommaField;
    // The plain values come first; if an attachment name below throws, the record is already
    // partly filled and should be dropped.
    ParseWaypointValues(line, d, w);
    w.AttachmentFile = AttachmentPath(GetCommaField(line, 22, ""));
    w.ProximityFile = AttachmentPath(GetCommaField(line, 23, ""));
    w.ProximitySymbolFile = AttachmentPath(GetCommaField(line, 24, ""));
}

namespace {

// The waypoints of a file into the table (not emptied here): a number names its slot, one
// below 1 takes the first free slot. Answers the number stored; tableFull tells that a line
// found no slot.
int StoreFileWaypoints(std::vector<FileWaypoint>& lines, bool& tableFull)
{
    tableFull = false;
    int count = 0;
    for (FileWaypoint& line : lines) {
        int n = line.number;
        if (n < 1) {
            // Searched afresh for each such line, so slots filled by earlier lines are taken into
            // account.
            n = data::FindFreeWaypointSlot();
            if (n == -1) {
                tableFull = true;
                // Ends the whole loop: later lines are not stored either, even those that name
                // their own slot.
                break;
            }
        }
        // Moves the record out, so the list is used up afterwards and cannot be stored a second
        // time.
        StoreInSlot(std::move(line.w), n);
        PlaceOnMap(n);
        if (++count % 5 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoint") + " = " + std::to_string(count));
    }
    return count;
}

}  // namespace

bool WriteWaypointFile(bool noDialog, bool selectedOnly)
{
    if (!data::CheckMapLoaded()) return false;
    platform::FileDialog& dialog = core::FileDialogs().SaveWpFile;
    dialog.FileName.clear();
    std::string oldFolder;
    // Saving a selection starts with an empty file name, so the dialog does not offer the file of
    // the whole table.
    if (!selectedOnly) {
        dialog.FileName = core::TheMapSession().WaypointFileName;
        oldFolder = core::ExtractFileDir(core::TheMapSession().WaypointFileName);
    }
    if (!noDialog && !dialog.Execute()) {
        MakeProgramFolderCurrent();
        return false;
    }
    const std::string path = noDialog ? core::TheMapSession().WaypointFileName : dialog.FileName;
    data::StoreStatus().SetBusyCursor(true);
    try {
        // The new content takes effect with Commit; an exception before that skips it and ends in
        // the handler below.
        AtomicFileWriter file(path);
        file.Write(WaypointFileHeader(DatumNameOf(core::TheMapSession().DataFileDatumIndex),
                                      core::TheSettings().SymbolSetName));
        // Slots count from 1. The smaller of the capacity setting and the table size is the limit,
        // so a large setting cannot run past the table.
        for (int n = 1; n <= std::min(core::TheSettings().WaypointCapacity, WaypointSlots); ++n) {
            const WayPoints& w = WaypointTable[n];
            if (!IsUsedSlot(w) || (selectedOnly && w.Selected == 0)) continue;
            // ConvertDatum changes its arguments, so it works on copies; the table must stay in
            // the map's datum.
            double lat = w.Lat, lon = w.Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DataFileDatumIndex, lat,
                                  lon);
            file.WriteLine(FormatWaypointLine(n, w, lat, lon, false));
        }
        file.Commit();
    } catch (const FileWriteError& error) {
        data::StoreStatus().SetBusyCursor(false);
        // The button changes only if the failure damaged the file on disk; after other failures
        // the state shown before still holds.
        if (LeftFileDamaged(error)) data::UpdateWaypointFileButton(false);
        ShowFileError(error.what());
        return false;
    }
    if (!noDialog) {
        core::TheMapSession().WaypointFileName = path;
        // The folder setting is written only when the user moved to another folder.
        if (core::ExtractFileDir(path) != oldFolder) core::SetDataFileFolder(core::ExtractFileDir(path));
    }
    data::ShowWaypointCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoints Saved"));
    // A file with just the selection does not hold the whole table, so it does not change the
    // button.
    if (!selectedOnly) data::UpdateWaypointFileButton(true);
    data::StoreStatus().SetBusyCursor(false);
    MakeProgramFolderCurrent();
    return true;
}

bool ReadWaypointFile(const std::string& fileName)
{
    if (!data::CheckMapLoaded()) return false;
    if (!core::TheMapSession().WaypointsSaved &&
        platform::MessageDlg(core::ResourceString("The Waypoints Loaded have changes which have not been Saved") +
                                 "\r\n" + core::ResourceString("Continue to Load New Waypoint File"),
                             platform::MsgDlgType::Warning, platform::mbYesNo) != platform::ModalResult::Yes) {
        MakeProgramFolderCurrent();
        return false;
    }
    std::string path = fileName;
    if (path.empty()) path = ChooseDataFile(core::FileDialogs().LoadWpFile);
    if (path.empty()) {
        MakeProgramFolderCurrent();
        return false;
    }
    // Starts after the questions and the dialog, so those still run with the normal cursor and
    // without the loading flag.
    LoadingScope loading;
    // The whole file is read before the table is touched: a file that cannot be read, or
    // that names a file no path can be, leaves the loaded waypoints, their file and their
    // saved state as they are.
    std::string text;
    if (!ReadDataFileOrReport(path, text)) return false;
    std::vector<FileWaypoint> lines;
    if (!ReadFileWaypointsOrReport(text, WaypointFieldDefaults::FromSettings(), NumberedWaypoint, lines))
        return false;
    // The user has already agreed to lose unsaved changes, and the file is known to be readable,
    // so from here on the old waypoints may go.
    core::TheMapSession().WaypointsSaved = true;
    data::ClearWaypoints(true);
    core::TheMapSession().WaypointFileName = path;
    bool tableFull = false;
    StoreFileWaypoints(lines, tableFull);
    // Reported after the loop; the waypoints that found a slot stay loaded.
    if (tableFull) ReportTableFull();
    FinishLoad("Waypoints Loaded");
    data::UpdateWaypointFileButton(true);
    data::StoreMapView().RedrawMapObjects();
    MakeProgramFolderCurrent();
    return true;
}

void AppendWaypointsFromFile(bool visibleOnly)
{
    if (!data::CheckMapLoaded()) return;
    const std::string path = ChooseDataFile(core::FileDialogs().LoadWpFile);
    if (path.empty()) {
        MakeProgramFolderCurrent();
        return;
    }
    LoadingScope loading;
    std::string text;
    if (!ReadDataFileOrReport(path, text)) return;
    WaypointFieldDefaults defaults = WaypointFieldDefaults::FromSettings();
    // An appended line without a symbol gets 0, not the default symbol from the settings that
    // ReadWaypointFile uses.
    defaults.Symbol = 0;
    std::vector<FileWaypoint> lines;
    if (!ReadFileWaypointsOrReport(text, defaults, AnyLine, lines)) return;
    int count = 0;
    for (FileWaypoint& line : lines) {
        // Looked up before the line is judged, so a full table ends the append at the next line,
        // whatever that holds. A skipped line leaves the slot free for the next one.
        const int n = data::FindFreeWaypointSlot();
        if (n == -1) {
            ReportTableFull();
            break;
        }
        // A line that is no waypoint line leaves its slot free.
        if (!IsUsedSlot(line.w)) continue;
        // The position is already in the map's datum here, as this comparison needs.
        if (visibleOnly && !data::PositionOnLoadedMap(line.w.Lat, line.w.Lon)) continue;
        StoreInSlot(std::move(line.w), n);
        PlaceOnMap(n);
        if (++count % 5 == 0) {
            // Shows the slot just filled, not the number of waypoints appended; with slots 1 to 20
            // in use, the fifth one shows 25.
            data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoint") + " = " + std::to_string(n));
            data::StoreStatus().ProcessMessages();
        }
    }
    FinishLoad("Waypoints Appended");
    // The table now holds more than the file it was loaded from.
    data::UpdateWaypointFileButton(false);
    data::StoreMapView().RedrawMapObjects();
    MakeProgramFolderCurrent();
}

void AppendWaypointsToFile()
{
    if (!data::CheckMapLoaded()) return;
    platform::FileDialog& dialog = core::FileDialogs().LoadWpFile;
    // The open dialog is shared with the load commands, so its title is put back before anything
    // else can return.
    const std::string title = dialog.Title;
    dialog.Title = core::ResourceString("Append to Waypoint File");
    const std::string path = ChooseDataFile(dialog);
    dialog.Title = title;
    if (path.empty()) {
        MakeProgramFolderCurrent();
        return;
    }
    std::string text;
    if (!ReadDataFileOrReport(path, text)) return;
    std::istringstream file(text);
    std::string line;
    core::ReadTextLine(file, line);
    // The second read replaces the first line, leaving the datum name from line two.
    core::ReadTextLine(file, line);
    // New lines must use the datum the file already declares, not the program's usual one for data
    // files.
    const int datum = geodesy::FindDatumIndex(line);
    try {
        AtomicFileWriter out(path);
        // The writer produces a complete file, so the old text is copied unchanged ahead of the
        // new lines.
        out.Write(text);
        // A last line without its line end would be joined to the first new line.
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') out.Write("\r\n");
        for (int n = 1; n <= std::min(core::TheSettings().WaypointCapacity, WaypointSlots); ++n) {
            const WayPoints& w = WaypointTable[n];
            if (!IsUsedSlot(w)) continue;
            double lat = w.Lat, lon = w.Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, datum, lat, lon);
            out.WriteLine(FormatWaypointLine(n, w, lat, lon, true));
        }
        out.Commit();
    } catch (const FileWriteError& error) {
        ShowFileError(error.what());
        return;
    }
    data::StoreStatus().SetStatusText(0, core::ResourceString("Waypoints Appended"));
    MakeProgramFolderCurrent();
}

}  // namespace data
