// The route file: layout, reading into the route table and writing it out.
#include "data/route_file.h"
#include "core/unknown_values.h"

#include "data/route_table.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "platform/dialogs.h"

#include <sstream>

namespace data {
namespace {

constexpr int kRouteNameWidth = 16;

// Holds the busy cursor for a scope, so that every return and every exception puts the normal one
// back. Pending messages are handled before the cursor changes.
struct BusyScope {
    BusyScope()
    {
        data::StoreStatus().ProcessMessages();
        data::StoreStatus().SetBusyCursor(true);
    }
    ~BusyScope() { data::StoreStatus().SetBusyCursor(false); }
};

// Route 0 is a valid route. The -1 that stands for a missing route field fails here.
bool ValidRoute(int r) { return r >= 0 && r <= MaxRouteNumber; }

// A W line of either layout into the point; fields the layout lacks keep their values.
void ParsePoint(const std::string& line, bool oldLayout, int fileDatum, RouteWpRecord& p)
{
    using core::GetCommaField;
    using core::GetCommaFloat;
    using core::GetCommaInt;
    // Fields count from 1: field 1 is the line kind and field 2 the route, both handled by the
    // caller. Field 3, the point number, is not read, because the order of the lines decides the
    // slot.
    p.WaypointNumber = GetCommaInt(line, 4, 0);
    p.Name = core::DecodeCommas(GetCommaField(line, 5, ""));
    p.Lat = GetCommaFloat(line, 6, 0.0);
    p.Lon = GetCommaFloat(line, 7, 0.0);
    p.Date = GetCommaFloat(line, 8, ClearedDate);
    p.Symbol = static_cast<std::int16_t>(GetCommaInt(line, 9, 0));
    // Both layouts agree up to field 9. From there the old one goes on with description, Garmin
    // format and altitude, so the same field number means something else in each.
    if (oldLayout) {
        p.Description = core::DecodeCommas(GetCommaField(line, 10, ""));
        p.GarminDisplayFormat = GetCommaInt(line, 11, core::TheSettings().GarminDisplayFormat);
        p.Altitude = SingleOrDefault(GetCommaFloat(line, 12, core::NoAltitude), core::NoAltitude);
    } else {
        p.State = static_cast<std::int16_t>(GetCommaInt(line, 10, 0));
        p.DisplayFormat = GetCommaInt(line, 11, core::TheSettings().WaypointDisplayFormat);
        p.ForeColor = GetCommaInt(line, 12, core::TheSettings().WaypointForeColor);
        p.BackColor = GetCommaInt(line, 13, core::TheSettings().WaypointBackColor);
        p.Description = core::DecodeCommas(GetCommaField(line, 14, ""));
        p.PointerDirection = GetCommaInt(line, 15, 0);
        p.GarminDisplayFormat = GetCommaInt(line, 16, core::TheSettings().GarminDisplayFormat);
    }
    // Converts both coordinates in place, so it has to follow the reading of latitude and
    // longitude.
    geodesy::ConvertDatum(fileDatum, core::TheMapSession().SourceDatumIndex, p.Lat, p.Lon);
}

}  // namespace

// The reader takes a first line containing "2.0" for the old layout, so the version text here must
// not contain it while the W lines are written in the 1.0 layout.
std::string RouteFileHeader(const std::string& datumName)
{
    return "Trovimapper Route File Version 1.0\r\n" + datumName + "\r\nReserved 1\r\nReserved 2\r\n";
}

std::string FormatRouteLine(int route)
{
    const RouteRecord& r = RouteTable[route];
    // Commas in the texts are encoded before the line is joined; a raw one would shift the later
    // fields on reading. The colour comes from RouteColor, not from the route record.
    return "R," + FormatIntField(route, 3) + ',' + core::PadRightSpaces(core::EncodeCommas(r.Name), kRouteNameWidth) +
           ',' + core::EncodeCommas(r.Description) + ',' + std::to_string(RouteColor[route]);
}

std::string FormatRoutePointLine(int route, int point, const RouteWpRecord& p, double lat, double lon)
{
    // The order must match the field numbers in ParsePoint: the waypoint number is field 4, the
    // description 14, the Garmin format 16. A field inserted in between would shift all later
    // ones.
    return "W," + FormatIntField(route, 3) + ',' + FormatIntField(point, 3) + ',' +
           FormatIntField(p.WaypointNumber, 3) + ',' +
           core::PadRightSpaces(core::EncodeCommas(p.Name), kRouteNameWidth) + ',' + FormatRealField(lat, 11, 6) + ',' +
           FormatRealField(lon, 11, 6) + ',' + FormatRealField(p.Date, 13, 7) + ',' + FormatIntField(p.Symbol, 2) +
           ',' + FormatIntField(p.State, 2) + ',' + FormatIntField(p.DisplayFormat, 2) + ',' +
           FormatIntField(p.ForeColor, 10) + ',' + FormatIntField(p.BackColor, 10) + ',' +
           core::EncodeCommas(p.Description) + ',' + FormatIntField(p.PointerDirection, 2) + ',' +
           FormatIntField(p.GarminDisplayFormat, 2);
}

// Goes through the lines once, with pointCounter carrying the slot from one W line to the next.
// Lines of another kind or with a route number out of range are passed over.
int StoreRouteFileText(const std::string& text)
{
    std::istringstream file(text);
    const DataFileHeader header = ReadDataFileHeader(file);
    const bool oldLayout = header.FirstLine.find("2.0") != std::string::npos;
    int pointCounter = 0;
    int stored = 0;
    std::string line;
    while (core::ReadTextLine(file, line)) {
        const std::string kind = core::GetCommaField(line, 1, "");
        const int r = core::GetCommaInt(line, 2, -1);
        if (!ValidRoute(r)) continue;
        if (kind == "R") {
            RouteRecord& route = RouteTable[r];
            // Takes off the blanks with which the writer pads the name.
            route.Name = core::TrimBlanks(core::DecodeCommas(core::GetCommaField(line, 3, "")));
            route.Description = core::DecodeCommas(core::GetCommaField(line, 4, ""));
            constexpr int ColourNotGiven = 777;  // as a missing field; 777 in the file also keeps the colour
            const int colour = core::GetCommaInt(line, 5, ColourNotGiven);
            if (colour != ColourNotGiven) RouteColor[r] = colour;
            // Slots start again at each R line, so a route's W lines must follow its own R line.
            pointCounter = 0;
        } else if (kind == "W") {
            // Slots are filled without gaps: points saved from slots 2, 5 and 9 come back in 1, 2
            // and 3. Points beyond the last slot are dropped and not counted as stored.
            if (++pointCounter > RoutePointSlots) continue;
            ParsePoint(line, oldLayout, header.Datum, RouteTable[r].Wprr[pointCounter]);
            ++stored;
        }
    }
    return stored;
}

// Writes every route, even an empty one, but only the used points. The session's file name and
// data folder change only after a successful write through the dialog, so a cancelled or failed
// save leaves them alone.
bool WriteRouteFile(bool noDialog)
{
    platform::FileDialog& dialog = core::FileDialogs().SaveRouteFile;
    std::string oldFolder;
    if (!noDialog) {
        dialog.FileName = core::TheMapSession().RouteFileName;
        // Kept from before the dialog, to tell afterwards whether the user moved to another
        // folder.
        oldFolder = core::ExtractFileDir(core::TheMapSession().RouteFileName);
        if (!dialog.Execute()) {
            MakeProgramFolderCurrent();
            return false;
        }
    }
    BusyScope busy;
    if (noDialog) dialog.FileName = core::TheMapSession().RouteFileName;
    const std::string path = dialog.FileName;
    try {
        AtomicFileWriter file(path);
        file.Write(RouteFileHeader(DatumNameOf(core::TheMapSession().DataFileDatumIndex)));
        for (int r = 0; r <= MaxRouteNumber; ++r) {
            file.WriteLine(FormatRouteLine(r));
            for (int p = 1; p <= RoutePointSlots; ++p) {
                const RouteWpRecord& point = RouteTable[r].Wprr[p];
                // Waypoint number 0 marks an unused slot.
                if (point.WaypointNumber == 0) continue;
                // Copies are converted, so the table itself stays in the working datum.
                double lat = point.Lat, lon = point.Lon;
                geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DataFileDatumIndex,
                                      lat, lon);
                file.WriteLine(FormatRoutePointLine(r, p, point, lat, lon));
            }
        }
        // Reached only when every line has been written; a FileWriteError on the way skips it and
        // goes to the handler.
        file.Commit();
    } catch (const FileWriteError& error) {
        if (LeftFileDamaged(error)) data::UpdateRouteFileButton(false);
        ShowFileError(error.what());
        return false;
    }
    if (!noDialog) {
        core::TheMapSession().RouteFileName = path;
        if (core::ExtractFileDir(path) != oldFolder) core::SetDataFileFolder(core::ExtractFileDir(path));
    }
    data::UpdateRouteFileButton(true);
    data::StoreStatus().SetStatusText(0, core::ResourceString("Routes Saved"));
    MakeProgramFolderCurrent();
    return true;
}

// Everything that can stop the load comes before the table is touched: the question about unsaved
// changes, the dialog and the reading of the file. The lists, map and guide box are refreshed
// last, once the new routes are in place.
bool ReadRouteFile(const std::string& fileName)
{
    if (!core::TheMapSession().RoutesSaved &&
        platform::MessageDlg(core::ResourceString("The Routes Loaded have changes which have not been Saved") + "\r\n" +
                                 core::ResourceString("Continue to Load New Route File"),
                             platform::MsgDlgType::Warning, platform::mbYesNo) != platform::ModalResult::Yes) {
        MakeProgramFolderCurrent();
        return false;
    }
    std::string path = fileName;
    platform::FileDialog& loadDialog = core::FileDialogs().LoadRouteFile;
    if (path.empty()) {
        loadDialog.FileName.clear();
        if (!loadDialog.Execute()) {
            MakeProgramFolderCurrent();
            return false;
        }
        path = loadDialog.FileName;
        // Only a file picked in the dialog changes the data folder; a name passed in leaves it as
        // it is.
        core::SetDataFileFolder(core::ExtractFileDir(path));
    }
    BusyScope busy;
    std::string text;
    if (!ReadDataFileOrReport(path, text)) return false;  // the loaded routes stay as they are
    core::FileDialogs().SaveRouteFile.FileName = path;
    core::TheMapSession().RoutesSaved = true;
    // StoreRouteFileText overwrites only the slots it fills, so without this step old points would
    // remain behind a shorter new route.
    data::ClearRoutes();
    core::TheMapSession().RouteFileName = path;
    StoreRouteFileText(text);
    data::UpdateRouteFileButton(true);
    data::StoreStatus().SetStatusText(0, core::ResourceString("Routes Loaded"));
    data::StoreLists().RefreshRouteList(true, 0);
    data::StoreLists().ShowRoutesOnMap();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
    MakeProgramFolderCurrent();
    return true;
}

}  // namespace data
