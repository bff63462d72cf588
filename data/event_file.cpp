// The event file: layout, reading into the table and writing it out.
#include "data/event_file.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/map_object_control.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "platform/dialogs.h"

#include <sstream>

namespace data {
namespace {

// Reads, appends and writes the comma-separated event file, whose first field is a slot number of
// EventTable. Both ways of reading store a line through StoreLine, which parses it, converts its
// position from the file's datum to the working one and then has it drawn; writing converts to the
// data-file datum. Loading replaces the events and uses the slots the file names, while appending
// looks for free ones. A guard object keeps the busy cursor on until the command returns, by
// whatever path.
struct BusyScope {
    BusyScope()
    {
        data::StoreStatus().SetBusyCursor(true);
        data::StoreStatus().ProcessMessages();
    }
    ~BusyScope() { data::StoreStatus().SetBusyCursor(false); }
};

// The order matters: the old control is freed before the record is overwritten, and the position
// is converted before the control and the plots are made from it. n must be a valid index of
// EventTable, which both callers see to.
void StoreLine(const std::string& line, int fileDatum, const EventFieldDefaults& defaults, int n)
{
    TEventRec& e = EventTable[n];
    FreeControl(e.Control);  // a slot named twice gets a new control
    ParseEventFields(line, defaults, e);
    geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, e.Lat, e.Lon);
    if (IsUsedSlot(e)) data::StoreMapView().CreateEventControl(n);
    data::StoreOverview().PlotEventOnOverview(n);
    data::StoreSimulator().SimGpsPlotEvent(n);
}

void ShowProgress(int number)
{
    data::StoreStatus().SetStatusText(0, core::ResourceString("Event") + " = " + std::to_string(number));
    data::StoreStatus().ProcessMessages();
}

}  // namespace

EventFieldDefaults EventFieldDefaults::FromSettings()
{
    EventFieldDefaults d;
    // A negative setting becomes symbol 0; below, a size under 4 becomes 17, so 3 gives 17 but 4
    // stays 4.
    d.Symbol = core::TheSettings().DefaultEventSymbol < 0 ? 0 : core::TheSettings().DefaultEventSymbol;
    d.ForeColor = core::TheSettings().EventForeColor;
    d.BackColor = core::TheSettings().EventBackColor;
    d.SymbolSize = core::TheSettings().DefaultEventSymbolSize < 4 ? 17 : core::TheSettings().DefaultEventSymbolSize;
    return d;
}

std::string EventFileHeader(const std::string& datumName)
{
    // Four lines, matching ReadDataFileHeader, which takes the kind and datum from the first two
    // and skips the others. The datum named must be the one the positions are written on.
    return "Trovimapper Event File Version 1.0\r\n" + datumName + "\r\nReserved 2\r\nReserved 3\r\n";
}

// lat and lon come separately from e because the caller has converted them to the file's datum,
// while e holds the working one. The field order must match ParseEventFields.
std::string FormatEventLine(int number, const TEventRec& e, double lat, double lon)
{
    return FormatIntField(number, 4) + ',' + FormatRealField(lat, 11, 6) + ',' + FormatRealField(lon, 11, 6) + ',' +
           FormatIntField(e.Symbol, 2) + ',' + FormatIntField(e.Code, 2) + ',' + FormatIntField(e.ForeColor, 10) +
           ',' + FormatIntField(e.BackColor, 10) + ',' + std::to_string(e.SymbolSize);
}

// Field 1, the slot number, is left to the caller. A short line such as "7,-33.5,151.2" gets code
// 0 and takes its symbol, colours and size from d.
void ParseEventFields(const std::string& line, const EventFieldDefaults& d, TEventRec& e)
{
    e.Lat = core::GetCommaFloat(line, 2, 0.0);
    e.Lon = core::GetCommaFloat(line, 3, 0.0);
    e.Symbol = static_cast<std::int16_t>(core::GetCommaInt(line, 4, d.Symbol));
    e.Code = core::GetCommaInt(line, 5, 0);
    e.ForeColor = core::GetCommaInt(line, 6, d.ForeColor);
    e.BackColor = core::GetCommaInt(line, 7, d.BackColor);
    e.SymbolSize = core::GetCommaInt(line, 8, d.SymbolSize);
}

// Answers the number of lines stored, not of slots filled: when two lines name the same slot both
// count, and the later one stays.
int StoreEventFileText(const std::string& text, const EventFieldDefaults& defaults)
{
    std::istringstream file(text);
    const DataFileHeader header = ReadDataFileHeader(file);
    int count = 0;
    std::string line;
    while (core::ReadTextLine(file, line)) {
        const int n = core::GetCommaInt(line, 1, 0);
        // Negative numbers are skipped as well: event numbers are slot numbers.
        if (n < 1 || n > EventSlots) continue;
        StoreLine(line, header.Datum, defaults, n);
        if (++count % 5 == 0) ShowProgress(count);
    }
    return count;
}

bool WriteEventFile(bool noDialog, bool selectedOnly)
{
    if (!data::CheckMapLoaded()) return false;
    platform::FileDialog& dialog = core::FileDialogs().SaveEvFile;
    dialog.FileName.clear();
    std::string oldFolder;
    // For a selection the dialog starts without a name and oldFolder stays empty, so the folder
    // comparison after saving sees a change for any path with a folder.
    if (!selectedOnly) {
        dialog.FileName = core::TheMapSession().EventFileName;
        oldFolder = core::ExtractFileDir(core::TheMapSession().EventFileName);
    }
    if (!noDialog && !dialog.Execute()) {
        MakeProgramFolderCurrent();
        return false;
    }
    const std::string path = noDialog ? core::TheMapSession().EventFileName : dialog.FileName;
    BusyScope busy;
    try {
        AtomicFileWriter file(path);
        file.Write(EventFileHeader(DatumNameOf(core::TheMapSession().DataFileDatumIndex)));
        // The smaller limit keeps n inside the table even when the capacity setting is larger;
        // slot 0 is not written.
        for (int n = 1; n <= std::min(core::TheSettings().EventCapacity, EventSlots); ++n) {
            const TEventRec& e = EventTable[n];
            if (!IsUsedSlot(e) || (selectedOnly && e.Marked == 0)) continue;
            // Converted as copies, so that saving does not move the events in the table.
            double lat = e.Lat, lon = e.Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DataFileDatumIndex, lat,
                                  lon);
            file.WriteLine(FormatEventLine(n, e, lat, lon));
        }
        // Inside the try, so that a write error raised at this last step is reported like an
        // earlier one.
        file.Commit();
    } catch (const FileWriteError& error) {
        if (LeftFileDamaged(error)) data::UpdateEventFileButton(false);
        ShowFileError(error.what());
        return false;
    }
    if (!noDialog) {
        core::TheMapSession().EventFileName = path;
        if (core::ExtractFileDir(path) != oldFolder) core::SetDataFileFolder(core::ExtractFileDir(path));
    }
    data::ShowEventCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("Events Saved"));
    // A selection is not the whole table, so saving one leaves the button as it was.
    if (!selectedOnly) data::UpdateEventFileButton(true);
    MakeProgramFolderCurrent();
    return true;
}

void ReadEventFile(const std::string& fileName)
{
    if (!data::CheckMapLoaded()) return;
    // Asked before a file is chosen, and also when the caller names one; any answer but Yes keeps
    // the loaded events.
    if (!core::TheMapSession().EventsSaved &&
        platform::MessageDlg(core::ResourceString("The Events Loaded have changes which have not been Saved") + "\r\n" +
                                 core::ResourceString("Continue to Load New Event File"),
                             platform::MsgDlgType::Warning, platform::mbYesNo) != platform::ModalResult::Yes) {
        MakeProgramFolderCurrent();
        return;
    }
    std::string path = fileName;
    if (path.empty()) path = ChooseDataFile(core::FileDialogs().LoadEvFile);
    if (path.empty()) {
        MakeProgramFolderCurrent();
        return;
    }
    BusyScope busy;
    std::string text;
    if (!ReadDataFileOrReport(path, text)) return;  // the loaded events stay as they are
    core::TheMapSession().EventsSaved = true;
    data::ClearEvents();
    core::TheMapSession().EventFileName = path;
    StoreEventFileText(text, EventFieldDefaults::FromSettings());
    data::ShowEventCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("Events Loaded"));
    data::UpdateEventFileButton(true);
    data::StoreMapView().RedrawMapObjects();
    MakeProgramFolderCurrent();
}

void AppendEventsFromFile()
{
    if (!data::CheckMapLoaded()) return;
    const std::string path = ChooseDataFile(core::FileDialogs().LoadEvFile);
    if (path.empty()) {
        MakeProgramFolderCurrent();
        return;
    }
    BusyScope busy;
    std::string text;
    if (!ReadDataFileOrReport(path, text)) return;
    std::istringstream file(text);
    const DataFileHeader header = ReadDataFileHeader(file);
    EventFieldDefaults defaults = EventFieldDefaults::FromSettings();
    // Replaces the default symbol from the settings for appended lines that give none; a symbol in
    // the line still wins.
    defaults.Symbol = 3;
    int count = 0;
    std::string line;
    // Peeking ends the loop before a slot is sought, so a file whose last line takes the last free
    // slot brings no error message.
    while (file.peek() != std::char_traits<char>::eof()) {
        // The number in the line is ignored here: a line starting with 7 goes to whichever slot is
        // free, so no loaded event is overwritten.
        const int n = data::FindFreeEventSlot();
        if (n == -1) {
            data::StoreStatus().Beep();
            platform::MessageDlg(core::ResourceString("There are no more free Events to Allocate"),
                                 platform::MsgDlgType::Error, platform::mbOK);
            break;
        }
        core::ReadTextLine(file, line);
        StoreLine(line, header.Datum, defaults, n);
        // A line that leaves its slot unused is not counted. The progress text shows the slot
        // number, not the count.
        if (IsUsedSlot(EventTable[n]) && ++count % 5 == 0) ShowProgress(n);
    }
    data::ShowEventCount();
    data::StoreStatus().SetStatusText(0, core::ResourceString("Events Appended"));
    data::UpdateEventFileButton(false);
    data::StoreMapView().RedrawMapObjects();
    MakeProgramFolderCurrent();
}

}  // namespace data
