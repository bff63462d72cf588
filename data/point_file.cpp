// Point file reading and writing.
#include "data/point_file.h"
#include "core/unknown_values.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/waypoint_file.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace data {

namespace {

void Status(const std::string& text) { data::StoreStatus().SetStatusText(0, text); }

// Only multiples of 100 get past the test, so a read of 250 points reports at 100 and at 200, and
// its last 50 points pass without a message.
void Progress(int count)
{
    if (count % 100 != 0) return;
    Status(core::ResourceString("Point") + " " + std::to_string(count));
    data::StoreStatus().ProcessMessages();
}

// Both point file readers pick these up by position: fields 1 to 6 in this order, and ReadIntoSet
// also takes field 7 as the name. A new attribute put anywhere but at the end would shift the
// others in files already written. The name is encoded so that its own commas do not split it.
std::string Attributes(const TPointSet& s)
{
    return std::to_string(s.FontColor) + "," + std::to_string(s.FillColor) + "," +
           std::to_string(s.SymbolSize) + "," + std::to_string(s.FontSize) + "," +
           std::to_string(s.LabelMode) + "," + std::to_string(s.MarkerShape) + "," +
           core::EncodeCommas(s.SetName);
}

// Lines 1 to 5: identification, datum, the two fixed lines and the set's attributes.
void WriteHeader(AtomicFileWriter& out, const TPointSet& s)
{
    out.WriteLine(PointFileHeader);
    // This must name the datum the point lines are converted to, because a reader converts every
    // position from the datum found on this line.
    out.WriteLine(DatumNameOf(core::TheMapSession().DataFileDatumIndex));
    // The readers step over these two lines without looking at them, but they do count them: with
    // one line fewer, the first point would be taken for the attributes.
    out.WriteLine("Reserved 1");
    out.WriteLine("Reserved 2");
    out.WriteLine(Attributes(s));
}

// The first seven fields of a point's line: position in the file datum, rotation and texts.
std::string PointLine(const PointRecord& p)
{
    // ConvertDatum changes the variables it is given, so it gets copies; the set itself stays in
    // the source datum of the map.
    double lat = p.Lat, lon = p.Lon;
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DataFileDatumIndex, lat, lon);
    return FormatRealField(lat, 12, 7) + "," + FormatRealField(lon, 12, 7) + "," + FormatIntField(p.Rotation, 4) + "," +
           core::EncodeCommas(p.Name) + "," + core::EncodeCommas(p.Aux1) + "," + core::EncodeCommas(p.Aux2) + "," +
           core::EncodeCommas(p.Aux3);
}

// Shared by the full save and the save of active points: an empty take lets every point through,
// otherwise only those it accepts are written. The file counts as written only after Commit, so an
// error on any line before it ends in the handler and gives false.
bool WritePoints(const std::string& path, int set, const std::function<bool(const PointRecord&)>& take)
{
    const TPointSet& s = PointSetTable[set];
    try {
        AtomicFileWriter out(path);
        WriteHeader(out, s);
        for (const PointRecord* p = s.Head; p; p = p->Next) {
            if (take && !take(*p)) continue;
            // The value is the eighth field, after the seven of PointLine. CommaToPoint runs over
            // its text because a decimal comma would read back as a field separator.
            out.WriteLine(PointLine(*p) + "," + core::CommaToPoint(core::FormatFixed(p->Value, 20, 1)));
        }
        out.Commit();
    } catch (const FileWriteError& e) {
        // Only set 1 has a saved state here. When the failed write damaged the file, the disk no
        // longer backs the points in memory, so the set counts as unsaved again; after other
        // failures the state stays as it was.
        if (set == 1 && LeftFileDamaged(e)) data::SetPointFileSaved(false);
        ShowFileError(e.what());
        return false;
    }
    return true;
}

// The end of a user-set read: the set shown, its saved state, its row and the map.
void FinishSetLoad(int set, bool redraw)
{
    Status(core::ResourceString("Points Loaded"));
    PointHooks().ShowPointsOnMap();
    // Clearing a filled set puts it back to the TPointSet defaults, so the flag is raised again on
    // each load.
    PointSetTable[set].SetShown = true;
    if (set == 1) data::SetPointFileSaved(true);
    // LoadPointFiles passes false and repaints once after its last file; a single load repaints
    // here.
    if (redraw) {
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
        data::StoreMapView().RedrawMapObjects();
    }
    PointHooks().UpdateSetRow(set);
}

enum class Source { PointFile, TrackFile, WaypointFile };

// Reads the file into a chain first; only a complete read replaces the set.
bool ReadIntoSet(int set, const std::string& path, bool redraw, Source source)
{
    std::string bytes;
    if (!ReadDataFileOrReport(path, bytes)) return false;
    // A point file read into set 2 or higher leaves the data file folder alone; a track or
    // waypoint file moves it whatever the set.
    if (set == 1 || source != Source::PointFile) core::SetDataFileFolder(core::ExtractFileDir(path));
    LineCursor lines(bytes);
    std::string_view line;
    lines.Next(line);
    lines.Next(line);
    // Only the waypoint file keeps the "RESERVED" datum line of the data files.
    const int fileDatum = source == Source::WaypointFile ? DataFileDatumFromLine(std::string(line))
                                                         : geodesy::FindDatumIndex(std::string(line));
    lines.Next(line);
    lines.Next(line);
    TPointSet& s = PointSetTable[set];
    CommaFields header;
    std::string name;
    switch (source) {
    case Source::PointFile:
        lines.Next(line);
        header.Split(line);
        name = core::DecodeCommas(header.Text(7, ""));
        break;
    case Source::TrackFile:
        lines.Next(line);
        header.Split(line);
        name = core::TrimBlanks(core::DecodeCommas(header.Text(4, "")));
        lines.Next(line);  // point count
        break;
    case Source::WaypointFile:
        // No attribute line: the set keeps its name unless the clearing below empties it.
        if (!s.Head) name = s.SetName;
        break;
    }
    // Reached when the name field is empty or missing, and for a waypoint file read into a set
    // that holds points, whose old name goes with the clearing.
    if (name.empty()) name = core::FileNameAsText(path);

    // The new points hang on their own list until the loop ends, so the old set is still whole
    // when set 1 is offered for saving. If the function is left early, the chain frees its points
    // itself.
    PointChain chain;
    CommaFields f;
    WayPoints w;
    const WaypointFieldDefaults waypointDefaults;
    while (lines.Next(line)) {
        PointRecord* p = nullptr;
        if (source == Source::WaypointFile) {
            ParseWaypointValues(std::string(line), waypointDefaults, w);
            // Tested before the conversion, since a datum shift would move 0, 0 to some other
            // position and the line would no longer be recognised as empty.
            if (w.Lat == 0.0 && w.Lon == 0.0) continue;
            geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, w.Lat, w.Lon);
            p = chain.Append(w.Name, w.Description, 0, w.Altitude, "", "", w.Lon, w.Lat);
        } else {
            f.Split(line);
            double lat = f.Float(1, 0.0), lon = f.Float(2, 0.0);
            // A line without position fields gives 0, 0 through the fallbacks and is skipped, as
            // is a point lying exactly there. One zero alone is a valid position on the equator or
            // the zero meridian.
            if (lat == 0.0 && lon == 0.0) continue;
            geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
            // Track points are named by their place in the chain, so skipped lines leave no gap:
            // if the second of three lines is empty, the names are "1" and "2". For point files,
            // mind that Append takes Aux3 before Aux2, hence field 7 before field 6.
            p = source == Source::TrackFile
                    ? chain.Append(std::to_string(chain.Count() + 1), "", 0, f.Single(4, core::NoAltitude), "", "", lon,
                                   lat)
                    : chain.Append(core::DecodeCommas(f.Text(4, "")), core::DecodeCommas(f.Text(5, "")), f.Int(3, 0),
                                   f.Single(8, core::NoAltitude), core::DecodeCommas(f.Text(7, "")),
                                   core::DecodeCommas(f.Text(6, "")), lon, lat);
        }
        // Append gives null only when there is no memory for a node; reading ends there and the
        // points already in the chain go into the set.
        if (!p) break;
        Progress(chain.Count());
    }

    // Has to come before the assignments below, because clearing resets every field of the set. An
    // empty set is not cleared, so for a track or waypoint file it keeps the colours and sizes it
    // had.
    if (s.Head) ClearPointSet(set, true);
    if (source == Source::PointFile) {
        s.FontColor = header.Int(1, 255);
        s.FillColor = header.Int(2, 16777215);
        s.SymbolSize = header.Int(3, 3);
        s.FontSize = header.Int(4, 7);
        s.LabelMode = header.Int(5, 0);
        s.MarkerShape = header.Int(6, 0);
    }
    s.SetName = name;
    s.SetFile = path;
    // Numbers the points, adds them to the count and takes over the nodes without copying them;
    // the chain is empty afterwards.
    chain.MoveToSet(set);
    FinishSetLoad(set, redraw);
    return true;
}

// Runs a save dialog with the given preset; empty when cancelled.
std::string AskSaveName(platform::FileDialog& dialog, const std::string& preset)
{
    dialog.FileName = preset;
    if (!dialog.Execute()) return {};
    return dialog.FileName;
}

}  // namespace

// Sets count from 1, and any other number is refused before the table is touched. The dialog
// appears only for an empty name, with the set's last file as its preset. SetFile changes only
// after a successful write, so a failed save keeps the old name.
bool WritePointFile(int set, const std::string& fileName)
{
    if (set < 1 || set > PointSetCount) return false;
    const ProgramFolderAtEnd atEnd;
    TPointSet& s = PointSetTable[set];
    std::string path = fileName;
    if (path.empty()) {
        platform::FileDialog& dialog = core::FileDialogs().SavePointFile;
        dialog.FileName = s.SetFile;
        if (!dialog.Execute()) return false;
        path = dialog.FileName;
        dialog.SetInitialDir(core::ExtractFileDir(path));
    }
    data::StoreStatus().ProcessMessages();
    if (!WritePoints(path, set, nullptr)) return false;
    s.SetFile = path;
    // Raised here and not in WritePoints, because WriteActivePointsFile uses that too and a file
    // with part of the points does not save the set.
    if (set == 1) data::SetPointFileSaved(true);
    return true;
}

// A point counts as active when its Control is not null. The lines have all eight fields, but the
// set keeps its file name, and a successful write does not mark it as saved.
bool WriteActivePointsFile()
{
    const ProgramFolderAtEnd atEnd;  // also when the dialog is cancelled
    platform::FileDialog& dialog = core::FileDialogs().SavePointFile;
    // The dialog object is shared with the other point file saves and would otherwise come up with
    // the name they left in it.
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    return WritePoints(dialog.FileName, 1, [](const PointRecord& p) { return p.Control != nullptr; });
}

// The set number serves only to pick the attributes for the header and indexes the table
// unchecked, so callers must pass 1 to PointSetCount. The pointers are followed as they are and
// must not be null.
bool WriteSelectedPointsFile(int set, const std::vector<const PointRecord*>& points)
{
    const ProgramFolderAtEnd atEnd;  // also when the dialog is cancelled
    platform::FileDialog& dialog = core::FileDialogs().SavePointFile;
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    data::StoreStatus().ProcessMessages();
    bool ok = true;
    try {
        AtomicFileWriter out(dialog.FileName);
        WriteHeader(out, PointSetTable[set]);
        for (const PointRecord* p : points) {
            // Without an eighth field, ReadPointFile falls back to NoAltitude for the value of
            // these points.
            out.WriteLine(PointLine(*p));
        }
        out.Commit();
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        ok = false;
    }
    return ok;
}

bool ReadPointFile(int set, const std::string& fileName, bool redraw)
{
    if (set < 1 || set > PointSetCount || !data::CheckMapLoaded()) return false;
    std::string path;
    if (!FileToLoad(core::FileDialogs().LoadPointFile, fileName, path)) return false;
    // Only a file picked in the dialog for set 1 moves the folder the dialog opens in; given names
    // and other sets leave it.
    if (set == 1 && fileName.empty()) core::FileDialogs().LoadPointFile.SetInitialDir(core::ExtractFileDir(path));
    data::StoreStatus().ProcessMessages();
    data::StoreStatus().SetBusyCursor(true);
    // The result is kept rather than returned at once, so that the cursor and the program folder
    // are restored after a failed read too.
    const bool ok = ReadIntoSet(set, path, redraw, Source::PointFile);
    data::StoreStatus().SetBusyCursor(false);
    MakeProgramFolderCurrent();
    return ok;
}

void LoadPointFiles()
{
    if (!data::CheckMapLoaded()) return;
    // Each file is read with redraw off; up to 75 full repaints become the single one below, which
    // is skipped when nothing was chosen.
    const bool chosen = LoadFilesIntoSlots(core::FileDialogs().LoadPointFile, PointSetCount,
                                           [](int set, const std::string& path) { ReadPointFile(set, path, false); });
    if (chosen) {
        PointHooks().ShowPointsOnMap();
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
        data::StoreMapView().RedrawMapObjects();
    }
    MakeProgramFolderCurrent();
}

// Unlike ReadIntoSet this fills the live set directly, without a chain. The old points survive
// only a refusal or a file that cannot be read, since both return before the clearing.
bool ReadMapPointFile(int mapSet, const std::string& fileName)
{
    if (mapSet < 1 || mapSet > MapPointSetCount || core::IsBlank(fileName) || !data::CheckMapLoaded()) return false;
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes)) return false;
    LineCursor lines(bytes);
    std::string_view line;
    lines.Next(line);
    lines.Next(line);
    const int fileDatum = geodesy::FindDatumIndex(std::string(line));
    lines.Next(line);
    lines.Next(line);
    lines.Next(line);
    CommaFields f;
    f.Split(line);
    ClearMapPointSet(mapSet);
    TMapPointSet& s = MapPointSetTable[mapSet];
    // Taken after the clearing, which would reset them, and before the loop, which splits each
    // point line into the same f. The set name in field 7 is not read.
    s.FontColor = f.Int(1, 255);
    s.FillColor = f.Int(2, 16777215);
    s.SymbolSize = f.Int(3, 3);
    s.FontSize = f.Int(4, 7);
    s.LabelMode = f.Int(5, 0);
    s.MarkerShape = f.Int(6, 0);
    while (lines.Next(line)) {
        f.Split(line);
        double lat = f.Float(1, 0.0), lon = f.Float(2, 0.0);
        if (lat == 0.0 && lon == 0.0) continue;
        geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, lat, lon);
        // AddMapPoint links the point but does not count it, so the count is raised here, and only
        // for points really added. Running out of memory ends the loop with the points so far
        // kept.
        if (!AddMapPoint(mapSet, core::DecodeCommas(f.Text(4, "")), f.Int(3, 0), core::NoAltitude, lon, lat)) break;
        ++s.PointCount;
    }
    return true;
}

bool ReadTrackFileAsPoints(int set)
{
    if (set < 1 || set > PointSetCount || !data::CheckMapLoaded()) return false;
    platform::FileDialog& dialog = core::FileDialogs().LoadPlotFile;
    std::string path;
    if (!FileToLoad(dialog, {}, path)) return false;
    // Set before the read, so the dialog opens in this folder next time even if the file turns out
    // unreadable.
    dialog.SetInitialDir(core::ExtractFileDir(path));
    data::StoreStatus().ProcessMessages();
    data::StoreStatus().SetBusyCursor(true);
    const bool ok = ReadIntoSet(set, path, true, Source::TrackFile);
    data::StoreStatus().SetBusyCursor(false);
    MakeProgramFolderCurrent();
    return ok;
}

bool ReadWaypointFileAsPoints(int set, const std::string& fileName, bool redraw)
{
    if (set < 1 || set > PointSetCount || !data::CheckMapLoaded()) return false;
    platform::FileDialog& dialog = core::FileDialogs().LoadWpFile;
    std::string path;
    if (!FileToLoad(dialog, fileName, path)) return false;
    // Moves for a given name as well, where ReadPointFile moves its dialog only for a picked file.
    dialog.SetInitialDir(core::ExtractFileDir(path));
    data::StoreStatus().ProcessMessages();
    data::StoreStatus().SetBusyCursor(true);
    const bool ok = ReadIntoSet(set, path, redraw, Source::WaypointFile);
    data::StoreStatus().SetBusyCursor(false);
    MakeProgramFolderCurrent();
    return ok;
}

bool WriteWaypointsAsPointFile()
{
    if (!data::CheckMapLoaded()) return false;
    const std::string path = AskSaveName(core::FileDialogs().SavePointFile, "");
    if (path.empty()) {
        MakeProgramFolderCurrent();
        return false;
    }
    data::StoreStatus().SetBusyCursor(true);
    bool ok = true;
    try {
        AtomicFileWriter out(path);
        // Reading the file back therefore gives the waypoints the colours, sizes and name of set
        // 1.
        WriteHeader(out, PointSetTable[1]);
        // The capacity is a setting and the table has a fixed size; the smaller of the two keeps
        // the index inside the table.
        for (int n = 1; n <= std::min(core::TheSettings().WaypointCapacity, WaypointSlots); ++n) {
            const WayPoints& w = WaypointTable[n];
            if (!IsUsedSlot(w)) continue;
            // The positions follow the datum named on line 2, as in every point file.
            double lat = w.Lat, lon = w.Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DataFileDatumIndex, lat,
                                  lon);
            // Only four fields are written. A reader fills in the rest: empty texts, and
            // NoAltitude for the value.
            out.WriteLine(FormatRealField(lat, 12, 7) + "," + FormatRealField(lon, 12, 7) + ",   0," +
                          core::EncodeCommas(w.Name));
        }
        out.Commit();
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        ok = false;
    }
    if (ok) Status(core::ResourceString("Points Saved"));
    data::StoreStatus().SetBusyCursor(false);
    MakeProgramFolderCurrent();
    return ok;
}

bool WritePointSetAsWaypointFile(int set, const std::string& fileName)
{
    if (set < 1 || set > PointSetCount) return false;
    std::string path = fileName;
    if (path.empty()) path = AskSaveName(core::FileDialogs().SaveWpFile, "");
    if (path.empty()) {
        MakeProgramFolderCurrent();
        return false;
    }
    data::StoreStatus().ProcessMessages();
    const TPointSet& s = PointSetTable[set];
    const std::string colours = FormatIntField(s.FontColor, 10) + "," + FormatIntField(s.FillColor, 10);
    bool ok = true;
    try {
        AtomicFileWriter out(path);
        out.Write(WaypointFileHeader(DatumNameOf(core::TheMapSession().DataFileDatumIndex),
                                     core::TheSettings().SymbolSetName));
        for (const PointRecord* p = s.Head; p; p = p->Next) {
            double lat = p->Lat, lon = p->Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DataFileDatumIndex, lat,
                                  lon);
            std::string description;
            // The three texts become one description, blanks left out: "Tap", "" and "Open" give
            // "Tap Open". Reading the file back puts all of it into Aux1, so the split into three
            // is lost.
            for (const std::string* text : {&p->Aux1, &p->Aux2, &p->Aux3}) {
                if (core::IsBlank(*text)) continue;
                if (!description.empty()) description += ' ';
                description += *text;
            }
            if (description.empty()) description = p->Name;
            // Number -1: a reader gives each line the first free slot. Date, symbol and
            // display format are left to the reader's defaults.
            out.WriteLine("-1," + core::PadRightSpaces(core::EncodeCommas(p->Name), 14) + "," +
                          FormatRealField(lat, 11, 6) + "," + FormatRealField(lon, 11, 6) + ",,,1,," + colours +
                          "," + core::EncodeCommas(description) + ",,,," + FormatRealField(p->Value, 0, 1));
        }
        out.Commit();
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        ok = false;
    }
    MakeProgramFolderCurrent();
    return ok;
}

}  // namespace data
