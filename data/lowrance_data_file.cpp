// Lowrance PC software data files: record areas and the four commands.
#include "data/lowrance_data_file.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "platform/cp1252.h"
#include "data/event_file.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "platform/dialogs.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace data {

namespace {

// Imports and exports waypoints and events as fixed-size records at fixed places in a Lowrance
// data file. An import reads and checks the whole file through ChooseAndRead and ReadArea before
// it clears the table and fills it slot by slot. An export gathers the table into records, and
// Export patches them into the bytes of an existing file and writes that back. Record i - 1
// corresponds to table slot i in both directions, so gaps keep their place, and the two directions
// give ConvertDatum the datum indexes in opposite order.
struct LowranceRecord {
    bool Used = false;
    double Lat = 0.0, Lon = 0.0;
    std::string Name;  // 10 characters as stored (waypoints only)
};

struct Area {
    std::size_t offset, recordSize;
    int count;
    // The first byte after the area. ReadArea and WriteArea compare it with the file size first,
    // so their later offsets stay inside the file.
    std::size_t End() const { return offset + recordSize * std::size_t(count); }
};
constexpr Area WaypointArea{LowranceWaypointOffset, LowranceWaypointRecord, LowranceWaypointCount};
constexpr Area EventArea{LowranceEventOffset, LowranceEventRecord, LowranceEventCount};

std::uint16_t U16(std::string_view b, std::size_t at)
{
    // The low byte comes first: bytes 34 12 in hex give 0x1234. The casts to unsigned char stop
    // bytes above 127 from being sign-extended into the high byte.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

void PutU16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// On success there is one entry per record of the area, used or not, which lets the imports index
// the result by slot number. A file that is too short leaves the list empty.
bool ReadArea(std::string_view file, const Area& area, std::vector<LowranceRecord>& records)
{
    records.clear();
    if (file.size() < area.End()) return false;
    for (int i = 0; i < area.count; ++i) {
        const std::string_view r = file.substr(area.offset + area.recordSize * std::size_t(i), area.recordSize);
        LowranceRecord rec;
        // A nonzero first byte marks a record in use; the others keep their default values and are
        // skipped by the imports.
        rec.Used = r[0] != 0;
        if (rec.Used) {
            rec.Lat = DecodeLowranceCoordinate(U16(r, 2), U16(r, 4));
            rec.Lon = DecodeLowranceCoordinate(U16(r, 6), U16(r, 8));
            // The record size tells the two kinds of area apart; event records get no name.
            if (area.recordSize == LowranceWaypointRecord) rec.Name.assign(r.substr(11, 10));
        }
        records.push_back(std::move(rec));
    }
    return true;
}

// Rewrites every record of the area, so whatever the file held in slots that are now unused is
// cleared. Bytes outside the area are left alone.
bool WriteArea(std::string& file, const Area& area, const std::vector<LowranceRecord>& records)
{
    if (file.size() < area.End()) return false;
    for (int i = 0; i < area.count; ++i) {
        // Starting from zeros also clears the bytes that no field below covers, and a record left
        // like this reads back as unused.
        std::string r(area.recordSize, '\0');
        // The list may be shorter than the area; the missing records are written as unused.
        if (std::size_t(i) < records.size() && records[std::size_t(i)].Used) {
            const LowranceRecord& rec = records[std::size_t(i)];
            r[0] = 1;
            std::uint16_t d, t;
            EncodeLowranceCoordinate(rec.Lat, d, t);
            PutU16(r, 2, d), PutU16(r, 4, t);
            EncodeLowranceCoordinate(rec.Lon, d, t);
            PutU16(r, 6, d), PutU16(r, 8, t);
            // The name must fill exactly ten bytes, as a longer one would lengthen the record and
            // shift everything after it. The waypoint export cuts names to ten characters
            // beforehand.
            if (area.recordSize == LowranceWaypointRecord) r.replace(11, 10, core::PadRightSpaces(rec.Name, 10));
        }
        file.replace(area.offset + area.recordSize * std::size_t(i), area.recordSize, r);
    }
    return true;
}

const char* const kTooShort = "The file is too short to be a Lowrance data file: %1";

// The chosen file's bytes and its records of one area; false when cancelled or refused.
bool ChooseAndRead(const Area& area, std::string& path, std::vector<LowranceRecord>& records)
{
    platform::FileDialog& dialog = core::FileDialogs().LoadWs1File;
    // The dialog object is shared, so a name left from an earlier command is removed before it
    // opens.
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    path = dialog.FileName;
    std::string bytes;
    if (!ReadDataFileOrReport(path, bytes)) return false;
    if (!ReadArea(bytes, area, records)) {
        ShowFileError(core::ResourceString(kTooShort, {platform::PathInMessage(path)}));
        return false;
    }
    return true;
}

// The maker's software is given its records at the receiver's pace: each record shows its
// number ("WayPoint = 7") and takes 20 ms.
void ShowExportProgress(const Area& area, const char* progressText)
{
    for (int i = 1; i <= area.count; ++i) {
        data::StoreStatus().SetStatusText(0, core::ResourceString(progressText) + " = " + std::to_string(i));
        core::WaitMilliseconds(20);
    }
}

// All changes are made on a copy in memory, so a cancelled dialog, a missing file or a short one
// leaves the disk untouched.
bool Export(const Area& area, const std::vector<LowranceRecord>& records, const char* progressText)
{
    platform::FileDialog& dialog = core::FileDialogs().SaveWS1File;
    dialog.FileName.clear();
    if (!dialog.Execute()) return false;
    const std::string path = dialog.FileName;
    std::string bytes;
    // The file has to exist because only one area is replaced; all its other bytes come from the
    // old content.
    if (!core::FileExists(path) || !ReadWholeFile(path, bytes)) {
        platform::MessageDlg(
            core::ResourceString("The Lowrance File must already exist - create file using Lowrance software first"),
            platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
    if (!WriteArea(bytes, area, records)) {
        ShowFileError(core::ResourceString(kTooShort, {platform::PathInMessage(path)}));
        return false;
    }
    // The file is written only after the count has run through all records of the area, used or
    // not: 100 records would delay it by 2 seconds.
    ShowExportProgress(area, progressText);
    try {
        WriteFileAtomically(path, bytes);
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        return false;
    }
    return true;
}

// Every 5th record: its number in the status bar, and the messages run.
void ShowImportProgress(const char* label, int record)
{
    if (record % 5 != 0) return;
    data::StoreStatus().SetStatusText(0, core::ResourceString(label) + " = " + std::to_string(record));
    data::StoreStatus().ProcessMessages();
}

// Both imports end alike: the map and its views redrawn, the count and the closing text shown.
void EndImport(void (*showCount)(), const char* doneText)
{
    data::RefreshMapFeatureControls();
    data::StoreSimulator().SimGpsRefresh();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    showCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString(doneText));
    data::StoreMapView().RedrawMapObjects();
}

}  // namespace

void EncodeLowranceCoordinate(double value, std::uint16_t& degrees, std::uint16_t& thousandths)
{
    // The limit keeps the halves apart: positive degrees reach at most 32767, and negative ones go
    // no lower than 65535 - 32767 = 32768.
    const double m = std::min(std::fabs(value), 32767.0);
    const double d = std::trunc(m);
    degrees = static_cast<std::uint16_t>(value < 0 ? 65535.0 - d : d);
    // The fraction is cut off, not rounded, and the cap keeps a product that rounds up to 60000
    // from standing for a full degree.
    thousandths = static_cast<std::uint16_t>(std::min(std::trunc((m - d) * 60.0 * 1000.0), 59999.0));
}

// Reverses the encoding: 65523 and 30000 give 65535 - 65523 = 12, plus 30 minutes or 0.5, so
// -12.5. The sign is applied last because the minutes belong to the magnitude.
double DecodeLowranceCoordinate(std::uint16_t degrees, std::uint16_t thousandths)
{
    const bool negative = degrees > 32767;
    const double whole = negative ? 65535 - degrees : degrees;
    const double value = whole + thousandths * 0.001 / 60.0;
    return negative ? -value : value;
}

bool ImportLowranceWaypointFile()
{
    if (!data::CheckMapLoaded()) return false;
    if (!ContinueWithUnsaved(core::TheMapSession().WaypointsSaved, "Waypoints", "Continue to Import Waypoint File"))
        return false;
    std::string path;
    std::vector<LowranceRecord> records;
    const bool read = ChooseAndRead(WaypointArea, path, records);
    // Created before the read result is tested, so a cancelled or refused file passes through this
    // scope as well.
    BusyFileCommand busy;
    if (!read) return false;
    // The old waypoints go only after the file has been read and found long enough, so a cancelled
    // or refused import keeps them.
    data::ClearWaypoints(true);
    // Taken once, so all waypoints of one import carry the same time.
    const double now = core::LocalTimeNow();
    for (int i = 1; i <= LowranceWaypointCount; ++i) {
        const LowranceRecord& r = records[std::size_t(i - 1)];
        if (!r.Used) continue;
        data::InitWaypointDisplay(i);
        WayPoints& w = WaypointTable[std::size_t(i)];
        // A blank name is replaced by the slot number, so slot 7 is called "7".
        w.Name = core::IsBlank(r.Name) ? std::to_string(i) : r.Name;
        w.Lat = r.Lat, w.Lon = r.Lon;
        // The coordinates are converted in place in the table, so they must be set before this
        // call, and the map control is created after it.
        geodesy::ConvertDatum(core::TheMapSession().GpsDatumIndex, core::TheMapSession().SourceDatumIndex, w.Lat,
                              w.Lon);
        w.Date = now;
        w.Description.clear();
        // Besides the file's own mark, the filled slot must pass the table's test before it gets a
        // control on the map.
        if (IsUsedSlot(w)) data::StoreMapView().CreateWaypointControl(i);
        ShowImportProgress("WayPoint", i);
    }
    EndImport(data::ShowWaypointCount, "WayPoints Imported");
    return true;
}

bool ImportLowranceEventFile()
{
    if (!data::CheckMapLoaded()) return false;
    if (!ContinueWithUnsaved(core::TheMapSession().EventsSaved, "Events", "Continue to Import Event File"))
        return false;
    std::string path;
    std::vector<LowranceRecord> records;
    const bool read = ChooseAndRead(EventArea, path, records);
    BusyFileCommand busy;
    if (!read) return false;
    // As with waypoints, the table is cleared only once the records are in hand.
    data::ClearEvents();
    // Event records supply nothing but coordinates here, so symbol, colours and size come from the
    // settings, read once for the whole import.
    const EventFieldDefaults defaults = EventFieldDefaults::FromSettings();
    for (int i = 1; i <= LowranceEventCount; ++i) {
        const LowranceRecord& r = records[std::size_t(i - 1)];
        if (!r.Used) continue;
        TEventRec& e = EventTable[std::size_t(i)];
        e.Lat = r.Lat, e.Lon = r.Lon;
        geodesy::ConvertDatum(core::TheMapSession().GpsDatumIndex, core::TheMapSession().SourceDatumIndex, e.Lat,
                              e.Lon);
        e.Symbol = static_cast<std::int16_t>(defaults.Symbol);
        e.ForeColor = defaults.ForeColor;
        e.BackColor = defaults.BackColor;
        e.SymbolSize = defaults.SymbolSize;
        e.Code = 0;
        if (IsUsedSlot(e)) data::StoreMapView().CreateEventControl(i);
        data::StoreSimulator().SimGpsPlotEvent(i);
        data::StoreOverview().PlotEventOnOverview(i);
        ShowImportProgress("Event", i);
    }
    EndImport(data::ShowEventCount, "Events Loaded");
    return true;
}

bool ExportLowranceWaypointFile()
{
    if (!data::CheckMapLoaded()) return false;
    // The records start as unused, so slots skipped below are written as cleared records.
    std::vector<LowranceRecord> records(LowranceWaypointCount);
    for (int i = 1; i <= LowranceWaypointCount; ++i) {
        const WayPoints& w = WaypointTable[std::size_t(i)];
        if (!IsUsedSlot(w)) continue;
        LowranceRecord& r = records[std::size_t(i - 1)];
        r.Used = true;
        r.Lat = w.Lat, r.Lon = w.Lon;
        // The conversion works on the record's copy, leaving the table's coordinates in their own
        // datum.
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().GpsDatumIndex, r.Lat,
                              r.Lon);
        r.Name = core::Truncated(w.Name, 10);
    }
    BusyFileCommand busy;
    // The records were gathered before the file dialog opens, so the export holds the table as it
    // was when the command started.
    if (!Export(WaypointArea, records, "WayPoint")) return false;
    data::ShowWaypointCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("WayPoints Exported"));
    return true;
}

bool ExportLowranceEventFile()
{
    if (!data::CheckMapLoaded()) return false;
    // The list is as long as the event area, and each event keeps its slot number. Name stays
    // empty, as WriteArea does not write it for events.
    std::vector<LowranceRecord> records(LowranceEventCount);
    for (int i = 1; i <= LowranceEventCount; ++i) {
        const TEventRec& e = EventTable[std::size_t(i)];
        if (!IsUsedSlot(e)) continue;
        LowranceRecord& r = records[std::size_t(i - 1)];
        r.Used = true;
        r.Lat = e.Lat, r.Lon = e.Lon;
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().GpsDatumIndex, r.Lat,
                              r.Lon);
    }
    BusyFileCommand busy;
    if (!Export(EventArea, records, "Event")) return false;
    data::StoreStatus().SetStatusText(0, core::ResourceString("Events Exported"));
    return true;
}

}  // namespace data
