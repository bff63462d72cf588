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

struct BusyScope {
    BusyScope()
    {
        app::StoreStatus().SetBusyCursor(true);
        app::StoreStatus().ProcessMessages();
    }
    ~BusyScope() { app::StoreStatus().SetBusyCursor(false); }
};

void StoreLine(const std::string& line, int fileDatum, const EventFieldDefaults& defaults, int n)
{
    TEventRec& e = EventTable[n];
    FreeControl(e.Control);  // a slot named twice gets a new control
    ParseEventFields(line, defaults, e);
    geodesy::ConvertDatum(fileDatum, app::TheMapSession().SourceDatumIndex, e.Lat, e.Lon);
    if (IsUsedSlot(e)) app::StoreMapView().CreateEventControl(n);
    app::StoreOverview().PlotEventOnOverview(n);
    app::StoreSimulator().SimGpsPlotEvent(n);
}

void ShowProgress(int number)
{
    app::StoreStatus().SetStatusText(0, app::ResourceString("Event") + " = " + std::to_string(number));
    app::StoreStatus().ProcessMessages();
}

}  // namespace

EventFieldDefaults EventFieldDefaults::FromSettings()
{
    EventFieldDefaults d;
    d.Symbol = app::TheSettings().DefaultEventSymbol < 0 ? 0 : app::TheSettings().DefaultEventSymbol;
    d.ForeColor = app::TheSettings().EventForeColor;
    d.BackColor = app::TheSettings().EventBackColor;
    d.SymbolSize = app::TheSettings().DefaultEventSymbolSize < 4 ? 17 : app::TheSettings().DefaultEventSymbolSize;
    return d;
}

std::string EventFileHeader(const std::string& datumName)
{
    return "Trovimapper Event File Version 1.0\r\n" + datumName + "\r\nReserved 2\r\nReserved 3\r\n";
}

std::string FormatEventLine(int number, const TEventRec& e, double lat, double lon)
{
    return FormatIntField(number, 4) + ',' + FormatRealField(lat, 11, 6) + ',' + FormatRealField(lon, 11, 6) + ',' +
           FormatIntField(e.Symbol, 2) + ',' + FormatIntField(e.Code, 2) + ',' + FormatIntField(e.ForeColor, 10) +
           ',' + FormatIntField(e.BackColor, 10) + ',' + std::to_string(e.SymbolSize);
}

void ParseEventFields(const std::string& line, const EventFieldDefaults& d, TEventRec& e)
{
    e.Lat = app::GetCommaFloat(line, 2, 0.0);
    e.Lon = app::GetCommaFloat(line, 3, 0.0);
    e.Symbol = static_cast<std::int16_t>(app::GetCommaInt(line, 4, d.Symbol));
    e.Code = app::GetCommaInt(line, 5, 0);
    e.ForeColor = app::GetCommaInt(line, 6, d.ForeColor);
    e.BackColor = app::GetCommaInt(line, 7, d.BackColor);
    e.SymbolSize = app::GetCommaInt(line, 8, d.SymbolSize);
}

int StoreEventFileText(const std::string& text, const EventFieldDefaults& defaults)
{
    std::istringstream file(text);
    const DataFileHeader header = ReadDataFileHeader(file);
    int count = 0;
    std::string line;
    while (app::ReadTextLine(file, line)) {
        const int n = app::GetCommaInt(line, 1, 0);
        // Negative numbers are skipped as well: event numbers are slot numbers.
        if (n < 1 || n > EventSlots) continue;
        StoreLine(line, header.Datum, defaults, n);
        if (++count % 5 == 0) ShowProgress(count);
    }
    return count;
}

void WriteEventFile(bool noDialog, bool selectedOnly)
{
    if (!app::CheckMapLoaded()) return;
    platform::FileDialog& dialog = app::FileDialogs().SaveEvFile;
    dialog.FileName.clear();
    std::string oldFolder;
    if (!selectedOnly) {
        dialog.FileName = app::TheMapSession().EventFileName;
        oldFolder = app::ExtractFileDir(app::TheMapSession().EventFileName);
    }
    if (!noDialog && !dialog.Execute()) {
        MakeProgramFolderCurrent();
        return;
    }
    const std::string path = noDialog ? app::TheMapSession().EventFileName : dialog.FileName;
    BusyScope busy;
    try {
        AtomicFileWriter file(path);
        file.Write(EventFileHeader(DatumNameOf(app::TheMapSession().DataFileDatumIndex)));
        for (int n = 1; n <= std::min(app::TheSettings().EventCapacity, EventSlots); ++n) {
            const TEventRec& e = EventTable[n];
            if (!IsUsedSlot(e) || (selectedOnly && e.Marked == 0)) continue;
            double lat = e.Lat, lon = e.Lon;
            geodesy::ConvertDatum(app::TheMapSession().SourceDatumIndex, app::TheMapSession().DataFileDatumIndex, lat,
                                  lon);
            file.WriteLine(FormatEventLine(n, e, lat, lon));
        }
        file.Commit();
    } catch (const FileWriteError& error) {
        ShowFileError(error.what());
        return;
    }
    if (!noDialog) {
        app::TheMapSession().EventFileName = path;
        if (app::ExtractFileDir(path) != oldFolder) app::SetDataFileFolder(app::ExtractFileDir(path));
    }
    app::ShowEventCount();
    app::StoreStatus().SetStatusText(0, app::ResourceString("Events Saved"));
    if (!selectedOnly) app::UpdateEventFileButton(true);
    MakeProgramFolderCurrent();
}

void ReadEventFile(const std::string& fileName)
{
    if (!app::CheckMapLoaded()) return;
    if (!app::TheMapSession().EventsSaved &&
        platform::MessageDlg(app::ResourceString("The Events Loaded have changes which have not been Saved") + "\r\n" +
                                 app::ResourceString("Continue to Load New Event File"),
                             platform::MsgDlgType::Warning, platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    std::string path = fileName;
    if (path.empty()) path = ChooseDataFile(app::FileDialogs().LoadEvFile);
    if (path.empty()) {
        MakeProgramFolderCurrent();
        return;
    }
    BusyScope busy;
    std::string text;
    if (!ReadDataFileOrReport(path, text)) return;  // the loaded events stay as they are
    app::TheMapSession().EventsSaved = true;
    app::ClearEvents();
    app::TheMapSession().EventFileName = path;
    StoreEventFileText(text, EventFieldDefaults::FromSettings());
    app::ShowEventCount();
    app::StoreStatus().SetStatusText(0, app::ResourceString("Events Loaded"));
    app::UpdateEventFileButton(true);
    app::StoreMapView().RedrawMapObjects();
    MakeProgramFolderCurrent();
}

void AppendEventsFromFile()
{
    if (!app::CheckMapLoaded()) return;
    const std::string path = ChooseDataFile(app::FileDialogs().LoadEvFile);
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
    defaults.Symbol = 3;
    int count = 0;
    std::string line;
    while (file.peek() != std::char_traits<char>::eof()) {
        const int n = app::FindFreeEventSlot();
        if (n == -1) {
            app::StoreStatus().Beep();
            platform::MessageDlg(app::ResourceString("There are no more free Events to Allocate"),
                                 platform::MsgDlgType::Error, platform::mbOK);
            break;
        }
        app::ReadTextLine(file, line);
        StoreLine(line, header.Datum, defaults, n);
        if (IsUsedSlot(EventTable[n]) && ++count % 5 == 0) ShowProgress(n);
    }
    app::ShowEventCount();
    app::StoreStatus().SetStatusText(0, app::ResourceString("Events Appended"));
    app::UpdateEventFileButton(false);
    app::StoreMapView().RedrawMapObjects();
    MakeProgramFolderCurrent();
}

}  // namespace data
