// The program interface's two command tables. Each table maps a code to one handler; the
// handlers share the field reading, the number formats and the routines of the stores.
#include "navigation/program_interface_commands.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_file.h"
#include "data/map_object_control.h"
#include "data/map_open_hooks.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "data/polygons.h"
#include "data/route_file.h"
#include "data/route_table.h"
#include "data/symbols.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"
#include "data/atomic_file.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/grid_dispatch.h"
#include "gps/nmea_input.h"
#include "mapview/position_markers.h"
#include "navigation/map_change.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/navigation.h"
#include "navigation/placed_symbols.h"
#include "navigation/vehicle_tracking.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <unordered_map>

namespace navigation {

namespace {

// No main window: the window commands do nothing.
class NoWindows final : public ProgramInterfaceWindows {
public:
    void Quit() override {}
    void Maximise() override {}
    void Minimise() override {}
    void ShowToolBar(bool) override {}
    void ListMapsAtPosition(double, double) override {}
    void CentreMapOnPosition(double, double) override {}
    void ToggleMarkerWaypointTool() override {}
    void ShowTracksButtons(bool) override {}
    void ShowNavigating(bool) override {}
};

NoWindows noWindows;
ProgramInterfaceWindows* installedWindows = nullptr;

ProgramInterfaceWindows& Windows() { return installedWindows ? *installedWindows : noWindows; }
ProgramInterfaceHooks& Api() { return ProgramInterface(); }

constexpr const char* kVersion = "3.95.2";
constexpr double kMetresToFeet = 3.2808398950131233596;
constexpr int kMissing = -777;

// ---------------------------------------------------------------- fields and formats

std::string Field(const std::string& text, int n, const std::string& def) { return app::GetTabField(text, n, def); }
double Number(const std::string& text, int n, double def) { return app::GetTabFloat(text, n, def); }
int Integer(const std::string& text, int n, int def) { return app::GetTabInt(text, n, def); }

std::string Fixed(double value, int precision, int digits) { return app::FormatFixed(value, precision, digits); }

// The text-file writer's value:width:decimals, decimal point whatever the locale.
std::string WidthFixed(double value, int width, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    return buffer;
}

// The text-file writer's value:width for a real: exponent notation with a four-digit
// exponent, as many decimals as the width leaves (at least one).
std::string WidthExponent(double value, int width)
{
    const int decimals = std::max(1, width - 9);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*E", decimals, std::fabs(value));
    std::string text = buffer;
    const auto e = text.find('E');
    std::string exponent = text.substr(e + 2);
    while (exponent.size() < 4) exponent.insert(0, "0");
    text = (value < 0 ? "-" : " ") + text.substr(0, e + 2) + exponent;
    while (static_cast<int>(text.size()) < width) text.insert(0, " ");
    return text;
}

void Reply(int code, const std::string& text)
{
    if (Api().SendApiReply) Api().SendApiReply(code, text);
}
void ReplyZero(int code) { Reply(code, "0"); }

void WriteClipboard(const std::string& text)
{
    if (Api().WriteClipboard) Api().WriteClipboard(text);
}

// ---------------------------------------------------------------- exchange files

// The first line of an exchange file; a missing or unreadable file shows the run-time
// library's message and ends the command.
bool ReadExchangeLine(const std::string& name, std::string& line)
{
    std::ifstream file(ExchangeFilePath(name), std::ios::binary);
    if (!file) {
        platform::MessageDlg("File not found: " + name, platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
    line.clear();
    app::ReadTextLine(file, line);
    return true;
}

void WriteMessage2(const std::string& text)
{
    try {
        data::WriteFileAtomically(ExchangeFilePath("message2.dat"), text);
    } catch (const std::exception& error) {
        platform::MessageDlg(error.what(), platform::MsgDlgType::Error, platform::mbOK);
    }
}

// ---------------------------------------------------------------- positions

void WgsToMap(double& lat, double& lon)
{
    geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, app::SourceDatumIndex, lat, lon);
}
void MapToWgs(double& lat, double& lon)
{
    geodesy::ConvertDatum(app::SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
}

bool HaveFix() { return gps::Lat != 0.0 || gps::Lon != 0.0; }

struct DistanceBearing {
    double distance = -1, bearing = -1;
};
DistanceBearing Between(double lat1, double lon1, double lat2, double lon2)
{
    return {app::DistanceInUnit("meters", lat1, lon1, lat2, lon2), app::BearingDegrees(lat1, lon1, lat2, lon2)};
}
std::string TabbedDistance(const DistanceBearing& d)
{
    return Fixed(d.distance, 20, 3) + "\t" + Fixed(d.bearing, 7, 3);
}
std::string LinedDistance(const DistanceBearing& d)
{
    return Fixed(d.distance, 20, 3) + "\r\n" + Fixed(d.bearing, 7, 3) + "\r\n";
}

bool IsWaypointNumber(int n) { return n >= 1 && n <= data::WaypointSlots; }
bool IsTrackNumber(int n) { return n >= 1 && n <= data::TrackCount; }

DistanceBearing FixToWaypoint(int slot)
{
    if (!IsWaypointNumber(slot) || !HaveFix()) return {};
    const data::WayPoints& wp = data::WaypointTable[std::size_t(slot)];
    return Between(gps::Lat, gps::Lon, wp.Lat, wp.Lon);
}

DistanceBearing WaypointToWaypoint(const std::string& first, const std::string& second)
{
    const int a = app::FindWaypointByName(first), b = app::FindWaypointByName(second);
    if (!IsWaypointNumber(a) || !IsWaypointNumber(b)) return {};
    const data::WayPoints& wa = data::WaypointTable[std::size_t(a)];
    const data::WayPoints& wb = data::WaypointTable[std::size_t(b)];
    return Between(wa.Lat, wa.Lon, wb.Lat, wb.Lon);
}

int TargetSlot() { return IsWaypointNumber(app::NavTargetWaypoint) ? app::NavTargetWaypoint : 0; }

DistanceBearing FixToTarget()
{
    const int target = TargetSlot();
    return target ? FixToWaypoint(target) : DistanceBearing{};
}

DistanceBearing FromFourFields(const std::string& text)
{
    return Between(Number(text, 1, 0), Number(text, 2, 0), Number(text, 3, 0), Number(text, 4, 0));
}

// The distances the posted messages ask for: 1 between four clipboard numbers, 2 from the
// fix to the waypoint named on the clipboard, 3 between the two named there, 4 from the fix
// to the navigation target.
DistanceBearing ClipboardDistance(int kind)
{
    if (kind == 4) return FixToTarget();
    const std::string text = ReadApiClipboardText();
    if (kind == 1) return FromFourFields(text);
    if (kind == 2) return FixToWaypoint(app::FindWaypointByName(text));
    return WaypointToWaypoint(Field(text, 1, ""), Field(text, 2, ""));
}

std::string DatumConversion(const std::string& text)
{
    const int from = geodesy::FindDatumIndex(Field(text, 1, "WGS 84"));
    const int to = geodesy::FindDatumIndex(Field(text, 2, "WGS 84"));
    double lat = Number(text, 3, 0), lon = Number(text, 4, 0);
    geodesy::ConvertDatum(from, to, lat, lon);
    return Fixed(lat, 20, 11) + "\t" + Fixed(lon, 20, 11) + "\t";
}

std::string GridKeyword(int number)
{
    static const std::unordered_map<int, const char*> keywords = {
        {1, "utm"},     {2, "user"},    {3, "bng"},      {4, "ig"},    {5, "nzg"},   {6, "sg"},
        {7, "sw"},      {8, "f1"},      {9, "f2"},       {10, "f3"},   {11, "f4"},   {12, "italy1"},
        {13, "italy2"}, {14, "vicmap"}, {15, "vicgrid"}, {21, "laee"}, {22, "lamcc"}};
    const auto it = keywords.find(number);
    return it == keywords.end() ? "ll" : it->second;
}

std::string PositionToGrid(const std::string& text)
{
    const std::string code = GridKeyword(Integer(text, 1, 0));
    std::string zone;
    double easting = 0, northing = 0;
    if (code != "ll") {
        double p[7];
        for (int i = 0; i < 7; ++i) p[i] = Number(text, 5 + i, 0);
        geodesy::LatLonToGridWithParams(code, zone, easting, Number(text, 2, 0), Number(text, 3, 0), northing,
                                        geodesy::FindDatumIndex(Field(text, 4, "WGS 84")), p[0], p[1], p[2], p[3], p[4],
                                        p[5], p[6]);
    }
    return zone + "\t" + Fixed(easting, 20, 4) + "\t" + Fixed(northing, 20, 4) + "\t";
}

// Inside the loaded map's outline.
bool OnLoadedMap(double lat, double lon)
{
    return data::PointInPolygon(4, data::MapOutlineLat, data::MapOutlineLon, lon, lat);
}

void RepaintAndGuideBox()
{
    app::StoreMapView().RepaintMap();
    app::StoreOverview().UpdateGuideBox();
}
void PositionBoxAndScreen()
{
    app::StoreOverview().RefreshOverview();
    app::StoreSimulator().SimGpsRefresh();
}

// ---------------------------------------------------------------- creating objects

template <class Table>
int FirstFreeSlot(Table& table, int last)
{
    for (int n = 1; n <= last; ++n)
        if (!data::IsUsedSlot(table[std::size_t(n)])) return n;
    return 0;
}

// Altitudes are stored as floats: one beyond their range is none.
double StorableAltitude(double feet) { return std::fabs(feet) <= std::numeric_limits<float>::max() ? feet : kMissing; }

// -1 keeps the stored value; so does a number the field cannot hold.
template <class T>
void Keep(T& target, double value)
{
    if (value == -1 || !(value >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                         value <= static_cast<double>(std::numeric_limits<T>::max())))
        return;
    target = static_cast<T>(value);
}

// The checks every create makes: a free slot, the keyword, a position. Answers the slot,
// 0 when nothing is to be done and nothing answered, -1 when "-1" is answered.
int CreateSlot(int freeSlot, const std::string& text, const char* keyword, int latField)
{
    if (freeSlot == 0) return -1;
    if (Field(text, 1, "?") != keyword) return 0;
    if (Number(text, latField, 0) == 0 && Number(text, latField + 1, 0) == 0) return -1;
    return freeSlot;
}

int CreateWaypoint(const std::string& text, bool withProximity)
{
    const int slot = CreateSlot(FirstFreeSlot(data::WaypointTable, data::WaypointSlots), text, "create_wp", 4);
    if (slot <= 0) return slot;
    app::InitWaypointDisplay(slot);
    data::WayPoints& wp = data::WaypointTable[std::size_t(slot)];
    wp.Name = Field(text, 2, std::to_string(slot));
    Keep(wp.Symbol, Number(text, 3, -1));
    double lat = Number(text, 4, 0), lon = Number(text, 5, 0);
    WgsToMap(lat, lon);
    wp.Lat = lat;
    wp.Lon = lon;
    const double metres = Number(text, 6, kMissing);
    const double feet = StorableAltitude(metres * kMetresToFeet);
    wp.Altitude = metres == kMissing || feet == kMissing ? data::NoAltitude : static_cast<float>(feet);
    Keep(wp.Date, Number(text, 7, -1));
    Keep(wp.DisplayFormat, Number(text, 8, -1));
    Keep(wp.PointerDirection, Number(text, 9, -1));
    Keep(wp.GarminDisplayFormat, Number(text, 10, -1));
    Keep(wp.ForeColor, Number(text, 11, -1));
    Keep(wp.BackColor, Number(text, 12, -1));
    Keep(wp.ProximityDistance, Number(text, 13, -1));
    wp.Description = Field(text, 14, "");
    Keep(wp.FontSize, Number(text, 15, -1));
    Keep(wp.FontStyle, Number(text, 16, -1));
    Keep(wp.SymbolSize, Number(text, 17, -1));
    if (withProximity) {
        Keep(wp.ProximitySymbolPosition, Number(text, 18, -1));
        Keep(wp.ProximityTime, Number(text, 19, -1));
        Keep(wp.ProximityMode, Number(text, 20, -1));
        // Only the names are stored: attachments open under the attachment rules.
        wp.AttachmentFile = Field(text, 21, "");
        wp.ProximityFile = Field(text, 22, "");
        wp.ProximitySymbolFile = Field(text, 23, "");
    }
    app::StoreMapView().CreateWaypointControl(slot);
    app::UpdateWaypointFileButton(false);
    PositionBoxAndScreen();
    return slot;
}

// displayDefaults false: the registered message's create keeps the slot's display values.
int CreateMapFeature(const std::string& text, bool displayDefaults, bool markChanged)
{
    const int slot = CreateSlot(FirstFreeSlot(data::MapFeatureTable, data::MapFeatureSlots), text, "create_mf", 3);
    if (slot <= 0) return slot;
    data::MapFeatures& mf = data::MapFeatureTable[std::size_t(slot)];
    if (displayDefaults) {
        mf.Code = app::DefaultFeatureValue;
        mf.TextColor = app::DefaultFeatureForeColor;
        mf.FillColor = app::DefaultFeatureBackColor;
    }
    mf.Name = Field(text, 2, "MFX");
    double lat = Number(text, 3, 0), lon = Number(text, 4, 0);
    WgsToMap(lat, lon);
    mf.Lat = lat;
    mf.Lon = lon;
    mf.Comment = Field(text, 5, "");
    mf.AttachedFile = Field(text, 6, "");
    mf.SymbolFile = Field(text, 7, "");
    mf.CreateWaypoint = app::UpperCaseText(Field(text, 8, "")) == "TRUE" ? 1 : 0;
    mf.WaypointName = Field(text, 9, "MF 1").substr(0, data::MapFeatureWaypointNameLength);
    app::RefreshMapFeatureControls();
    data::MapViewHooks().CreateMapFeatureControl(slot);
    if (markChanged) app::UpdateMapFileButton(false);
    PositionBoxAndScreen();
    return slot;
}

int CreateMapComment(const std::string& text)
{
    const int slot = CreateSlot(FirstFreeSlot(data::MapCommentTable, data::MapCommentSlots), text, "create_mc", 2);
    if (slot <= 0) return slot;
    data::MapComments& mc = data::MapCommentTable[std::size_t(slot)];
    const app::TCommentDefaults& d = app::CommentDefaults;
    mc.Code = d.ShowFormat;
    mc.TextColor = d.ForeColor;
    mc.BoxColor = d.BackColor;
    mc.Width = d.Width;
    mc.Height = d.Height;
    mc.FontSize = d.FontSize;
    mc.FontStyle = d.FontStyle;
    double lat = Number(text, 2, 0), lon = Number(text, 3, 0);
    WgsToMap(lat, lon);
    mc.Lat = lat;
    mc.Lon = lon;
    Keep(mc.TextColor, Number(text, 4, -1));
    Keep(mc.BoxColor, Number(text, 5, -1));
    Keep(mc.Width, Number(text, 6, -1));
    Keep(mc.Height, Number(text, 7, -1));
    Keep(mc.FontSize, Number(text, 8, -1));
    Keep(mc.FontStyle, Number(text, 9, -1));
    mc.Text = Field(text, 10, "MCX");
    data::MapViewHooks().CreateMapCommentControl(slot);
    app::UpdateMapFileButton(false);
    PositionBoxAndScreen();
    return slot;
}

void ReplyCreated(int code, int slot)
{
    if (slot != 0) Reply(code, std::to_string(slot));
}

// ---------------------------------------------------------------- moving and deleting

// The control's centre (a comment's top-left corner, where its box is anchored) goes to
// the position's pixel.
void MoveControl(data::MapObjectControl* control, double lat, double lon, bool centred)
{
    int x = 0, y = 0;
    if (!app::StoreMapView().LatLonToMapPixel(lat, lon, x, y)) return;
    const MapViewGeometry g = MapPaneHostOf().Geometry();
    if (centred) {
        x -= control->Width() / 2;
        y -= control->Height() / 2;
    }
    control->SetPosition(x - g.hPos, y - g.vPos);
    app::StoreMapView().RepaintMap();
}

template <class Rec>
void MoveObject(Rec& record, const std::string& text, bool centred)
{
    if (!record.Control) return;
    record.Lat = Number(text, 2, 0);
    record.Lon = Number(text, 3, 0);
    MoveControl(record.Control, record.Lat, record.Lon, centred);
}

void DeleteWaypoint(int slot)
{
    data::WayPoints& wp = data::WaypointTable[std::size_t(slot)];
    wp.Name.clear();
    wp.State = 0;
    wp.Lat = wp.Lon = 0;
    data::FreeControl(wp.Control);
    PositionBoxAndScreen();
}

// ---------------------------------------------------------------- shared handlers

void MarkTrackSaved(int track)
{
    if (track == 1)
        data::UpdateTrackFileButton(true);
    else
        data::TrackTable[std::size_t(track)].TrackSaved = true;
}

void LoadTrack(const std::string& text)
{
    const int track = Integer(text, 1, 1);
    const std::string file = Field(text, 2, "");
    if (app::IsBlank(file) || !IsTrackNumber(track)) return;
    MarkTrackSaved(track);
    data::ReadTrackFile(track, file, true);
}

void SetTrackColour(const std::string& text)
{
    const int track = Integer(text, 1, 1);
    if (!IsTrackNumber(track)) return;
    data::TrackTable[std::size_t(track)].TrackColor = Integer(text, 2, 0);
    app::StoreMapView().RepaintMap();
    app::StoreOverview().RefreshOverview();
}

void LoadWaypointFile(const std::string& file)
{
    app::WaypointsSaved = true;
    data::ReadWaypointFile(file);
}

void SaveMap(const std::string& file) { data::WriteMapFile(app::IsBlank(file) ? app::CurrentMapFile : file); }

void ListMapsAtPosition(double lat, double lon, bool hourglass)
{
    mapview::SetPlottedPosition(lat, lon);
    if (hourglass) app::StoreStatus().SetBusyCursor(true);
    app::StoreMapView().RepaintMap();
    Windows().ListMapsAtPosition(lat, lon);
    if (hourglass) app::StoreStatus().SetBusyCursor(false);
}

void CentreMap(double lat, double lon, bool mark)
{
    Windows().CentreMapOnPosition(lat, lon);
    if (mark)
        mapview::SetPlottedPosition(lat, lon);
    else
        mapview::ForgetPlottedPosition();
    app::StoreMapView().RepaintMap();
}

void NmeaSentence(const std::string& sentence) { gps::ProcessExternalNmeaSentence(sentence); }

void StartMovingMapFresh(int inputMode)
{
    StopMovingMap();
    StartMovingMap(inputMode);
}

void NavigateToWaypoint(int waypoint)
{
    if (!IsWaypointNumber(waypoint)) return;
    StartWaypointNavigation(waypoint);
    Windows().ShowNavigating(true);
}

void CancelNavigationCommand()
{
    CancelNavigation();
    Windows().ShowNavigating(false);
}

TOdometer& OdometerOf(int code) { return Api().Odometers[code >= 360 ? 1 : 0]; }

// Codes 350..355 and 360..365; the value of 353/363 comes from the caller's field.
void RunOdometer(int code, double value)
{
    TOdometer& odometer = OdometerOf(code);
    switch (code % 10) {
        case 0:
            odometer.On = true;
            break;
        case 1:
            odometer.On = false;
            break;
        case 2:
            odometer.Metres = 0;
            break;
        case 3:
            odometer.Metres = value;
            break;
        case 4:
            odometer.Direction = 1;
            break;
        case 5:
            odometer.Direction = 0;
            break;
    }
}

bool IsOdometerCode(int code) { return (code >= 350 && code <= 355) || (code >= 360 && code <= 365); }

void ClearObjects(int code, bool markTrackFileSaved)
{
    switch (code) {
        case 81:
            app::WaypointsSaved = true;
            app::ClearWaypoints(true);
            break;
        case 82:
            app::EventsSaved = true;
            app::ClearEvents();
            break;
        case 83:
            app::RoutesSaved = true;
            app::ClearRoutes();
            app::StoreLists().RefreshRouteList(false, 0);
            break;
        case 84:
            if (markTrackFileSaved) data::UpdateTrackFileButton(true);
            data::ClearAllTracks(true);
            break;
        case 85:
            app::SetPointFileSaved(true);
            data::ClearAllPointSets(true);
            break;
        case 86:
            app::ClearMapFeatures();
            break;
        case 87:
            app::ClearMapComments();
            break;
    }
    RepaintAndGuideBox();
}

std::string MapDatumName() { return geodesy::DatumTable[app::SourceDatumIndex].Name; }

std::string FixLines()
{
    double lat = gps::Lat, lon = gps::Lon;
    MapToWgs(lat, lon);
    const double speed = MovingMapStateOf().SpeedKnots;
    return WidthFixed(lat, 16, 11) + "\r\n" + WidthFixed(lon, 16, 11) + "\r\n" + WidthFixed(speed, 10, 3) + "\r\n" +
           WidthFixed(gps::LastCourse, 10, 3) + "\r\n" + WidthFixed(gps::MagVar, 10, 3) + "\r\n" +
           WidthExponent(gps::AltitudeFt, 12) + "\r\n";
}

std::string FixOnClipboard()
{
    double lat = gps::Lat, lon = gps::Lon;
    MapToWgs(lat, lon);
    const double speed = MovingMapStateOf().SpeedKnots;
    return Fixed(lat, 20, 11) + "\t" + Fixed(lon, 20, 11) + "\t" + Fixed(speed, 12, 3) + "\t" +
           Fixed(gps::LastCourse, 10, 3) + "\t" + Fixed(gps::MagVar, 10, 3) + "\t" + Fixed(gps::AltitudeFt, 12, 3) +
           "\t";
}

// ---------------------------------------------------------------- the copied-data table

void TrackCommand(int code, const std::string& text)
{
    const int track = Integer(text, 1, 1);
    if (IsTrackNumber(track)) {
        data::TTrackSlot& t = data::TrackTable[std::size_t(track)];
        switch (code) {
            case 6003:
                t.TrackShown = true;
                break;
            case 6004:
                t.TrackShown = false;
                break;
            case 6005:
                t.TrackName = Field(text, 2, "").substr(0, data::TrackNameLength);
                break;
            case 6009:
                t.TrackStyle = Integer(text, 2, 0);
                break;
            case 6010:
                t.TrackWidth = Integer(text, 2, 0);
                break;
        }
    }
    ReplyZero(code);
}

void AddTrackPointCommand(const std::string& text)
{
    const int track = Integer(text, 1, 0);
    double lat = Number(text, 3, 0), lon = Number(text, 4, 0);
    WgsToMap(lat, lon);
    const double date = app::LocalTimeToUtc(Number(text, 6, platform::GetClock().Now()));
    if (!IsTrackNumber(track) ||
        !data::AddTrackPoint(track, Integer(text, 2, 0), date, StorableAltitude(Number(text, 5, kMissing)), lon, lat)) {
        Reply(1002, "-1");
        return;
    }
    data::TTrackSlot& t = data::TrackTable[std::size_t(track)];
    ++t.PointCount;
    t.TrackLengthCache = data::TrackLength(track);
    if (data::TrackHooks().UpdateTrackRow) data::TrackHooks().UpdateTrackRow(track);
    ReplyZero(1002);
}

void PositionOnMap(const std::string& text)
{
    double lat = Number(text, 1, kMissing), lon = Number(text, 2, kMissing);
    if (lat == kMissing || lon == kMissing) return Reply(6006, "2");
    WgsToMap(lat, lon);
    Reply(6006, OnLoadedMap(lat, lon) ? "1" : "0");
}

void BestMapInFolder(const std::string& text)
{
    const double lat = Number(text, 1, kMissing), lon = Number(text, 2, kMissing);
    if (lat == kMissing || lon == kMissing) return Reply(6007, "1");
    const bool subFolders = Integer(text, 3, 1) != 0;
    Reply(6007, FindMapForPosition(subFolders, Field(text, 4, app::MapFilePath), lat, lon));
}

void DistanceToTarget()
{
    const int target = TargetSlot();
    const DistanceBearing d = FixToTarget();
    std::string name, description;
    if (target && HaveFix()) {
        name = data::WaypointTable[std::size_t(target)].Name;
        description = data::WaypointTable[std::size_t(target)].Description;
    }
    Reply(314, name + "\t" + description + "\t" + TabbedDistance(d));
}

void RunCopyData(int code, const std::string& text)
{
    ProgramInterfaceHooks& api = Api();
    switch (code) {
        case 1:
            ReplyZero(1);
            Windows().Quit();
            return;
        case 2:
            Windows().Maximise();
            return ReplyZero(code);
        case 3:
            Windows().Minimise();
            return ReplyZero(code);
        case 10:
        case 11:
            Windows().ShowToolBar(code == 11);
            return ReplyZero(code);
        case 50:
            return Reply(50, app::ProgramFolder);
        case 51:
            return Reply(51, kVersion);
        case 60:
            return Reply(60, MapDatumName());
        case 61:
            return Reply(61, DatumConversion(text));
        case 62:
            return Reply(62, PositionToGrid(text));
        case 70:
            app::UpdateMapFileButton(Integer(text, 1, 0) == 1);
            return ReplyZero(code);
        case 71:
            app::UpdateWaypointFileButton(Integer(text, 1, 0) == 1);
            return ReplyZero(code);
        case 72: {
            const int track = Integer(text, 1, 0);
            if (track == 1)
                data::UpdateTrackFileButton(Integer(text, 2, 0) == 1);
            else if (IsTrackNumber(track))
                data::TrackTable[std::size_t(track)].TrackSaved = Integer(text, 2, 0) == 1;
            return ReplyZero(code);
        }
        case 73:
            app::SetPointFileSaved(Integer(text, 1, 0) == 1);
            return ReplyZero(code);
        case 74:
            app::UpdateRouteFileButton(Integer(text, 1, 0) == 1);
            return ReplyZero(code);
        case 81:
        case 82:
        case 83:
        case 84:
        case 85:
        case 86:
        case 87:
            ClearObjects(code, true);
            return ReplyZero(code);
        case 91:
        case 92:
            return ReplyCreated(code, CreateWaypoint(text, code == 92));
        case 96:
            return ReplyCreated(code, CreateMapFeature(text, true, true));
        case 97:
            return ReplyCreated(code, CreateMapComment(text));
        case 101: {
            const std::string file = Field(text, 1, "");
            if (!app::IsBlank(file)) data::OpenMap(file);
            return ReplyZero(code);
        }
        case 102:
            SaveMap(Field(text, 1, ""));
            return ReplyZero(code);
        case 110:
            LoadWaypointFile(Field(text, 1, ""));
            return ReplyZero(code);
        case 111: {
            std::string line;
            if (!ReadExchangeLine("message1.dat", line)) return;
            LoadWaypointFile(app::TrimBlanks(line));
            return ReplyZero(code);
        }
        case 113: {
            const int n = Integer(text, 1, 1);
            if (IsWaypointNumber(n)) MoveObject(data::WaypointTable[std::size_t(n)], text, true);
            return ReplyZero(code);
        }
        case 114: {
            const int n = Integer(text, 1, 1);
            if (n >= 1 && n <= data::MapFeatureSlots) MoveObject(data::MapFeatureTable[std::size_t(n)], text, true);
            return ReplyZero(code);
        }
        case 115: {
            const int n = Integer(text, 1, 1);
            if (n >= 1 && n <= data::MapCommentSlots) MoveObject(data::MapCommentTable[std::size_t(n)], text, false);
            return ReplyZero(code);
        }
        case 116:
            app::RoutesSaved = true;
            data::ReadRouteFile(Field(text, 1, ""));
            return ReplyZero(code);
        case 120:
            LoadTrack(text);
            return ReplyZero(code);
        case 121: {
            const int track = Integer(text, 1, 1);
            const std::string file = Field(text, 2, "");
            if (!app::IsBlank(file) && IsTrackNumber(track)) {
                MarkTrackSaved(track);
                data::WriteTrackFile(track, file);
            }
            return ReplyZero(code);
        }
        case 124: {
            const int track = Integer(text, 1, 1);
            if (IsTrackNumber(track)) {
                MarkTrackSaved(track);
                data::ClearTrack(track, true);
                app::StoreMapView().RepaintMap();
                app::StoreOverview().RefreshOverview();
            }
            return ReplyZero(code);
        }
        case 126:
            SetTrackColour(text);
            return ReplyZero(code);
        case 130: {
            const int set = Integer(text, 1, 1);
            const std::string file = Field(text, 2, "");
            if (!app::IsBlank(file) && set >= 1 && set <= data::PointSetCount) {
                app::SetPointFileSaved(true);
                data::ReadPointFile(set, file, true);
            }
            return ReplyZero(code);
        }
        case 150:
            ListMapsAtPosition(Number(text, 1, 0), Number(text, 2, 0), true);
            return ReplyZero(code);
        case 160:
        case 161:
            api.MapClickNotify = code == 160;
            return ReplyZero(code);
        case 162:
        case 163:
            api.MapDoubleClickNotify = code == 162;
            return ReplyZero(code);
        case 164:
        case 165:
            api.ObjectClickReports = code == 164;
            return ReplyZero(code);
        case 180:
        case 181: {
            double lat = Number(text, 1, 0), lon = Number(text, 2, 0);
            WgsToMap(lat, lon);
            CentreMap(lat, lon, code == 180);
            return ReplyZero(code);
        }
        case 201:
            return WriteMessage2(FixLines());
        case 202: {
            std::string sentence = app::GetTabFieldRaw(text, 1, "");
            if (sentence.size() > 2 && sentence.back() == '\0') sentence.back() = ' ';
            NmeaSentence(app::TrimBlanks(sentence));
            return ReplyZero(code);
        }
        case 203: {
            std::string line;
            if (ReadExchangeLine("mmfile.dat", line)) NmeaSentence(app::TrimBlanks(line));
            return;
        }
        case 205:
        case 206:
            api.PositionReportsOn = code == 205;
            return ReplyZero(code);
        case 210:
            StopMovingMap();
            return ReplyZero(code);
        case 211:
        case 212:
        case 213:
            StartMovingMapFresh(code - 211);
            return ReplyZero(code);
        case 220:
            NavigateToWaypoint(Integer(text, 1, 1));
            return ReplyZero(code);
        case 225:
            CancelNavigationCommand();
            return ReplyZero(code);
        case 230:
            Windows().ToggleMarkerWaypointTool();
            return ReplyZero(code);
        case 311:
            return Reply(311, TabbedDistance(FromFourFields(ReadApiClipboardText())));
        case 312: {
            const int slot = app::FindWaypointSlotByName(Field(text, 1, ""));
            return Reply(312, TabbedDistance(FixToWaypoint(slot)));
        }
        case 313:
            return Reply(313, TabbedDistance(WaypointToWaypoint(Field(text, 1, ""), Field(text, 2, ""))));
        case 314:
            return DistanceToTarget();
        case 501:
            StartMultiTrack();
            return ReplyZero(code);
        case 502:
            EndMultiTrack();
            return ReplyZero(code);
        case 503:
            if (!app::IsBlank(text)) UpdateVehicle(text);
            return ReplyZero(code);
        case 504: {
            std::string line;
            if (ReadExchangeLine("message1.dat", line) && !app::IsBlank(line)) UpdateVehicle(line);
            return;
        }
        case 505:
        case 506:
            MultiTrackStateOf().LoadVehicleList = code == 506;
            return ReplyZero(code);
        case 507:
        case 508:
            MultiTrackStateOf().AutoMapForVehicle = code == 508;
            return ReplyZero(code);
        case 509:
        case 510:
            MultiTrackStateOf().LogVehiclesToFile = code == 510;
            return ReplyZero(code);
        case 511:
        case 512:
            MultiTrackStateOf().LogVehiclesToTrack = code == 512;
            return ReplyZero(code);
        case 1001:
            app::StoreMapView().RepaintMap();
            return ReplyZero(code);
        case 1002:
            return AddTrackPointCommand(text);
        case 5001:
        case 5002:
            AvlStateOf().AvlShow = code == 5001;
            return ReplyZero(code);
        case 5003:
            return Reply(5003, std::to_string(AddAvlObject(Field(text, 1, ""), Field(text, 2, ""))));
        case 5004:
            return Reply(5004, std::to_string(MoveAvlObject(Field(text, 1, ""), Number(text, 2, kMissing),
                                                            Number(text, 3, kMissing))));
        case 5005:
            ClearAvlObjects();
            return ReplyZero(code);
        case 5006:
            SetAvlObjectSymbol(Field(text, 1, ""), Field(text, 2, ""));
            return ReplyZero(code);
        case 5007:
        case 5008:
            AvlStateOf().AvlActive = code == 5007;
            return ReplyZero(code);
        case 5009:
        case 5010:
            AvlStateOf().AvlLabels = code == 5009;
            return ReplyZero(code);
        case 6001:
        case 6002:
            Windows().ShowTracksButtons(code == 6001);
            return ReplyZero(code);
        case 6003:
        case 6004:
        case 6005:
        case 6009:
        case 6010:
            return TrackCommand(code, text);
        case 6006:
            return PositionOnMap(text);
        case 6007:
            return BestMapInFolder(text);
        case 6008:
            return Reply(6008, app::MapFilePath);
        case 6011:
            return Reply(6011, std::to_string(std::max(0, app::FindWaypointSlotByName(Field(text, 1, "&&^^%%")))));
        case 6012: {
            const int slot = std::max(0, app::FindWaypointSlotByName(Field(text, 1, "&&^^%%")));
            if (slot) DeleteWaypoint(slot);
            return Reply(6012, std::to_string(slot));
        }
        case 6013: {
            const int n = Integer(text, 1, 0);
            if (IsWaypointNumber(n)) DeleteWaypoint(n);
            return Reply(6013, std::to_string(n));
        }
        case 6014: {
            const int n = Integer(text, 1, 0);
            if (n >= 1 && n <= data::MapCommentSlots) {
                data::MapComments& mc = data::MapCommentTable[std::size_t(n)];
                data::FreeControl(mc.Control);
                data::ClearMapCommentSlot(mc);
            }
            return Reply(6014, std::to_string(n));
        }
        case 6015: {
            const int n = Integer(text, 1, 0);
            if (n >= 1 && n <= data::MapFeatureSlots) {
                data::MapFeatures& mf = data::MapFeatureTable[std::size_t(n)];
                mf.Lat = mf.Lon = 0;
                data::FreeControl(mf.Control);
                PositionBoxAndScreen();
            }
            return Reply(6015, std::to_string(n));
        }
        case 10001:
            return;  // the sender became the client; nothing else
        default:
            if (IsOdometerCode(code)) {
                RunOdometer(code, Number(text, 1, 0));
                ReplyZero(code);
            }
            return;
    }
}

// ---------------------------------------------------------------- the posted-code table

void RunPosted(int code)
{
    ProgramInterfaceHooks& api = Api();
    switch (code) {
        case 1:
            Windows().Quit();
            return;
        case 2:
            Windows().Maximise();
            return;
        case 3:
            Windows().Minimise();
            return;
        case 10:
        case 11:
            Windows().ShowToolBar(code == 11);
            return;
        case 50:
            return WriteClipboard(app::ProgramFolder);
        case 60:
            return WriteClipboard(MapDatumName());
        case 61:
            return WriteClipboard(DatumConversion(ReadApiClipboardText()));
        case 81:
        case 82:
        case 83:
        case 84:
        case 85:
        case 86:
        case 87:
            return ClearObjects(code, false);
        case 96:
            CreateMapFeature(ReadApiClipboardText(), false, false);
            return;
        case 101:
            data::OpenMap(ReadApiClipboardText());
            return;
        case 102:
            return SaveMap(Field(ReadApiClipboardText(), 1, ""));
        case 110:
            return LoadWaypointFile(ReadApiClipboardText());
        case 111: {
            std::string line;
            if (ReadExchangeLine("message1.dat", line)) LoadWaypointFile(app::TrimBlanks(line));
            return;
        }
        case 114:
            app::WaypointsSaved = true;
            app::ClearWaypoints(true);
            return;
        case 120:
            return LoadTrack(ReadApiClipboardText());
        case 122:
            data::UpdateTrackFileButton(true);
            data::ClearAllTracks(true);
            app::StoreMapView().RepaintMap();
            return;
        case 124: {
            const int track = Integer(ReadApiClipboardText(), 1, 1);
            if (track == 1) data::UpdateTrackFileButton(true);
            if (IsTrackNumber(track)) data::ClearTrack(track, true);
            app::StoreMapView().RepaintMap();
            return;
        }
        case 126:
            return SetTrackColour(ReadApiClipboardText());
        case 150: {
            const std::string text = ReadApiClipboardText();
            return ListMapsAtPosition(Number(text, 1, 0), Number(text, 2, 0), false);
        }
        case 160:
        case 161:
            api.MapClickNotify = code == 160;
            return;
        case 162:
        case 163:
            api.MapDoubleClickNotify = code == 162;
            return;
        case 164:
        case 165:
            api.ObjectClickReports = code == 164;
            return;
        case 180: {
            const std::string text = ReadApiClipboardText();
            return CentreMap(Number(text, 1, 0), Number(text, 2, 0), true);
        }
        case 201:
            return WriteMessage2(FixLines());
        case 202:
            return NmeaSentence(ReadApiClipboardText());
        case 203: {
            std::string line;
            if (ReadExchangeLine("mmfile.dat", line)) NmeaSentence(app::TrimBlanks(line));
            return;
        }
        case 205:
            return WriteClipboard(FixOnClipboard());
        case 210:
            return StopMovingMap();
        case 211:
        case 212:
        case 213:
            return StartMovingMapFresh(code - 211);
        case 220:
            return NavigateToWaypoint(Integer(ReadApiClipboardText(), 1, 1));
        case 225:
            return CancelNavigationCommand();
        case 230:
            return Windows().ToggleMarkerWaypointTool();
        case 301:
        case 302:
        case 303:
        case 304:
            return WriteMessage2(LinedDistance(ClipboardDistance(code - 300)));
        case 311:
        case 312:
        case 313:
        case 314:
            return WriteClipboard(TabbedDistance(ClipboardDistance(code - 310)));
        case 369:
            return WriteClipboard(Fixed(api.Odometers[0].Metres, 20, 3) + "\t" + Fixed(api.Odometers[1].Metres, 20, 3));
        case 501:
            return StartMultiTrack();
        case 502:
            return StopMultiTrack();
        case 503: {
            const std::string text = ReadApiClipboardText();
            if (!app::IsBlank(text)) UpdateVehicle(text);
            return;
        }
        case 504: {
            std::string line;
            if (ReadExchangeLine("message1.dat", line) && !app::IsBlank(line)) UpdateVehicle(line);
            return;
        }
        case 505:
        case 506:
            MultiTrackStateOf().LoadVehicleList = code == 506;
            return;
        default:
            if (IsOdometerCode(code)) RunOdometer(code, code % 10 == 3 ? Number(ReadApiClipboardText(), 1, 0) : 0.0);
            return;
    }
}

}  // namespace

std::string ExchangeFilePath(const std::string& name) { return platform::ResolveFileNoCase(app::ProgramFolder, name); }

std::string ReadApiClipboardText()
{
    std::string text = Api().ReadClipboard ? Api().ReadClipboard() : std::string();
    if (app::IsBlank(text)) return text;
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return app::TrimBlanks(text);
}

void RunApiCommand(int code, const std::string& payload)
{
    RunCopyData(code & 0xFFFF, payload.size() == 1 && payload[0] == '\0' ? std::string() : payload);
}

void RunApiPostedMessage(int code) { RunPosted(code); }

ProgramInterfaceWindows& ProgramInterfaceWindowsOf() { return Windows(); }

void InstallProgramInterfaceCommands(ProgramInterfaceWindows* windows)
{
    installedWindows = windows;
    ProgramInterfaceHooks& api = Api();
    api.RunCommand = RunApiCommand;
    api.RunPostedMessage = RunApiPostedMessage;
    InstallVehicleTargetsOfTracking();
}

}  // namespace navigation
