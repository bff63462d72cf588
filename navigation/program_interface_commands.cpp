// The program interface's two command tables. Each table maps a code to one handler; the
// handlers share the field reading, the number formats and the routines of the stores.
#include "navigation/program_interface_commands.h"
#include "platform/hook.h"
#include "core/unknown_values.h"

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_pixel.h"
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
#include "data/data_file_fields.h"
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
#include "platform/api_commands.h"
#include "platform/api_paths.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace navigation {

namespace {

// No main window: the window commands do nothing.
class NoWindows final : public ProgramInterfaceWindows {
public:
    void Quit() override {}
    void Maximise() override {}
    void Minimise() override {}
    void ShowToolBar(bool) override {}
    bool ListMapsAtPosition(double, double) override { return true; }
    void CentreMapOnPosition(double, double) override {}
    void ToggleMarkerWaypointTool() override {}
    void ShowTracksButtons(bool) override {}
    void ShowNavigating(bool) override {}
};

// No reset: an idle stand-in, which keeps no values
NoWindows noWindows;
ProgramInterfaceWindows* installedWindows = nullptr;

ProgramInterfaceWindows& Windows() { return installedWindows ? *installedWindows : noWindows; }
ProgramInterfaceHooks& Api() { return ProgramInterface(); }

constexpr const char* kVersion = "3.95.2";
constexpr double kMetresToFeet = 3.2808398950131233596;

// ---------------------------------------------------------------- fields and formats

std::string Field(const std::string& text, int n, const std::string& def) { return core::GetTabField(text, n, def); }
// A file name in a command's text, the clipboard or an exchange file is the program's text,
// in the code page or, where that lacks a letter, in UTF-8. Where its bytes read both ways
// the disk decides (platform::PathFromFrameText): the reading that names a file, then the
// one whose folder is there; where both files or both folders are, the code page, as the
// clients write.
std::string PathText(const std::string& text) { return platform::PathFromFrameText(text); }
// Field n of command code's text read as a path: the fields the shared table names, which
// trovim-ipc sends in a path's form and every other field in the code page.
template <int Code, int N>
std::string PathField(const std::string& text)
{
    static_assert(platform::IsApiPathField(Code, N), "a path field that platform::kApiCommandForms does not name");
    return PathText(Field(text, N, ""));
}
// Field n of command code's text that names a file by a text, not a path (a symbol's bitmap,
// looked up in a folder of the program): the shared table names it, so no NUL reaches it.
template <int Code, int N>
std::string NameField(const std::string& text)
{
    static_assert(platform::IsApiNameField(Code, N), "a file name field that platform::kApiCommandForms does not name");
    return Field(text, N, "");
}
double Number(const std::string& text, int n, double def) { return core::GetTabFloat(text, n, def); }
int Integer(const std::string& text, int n, int def) { return core::GetTabInt(text, n, def); }

std::string Fixed(double value, int precision, int digits) { return core::FormatFixed(value, precision, digits); }

// The text-file writer's value:width:decimals, decimal point whatever the locale.
std::string WidthFixed(double value, int width, int decimals) { return core::PointFixed(value, decimals, width); }

// The text-file writer's value:width for a real: exponent notation with a four-digit
// exponent, as many decimals as the width leaves (at least one).
std::string WidthExponent(double value, int width)
{
    std::string text = core::SignedExponentText(value, std::max(1, width - 9));
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

void Reply(int code, const std::string& text)
{
    Api().SendApiReply(code, text);
}
void ReplyZero(int code) { Reply(code, "0"); }
// A path goes back to the client in the form it would send, which PathField reads back as
// the path.
template <int Code>
void ReplyPath(const std::string& path)
{
    static_assert(platform::IsApiPathReply(Code), "a path reply that platform::kApiCommandForms does not name");
    Reply(Code, platform::PathToFrameText(path));
}

void WriteClipboard(const std::string& text)
{
    Api().WriteClipboard(text);
}
void WriteClipboardPath(const std::string& path) { Api().WriteClipboardPath(path); }

// ---------------------------------------------------------------- exchange files

// The first line of an exchange file; a missing file, or one that gives no file's text (a
// folder or a device in its place, no permission), shows why and ends the command.
bool ReadExchangeLine(const std::string& name, std::string& line)
{
    const std::string path = ExchangeFilePath(name);
    std::string bytes;
    switch (platform::ReadFileForRewrite(path, bytes)) {
        case platform::FileRead::Missing:
            platform::MessageDlg(core::ResourceString("File not found: %1", {name}), platform::MsgDlgType::Error,
                                 platform::mbOK);
            return false;
        case platform::FileRead::Failed:
            data::ShowCannotOpenFile(path);
            return false;
        case platform::FileRead::Whole:
            break;
    }
    std::istringstream file(bytes);
    line.clear();
    core::ReadTextLine(file, line);
    return true;
}

// False when the file was not written (said to the user): it keeps its last result.
bool WriteMessage2(const std::string& text)
{
    return core::RunShowingFailure([&] { data::WriteFileAtomically(ExchangeFilePath("message2.dat"), text); });
}

// ---------------------------------------------------------------- positions

void WgsToMap(double& lat, double& lon)
{
    geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
}
void MapToWgs(double& lat, double& lon)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
}

bool HaveFix() { return gps::FixStateOf().Lat != 0.0 || gps::FixStateOf().Lon != 0.0; }

struct DistanceBearing {
    double distance = -1, bearing = -1;
};
DistanceBearing Between(double lat1, double lon1, double lat2, double lon2)
{
    return {geodesy::DistanceInUnit("meters", lat1, lon1, lat2, lon2), geodesy::BearingDegrees(lat1, lon1, lat2, lon2)};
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
    return Between(gps::FixStateOf().Lat, gps::FixStateOf().Lon, wp.Lat, wp.Lon);
}

DistanceBearing WaypointToWaypoint(const std::string& first, const std::string& second)
{
    const int a = data::FindWaypointByName(first), b = data::FindWaypointByName(second);
    if (!IsWaypointNumber(a) || !IsWaypointNumber(b)) return {};
    const data::WayPoints& wa = data::WaypointTable[std::size_t(a)];
    const data::WayPoints& wb = data::WaypointTable[std::size_t(b)];
    return Between(wa.Lat, wa.Lon, wb.Lat, wb.Lon);
}

int TargetSlot()
{
    return IsWaypointNumber(core::TheSettings().NavTargetWaypoint) ? core::TheSettings().NavTargetWaypoint : 0;
}

DistanceBearing FixToTarget()
{
    const int target = TargetSlot();
    return target ? FixToWaypoint(target) : DistanceBearing{};
}

DistanceBearing FromFourFields(const std::string& text)
{
    return Between(Number(text, 1, 0), Number(text, 2, 0), Number(text, 3, 0), Number(text, 4, 0));
}

// The distances the posted messages ask for, by the code's last digit: 1 between four
// clipboard numbers, 2 from the fix to the waypoint named on the clipboard, 3 between the two
// named there, 4 from the fix to the navigation target.
DistanceBearing ClipboardDistance(int code)
{
    const int kind = code % 10;
    if (kind == 4) return FixToTarget();
    const std::string text = ReadApiClipboardText(code);
    if (kind == 1) return FromFourFields(text);
    if (kind == 2) return FixToWaypoint(data::FindWaypointByName(text));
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
    return data::PointInPolygon(4, data::MapFile().MapOutlineLat, data::MapFile().MapOutlineLon, lon, lat);
}

void RepaintAndGuideBox()
{
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
}
void PositionBoxAndScreen()
{
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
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
double StorableAltitude(double feet)
{
    return std::fabs(feet) <= std::numeric_limits<float>::max() ? feet : core::Unknown;
}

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
    // Every field is read before the slot changes: one that is refused leaves no half-made waypoint.
    std::string attachment, proximityFile, proximitySymbol;
    if (withProximity) {
        attachment = PathField<92, 21>(text);
        proximityFile = PathField<92, 22>(text);
        proximitySymbol = PathField<92, 23>(text);
    }
    data::InitWaypointDisplay(slot);
    data::WayPoints& wp = data::WaypointTable[std::size_t(slot)];
    wp.Name = Field(text, 2, std::to_string(slot));
    Keep(wp.Symbol, Number(text, 3, -1));
    double lat = Number(text, 4, 0), lon = Number(text, 5, 0);
    WgsToMap(lat, lon);
    wp.Lat = lat;
    wp.Lon = lon;
    const double metres = Number(text, 6, core::Unknown);
    const double feet = StorableAltitude(metres * kMetresToFeet);
    wp.Altitude = metres == core::Unknown || feet == core::Unknown ? core::NoAltitude : static_cast<float>(feet);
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
        wp.AttachmentFile = attachment;
        wp.ProximityFile = proximityFile;
        wp.ProximitySymbolFile = proximitySymbol;
    }
    data::StoreMapView().CreateWaypointControl(slot);
    data::UpdateWaypointFileButton(false);
    PositionBoxAndScreen();
    return slot;
}

// displayDefaults false: the registered message's create keeps the display values of the
// emptied slot, not the current defaults.
int CreateMapFeature(const std::string& text, bool displayDefaults, bool markChanged)
{
    const int slot = CreateSlot(FirstFreeSlot(data::MapFeatureTable, data::MapFeatureSlots), text, "create_mf", 3);
    if (slot <= 0) return slot;
    // Read before the slot changes, as the waypoint's.
    const std::string attachment = PathField<96, 6>(text), symbol = NameField<96, 7>(text);
    data::MapFeatures& mf = data::NewMapFeatureSlot(slot);
    if (displayDefaults) {
        mf.Code = core::TheSettings().DefaultFeatureValue;
        mf.TextColor = core::TheSettings().DefaultFeatureForeColor;
        mf.FillColor = core::TheSettings().DefaultFeatureBackColor;
    }
    mf.Name = Field(text, 2, "MFX");
    double lat = Number(text, 3, 0), lon = Number(text, 4, 0);
    WgsToMap(lat, lon);
    mf.Lat = lat;
    mf.Lon = lon;
    mf.Comment = Field(text, 5, "");
    mf.AttachedFile = attachment;
    mf.SymbolFile = symbol;
    mf.CreateWaypoint = core::UpperCaseText(Field(text, 8, "")) == "TRUE" ? 1 : 0;
    mf.WaypointName = Field(text, 9, "MF 1").substr(0, data::MapFeatureWaypointNameLength);
    data::RefreshMapFeatureControls();
    data::MapViewHooks().CreateMapFeatureControl(slot);
    if (markChanged) data::UpdateMapFileButton(false);
    PositionBoxAndScreen();
    return slot;
}

int CreateMapComment(const std::string& text)
{
    const int slot = CreateSlot(FirstFreeSlot(data::MapCommentTable, data::MapCommentSlots), text, "create_mc", 2);
    if (slot <= 0) return slot;
    data::MapComments& mc = data::MapCommentTable[std::size_t(slot)];
    const core::TCommentDefaults& d = core::TheSettings().CommentDefaults;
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
    data::UpdateMapFileButton(false);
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
    if (!data::PlaceOnMap(lat, lon, x, y)) return;
    const MapViewGeometry g = MapPaneHostOf().Geometry();
    if (centred) {
        x -= control->Width() / 2;
        y -= control->Height() / 2;
    }
    control->SetPosition(x - g.hPos, y - g.vPos);
    data::StoreMapView().RepaintMap();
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
    data::ObjectDeleted(data::ObjectStore::Waypoints, slot);
    PositionBoxAndScreen();
}

// ---------------------------------------------------------------- shared handlers

void SetTrackSaved(int track, bool saved)
{
    if (track == 1)
        data::UpdateTrackFileButton(saved);
    else
        data::TrackTable[std::size_t(track)].TrackSaved = saved;
}

// A load that replaces a store runs with the store marked saved, so that it asks nothing
// about the changes the store holds. One that does not get through leaves the store as it
// was, and so its saved flag: those changes are as unsaved as before. True when loaded.
template <class Mark, class Load>
bool LoadMarkedSaved(bool wasSaved, Mark mark, Load load)
{
    mark(true);
    bool loaded = false;
    try {
        loaded = load();
    } catch (...) {
        mark(wasSaved);
        throw;
    }
    if (!loaded) mark(wasSaved);
    return loaded;
}

// The commands that name a file and a slot: true when the file was loaded or written, or
// when the text names no file or no slot (nothing to do); false when the work did not get
// through (the reader or writer has said why).
bool LoadTrack(const std::string& text)
{
    const int track = Integer(text, 1, 1);
    const std::string file = PathField<120, 2>(text);
    if (core::IsBlank(file) || !IsTrackNumber(track)) return true;
    return LoadMarkedSaved(
        data::TrackTable[std::size_t(track)].TrackSaved, [track](bool saved) { SetTrackSaved(track, saved); },
        [&] { return data::ReadTrackFile(track, file, true); });
}

// The write marks the track saved when it gets through; a failed one leaves it unsaved.
bool SaveTrack(const std::string& text)
{
    const int track = Integer(text, 1, 1);
    const std::string file = PathField<121, 2>(text);
    return core::IsBlank(file) || !IsTrackNumber(track) || data::WriteTrackFile(track, file);
}

bool LoadPointFile(const std::string& text)
{
    const int set = Integer(text, 1, 1);
    const std::string file = PathField<130, 2>(text);
    if (core::IsBlank(file) || set < 1 || set > data::PointSetCount) return true;
    return LoadMarkedSaved(core::TheMapSession().PointsSaved, data::SetPointFileSaved,
                           [&] { return data::ReadPointFile(set, file, true); });
}

void SetTrackColour(const std::string& text)
{
    const int track = Integer(text, 1, 1);
    if (!IsTrackNumber(track)) return;
    data::TrackTable[std::size_t(track)].TrackColor = Integer(text, 2, 0);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// True when the file was loaded (a blank name asks with the open dialog).
bool LoadWaypointFile(const std::string& file)
{
    return LoadMarkedSaved(
        core::TheMapSession().WaypointsSaved, [](bool saved) { core::TheMapSession().WaypointsSaved = saved; },
        [&] { return data::ReadWaypointFile(file); });
}

bool LoadRouteFile(const std::string& file)
{
    return LoadMarkedSaved(
        core::TheMapSession().RoutesSaved, [](bool saved) { core::TheMapSession().RoutesSaved = saved; },
        [&] { return data::ReadRouteFile(file); });
}

// A file that cannot be written is shown to the user: a posted code has no caller that
// could catch the error. True when written.
bool SaveMap(const std::string& file)
{
    return data::WriteMapFileReportingErrors(core::IsBlank(file) ? core::TheMapSession().CurrentMapFile : file);
}

// True when the map named is the one open, or when none is named. A file that cannot be
// found gives way to the blank map after the opener's message, which is no success either
// ("newblank" names that blank map itself).
bool OpenNamedMap(const std::string& file)
{
    if (core::IsBlank(file)) return true;
    if (data::OpenMap(file) != data::MapOpened) return false;
    return file == "newblank" || core::TheMapSession().MapFileName == file;
}

bool ListMapsAtPosition(double lat, double lon, bool hourglass)
{
    mapview::SetPlottedPosition(lat, lon);
    if (hourglass) data::StoreStatus().SetBusyCursor(true);
    data::StoreMapView().RepaintMap();
    const bool searched = Windows().ListMapsAtPosition(lat, lon);
    if (hourglass) data::StoreStatus().SetBusyCursor(false);
    return searched;
}

bool ListMapsAtClipboardPosition()
{
    const std::string clipboard = ReadApiClipboardText(150);
    return ListMapsAtPosition(Number(clipboard, 1, 0), Number(clipboard, 2, 0), false);
}

void CentreMap(double lat, double lon, bool mark)
{
    Windows().CentreMapOnPosition(lat, lon);
    if (mark)
        mapview::SetPlottedPosition(lat, lon);
    else
        mapview::ForgetPlottedPosition();
    data::StoreMapView().RepaintMap();
}

void NmeaSentence(const std::string& sentence) { gps::ProcessExternalNmeaSentence(sentence); }

// False when the input could not be opened (said to the user).
bool StartMovingMapFresh(int inputMode)
{
    StopMovingMap();
    return StartMovingMap(inputMode);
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


void ClearObjects(int code, bool markTrackFileSaved)
{
    switch (code) {
        case 81:
            core::TheMapSession().WaypointsSaved = true;
            data::ClearWaypoints(true);
            break;
        case 82:
            core::TheMapSession().EventsSaved = true;
            data::ClearEvents();
            break;
        case 83:
            core::TheMapSession().RoutesSaved = true;
            data::ClearRoutes();
            data::StoreLists().RefreshRouteList(false, 0);
            break;
        case 84:
            if (markTrackFileSaved) data::UpdateTrackFileButton(true);
            data::ClearAllTracks(true);
            break;
        case 85:
            data::SetPointFileSaved(true);
            data::ClearAllPointSets(true);
            break;
        case 86:
            data::ClearMapFeatures();
            break;
        case 87:
            data::ClearMapComments();
            break;
    }
    RepaintAndGuideBox();
}

std::string MapDatumName() { return geodesy::DatumTable[core::TheMapSession().SourceDatumIndex].Name; }

std::string FixLines()
{
    const gps::FixState& fixState = gps::FixStateOf();
    double lat = fixState.Lat, lon = fixState.Lon;
    MapToWgs(lat, lon);
    const double speed = MovingMapStateOf().SpeedKnots;
    return WidthFixed(lat, 16, 11) + "\r\n" + WidthFixed(lon, 16, 11) + "\r\n" + WidthFixed(speed, 10, 3) + "\r\n" +
           WidthFixed(fixState.LastCourse, 10, 3) + "\r\n" + WidthFixed(fixState.MagVar, 10, 3) + "\r\n" +
           WidthExponent(fixState.AltitudeFt, 12) + "\r\n";
}

std::string FixOnClipboard()
{
    const gps::FixState& fixState = gps::FixStateOf();
    double lat = fixState.Lat, lon = fixState.Lon;
    MapToWgs(lat, lon);
    const double speed = MovingMapStateOf().SpeedKnots;
    return Fixed(lat, 20, 11) + "\t" + Fixed(lon, 20, 11) + "\t" + Fixed(speed, 12, 3) + "\t" +
           Fixed(fixState.LastCourse, 10, 3) + "\t" + Fixed(fixState.MagVar, 10, 3) + "\t" +
           Fixed(fixState.AltitudeFt, 12, 3) + "\t";
}

// The first line of the exchange file as an NMEA sentence; false when there is no file.
bool ExchangeFileSentence()
{
    std::string line;
    if (!ReadExchangeLine("mmfile.dat", line)) return false;
    NmeaSentence(core::TrimBlanks(line));
    return true;
}

// The vehicle report in "message1.dat"; false when the file is missing or the report's list
// entry or log line was not written (said to the user).
bool ExchangeFileVehicleReport()
{
    std::string line;
    if (!ReadExchangeLine("message1.dat", line)) return false;
    platform::RefuseNulInFileNames(503, line);  // the line is a vehicle report, as 503's text
    return core::IsBlank(line) || UpdateVehicle(line);
}

// The waypoint file named in "message1.dat"; false when either is missing or unread.
bool ExchangeFileWaypoints()
{
    std::string line;
    return ReadExchangeLine("message1.dat", line) && LoadWaypointFile(PathText(core::TrimBlanks(line)));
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
    // A given time is local; without one the point is stamped with UTC now itself, which the
    // start-up offset would miss by an hour once the clock has changed to summer time.
    const double local = Number(text, 6, std::nan(""));
    const double date = std::isnan(local) ? platform::GetClock().UtcNow() : core::LocalTimeToUtc(local);
    if (!IsTrackNumber(track) || !data::AddTrackPoint(track, Integer(text, 2, 0), date,
                                                      StorableAltitude(Number(text, 5, core::Unknown)), lon, lat)) {
        Reply(1002, "-1");
        return;
    }
    data::TTrackSlot& t = data::TrackTable[std::size_t(track)];
    ++t.PointCount;
    data::MarkTrackChanged(track);
    t.TrackLengthCache = data::TrackLength(track);
    data::TrackHooks().UpdateTrackRow(track);
    ReplyZero(1002);
}

void PositionOnMap(const std::string& text)
{
    double lat = Number(text, 1, core::Unknown), lon = Number(text, 2, core::Unknown);
    if (lat == core::Unknown || lon == core::Unknown) return Reply(6006, "2");
    WgsToMap(lat, lon);
    Reply(6006, OnLoadedMap(lat, lon) ? "1" : "0");
}

bool BestMapInFolder(const std::string& text)
{
    const double lat = Number(text, 1, core::Unknown), lon = Number(text, 2, core::Unknown);
    if (lat == core::Unknown || lon == core::Unknown) {
        Reply(6007, "1");
        return true;
    }
    const bool subFolders = Integer(text, 3, 1) != 0;
    const std::string folder = PathField<6007, 4>(text);
    const std::optional<std::string> best =
        FindMapForPosition(subFolders, core::IsBlank(folder) ? core::TheProgramFiles().MapFilePath : folder, lat, lon);
    // A search stopped while the folders were read has said so: like any failed command, no answer.
    if (!best) return false;
    ReplyPath<6007>(*best);
    return true;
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

// A handler runs one code, or a range of codes that differ only in what the code selects:
// true when its work got done, false when it did not get through (it has said why, or throws
// what the program's exception handler shows). The client's result says which.
using Handler = bool (*)(int code, const std::string& text);
struct CommandRow {
    int first, last;
    Handler run;
    // A command that answers "0" once its work is done (platform::ApiCommandAnswersWhenDone):
    // RunRow answers when the handler is true, so one that did not get through answers
    // nothing that could read as done.
    bool answersWhenDone = false;
};

// A code and its text -> an action that cannot fail, then reply zero.
#define ZERO(...) [](int code, const std::string& text) { (void)text; __VA_ARGS__; ReplyZero(code); return true; }
// A code and its text -> the work's outcome, which RunRow answers.
#define WORK(...) [](int code, const std::string& text) -> bool { (void)code; (void)text; return __VA_ARGS__; }, true
// A code and its text -> an action that cannot fail, replying itself if at all.
#define DONE(...) [](int code, const std::string& text) { (void)code; (void)text; __VA_ARGS__; return true; }
// A code and its text -> an action that replies itself if at all and may fail.
#define TRY(...) [](int code, const std::string& text) -> bool { (void)code; (void)text; return __VA_ARGS__; }

constexpr CommandRow kCopyDataTable[] = {
    {1, 1, DONE({
         ReplyZero(1);
         Windows().Quit();
     })},
    {2, 2, ZERO(Windows().Maximise())},
    {3, 3, ZERO(Windows().Minimise())},
    {10, 11, ZERO(Windows().ShowToolBar(code == 11))},
    {50, 50, DONE(ReplyPath<50>(core::TheProgramFiles().ProgramFolder))},
    {51, 51, DONE(Reply(51, kVersion))},
    {60, 60, DONE(Reply(60, MapDatumName()))},
    {61, 61, DONE(Reply(61, DatumConversion(text)))},
    {62, 62, DONE(Reply(62, PositionToGrid(text)))},
    {70, 70, ZERO(data::UpdateMapFileButton(Integer(text, 1, 0) == 1))},
    {71, 71, ZERO(data::UpdateWaypointFileButton(Integer(text, 1, 0) == 1))},
    {72, 72, ZERO({
         const int track = Integer(text, 1, 0);
         if (IsTrackNumber(track)) SetTrackSaved(track, Integer(text, 2, 0) == 1);
     })},
    {73, 73, ZERO(data::SetPointFileSaved(Integer(text, 1, 0) == 1))},
    {74, 74, ZERO(data::UpdateRouteFileButton(Integer(text, 1, 0) == 1))},
    {81, 87, ZERO(ClearObjects(code, true))},
    {91, 92, DONE(ReplyCreated(code, CreateWaypoint(text, code == 92)))},
    {96, 96, DONE(ReplyCreated(code, CreateMapFeature(text, true, true)))},
    {97, 97, DONE(ReplyCreated(code, CreateMapComment(text)))},
    {101, 101, WORK(OpenNamedMap(PathField<101, 1>(text)))},
    {102, 102, WORK(SaveMap(PathField<102, 1>(text)))},
    {110, 110, WORK(LoadWaypointFile(PathField<110, 1>(text)))},
    {111, 111, WORK(ExchangeFileWaypoints())},
    {113, 113, ZERO({
         const int n = Integer(text, 1, 1);
         if (IsWaypointNumber(n)) MoveObject(data::WaypointTable[std::size_t(n)], text, true);
     })},
    {114, 114, ZERO({
         const int n = Integer(text, 1, 1);
         if (n >= 1 && n <= data::MapFeatureSlots) MoveObject(data::MapFeatureTable[std::size_t(n)], text, true);
     })},
    {115, 115, ZERO({
         const int n = Integer(text, 1, 1);
         if (n >= 1 && n <= data::MapCommentSlots) MoveObject(data::MapCommentTable[std::size_t(n)], text, false);
     })},
    {116, 116, WORK(LoadRouteFile(PathField<116, 1>(text)))},
    {120, 120, WORK(LoadTrack(text))},
    {121, 121, WORK(SaveTrack(text))},
    {124, 124, ZERO({
         const int track = Integer(text, 1, 1);
         if (IsTrackNumber(track)) {
             SetTrackSaved(track, true);
             data::ClearTrack(track, true);
             data::StoreMapView().RepaintMap();
             data::StoreOverview().RefreshOverview();
         }
     })},
    {126, 126, ZERO(SetTrackColour(text))},
    {130, 130, WORK(LoadPointFile(text))},
    {150, 150, WORK(ListMapsAtPosition(Number(text, 1, 0), Number(text, 2, 0), true))},
    {160, 161, ZERO(Api().MapClickNotify = code == 160)},
    {162, 163, ZERO(Api().MapDoubleClickNotify = code == 162)},
    {164, 165, ZERO(Api().ObjectClickReports = code == 164)},
    {180, 181, ZERO({
         double lat = Number(text, 1, 0), lon = Number(text, 2, 0);
         WgsToMap(lat, lon);
         CentreMap(lat, lon, code == 180);
     })},
    {201, 201, TRY(WriteMessage2(FixLines()))},
    {202, 202, ZERO({
         std::string sentence = core::GetTabFieldRaw(text, 1, "");
         if (sentence.size() > 2 && sentence.back() == '\0') sentence.back() = ' ';
         NmeaSentence(core::TrimBlanks(sentence));
     })},
    {203, 203, TRY(ExchangeFileSentence())},
    {205, 206, ZERO(Api().PositionReportsOn = code == 205)},
    {210, 210, ZERO(StopMovingMap())},
    {211, 213, WORK(StartMovingMapFresh(code - 211))},
    {220, 220, ZERO(NavigateToWaypoint(Integer(text, 1, 1)))},
    {225, 225, ZERO(CancelNavigationCommand())},
    {230, 230, ZERO(Windows().ToggleMarkerWaypointTool())},
    {311, 311, DONE(Reply(311, TabbedDistance(FromFourFields(ReadApiClipboardText(311)))))},
    {312, 312, DONE(Reply(312, TabbedDistance(FixToWaypoint(data::FindWaypointSlotByName(Field(text, 1, ""))))))},
    {313, 313, DONE(Reply(313, TabbedDistance(WaypointToWaypoint(Field(text, 1, ""), Field(text, 2, "")))))},
    {314, 314, DONE(DistanceToTarget())},
    {350, 355, ZERO(RunOdometer(code, Number(text, 1, 0)))},
    {360, 365, ZERO(RunOdometer(code, Number(text, 1, 0)))},
    {501, 501, ZERO(StartMultiTrack())},
    {502, 502, WORK(EndMultiTrack())},
    {503, 503, WORK(core::IsBlank(text) || UpdateVehicle(text))},
    {504, 504, TRY(ExchangeFileVehicleReport())},
    {505, 506, ZERO(MultiTrackStateOf().LoadVehicleList = code == 506)},
    {507, 508, ZERO(MultiTrackStateOf().AutoMapForVehicle = code == 508)},
    {509, 510, ZERO(MultiTrackStateOf().LogVehiclesToFile = code == 510)},
    {511, 512, ZERO(MultiTrackStateOf().LogVehiclesToTrack = code == 512)},
    {1001, 1001, ZERO(data::StoreMapView().RepaintMap())},
    {1002, 1002, DONE(AddTrackPointCommand(text))},
    {5001, 5002, ZERO(AvlStateOf().AvlShow = code == 5001)},
    {5003, 5003, DONE(Reply(5003, std::to_string(AddAvlObject(Field(text, 1, ""), Field(text, 2, "")))))},
    {5004, 5004, DONE({
         Reply(5004, std::to_string(MoveAvlObject(Field(text, 1, ""), Number(text, 2, core::Unknown),
                                                  Number(text, 3, core::Unknown))));
     })},
    {5005, 5005, ZERO(ClearAvlObjects())},
    {5006, 5006, ZERO(SetAvlObjectSymbol(Field(text, 1, ""), NameField<5006, 2>(text)))},
    {5007, 5008, ZERO(AvlStateOf().AvlActive = code == 5007)},
    {5009, 5010, ZERO(AvlStateOf().AvlLabels = code == 5009)},
    {6001, 6002, ZERO(Windows().ShowTracksButtons(code == 6001))},
    {6003, 6005, DONE(TrackCommand(code, text))},
    {6006, 6006, DONE(PositionOnMap(text))},
    {6007, 6007, TRY(BestMapInFolder(text))},
    {6008, 6008, DONE(ReplyPath<6008>(core::TheProgramFiles().MapFilePath))},
    {6009, 6010, DONE(TrackCommand(code, text))},
    {6011, 6011, DONE(Reply(6011, std::to_string(std::max(0, data::FindWaypointSlotByName(Field(text, 1, "&&^^%%"))))))},
    {6012, 6012, DONE({
         const int slot = std::max(0, data::FindWaypointSlotByName(Field(text, 1, "&&^^%%")));
         if (slot) DeleteWaypoint(slot);
         Reply(6012, std::to_string(slot));
     })},
    {6013, 6013, DONE({
         const int n = Integer(text, 1, 0);
         if (IsWaypointNumber(n)) DeleteWaypoint(n);
         Reply(6013, std::to_string(n));
     })},
    {6014, 6014, DONE({
         const int n = Integer(text, 1, 0);
         if (n >= 1 && n <= data::MapCommentSlots) {
             data::MapComments& mc = data::MapCommentTable[std::size_t(n)];
             data::FreeControl(mc.Control);
             data::ClearMapCommentSlot(mc);
             data::ObjectDeleted(data::ObjectStore::MapComments, n);
         }
         Reply(6014, std::to_string(n));
     })},
    {6015, 6015, DONE({
         const int n = Integer(text, 1, 0);
         if (n >= 1 && n <= data::MapFeatureSlots) {
             data::MapFeatures& mf = data::MapFeatureTable[std::size_t(n)];
             mf.Lat = mf.Lon = 0;
             data::FreeControl(mf.Control);
             data::ObjectDeleted(data::ObjectStore::MapFeatures, n);
             PositionBoxAndScreen();
         }
         Reply(6015, std::to_string(n));
     })},
    {10001, 10001, DONE()},  // the sender became the client; nothing else
};

// The commands answer as the table shared with the clients says: "0" once done from those
// that answer so.
constexpr bool AnswersAsClientsAreTold()
{
    for (const CommandRow& row : kCopyDataTable)
        for (int code = row.first; code <= row.last; ++code)
            if (row.answersWhenDone != platform::ApiCommandAnswersWhenDone(code)) return false;
    return true;
}
static_assert(AnswersAsClientsAreTold(), "kCopyDataTable and platform::kApiCommandForms differ");

// ---------------------------------------------------------------- the posted-code table

// Posted codes take their text from the clipboard, read only by the codes that use it.
constexpr CommandRow kPostedTable[] = {
    {1, 1, DONE(Windows().Quit())},
    {2, 2, DONE(Windows().Maximise())},
    {3, 3, DONE(Windows().Minimise())},
    {10, 11, DONE(Windows().ShowToolBar(code == 11))},
    {50, 50, DONE(WriteClipboardPath(core::TheProgramFiles().ProgramFolder))},
    {60, 60, DONE(WriteClipboard(MapDatumName()))},
    {61, 61, DONE(WriteClipboard(DatumConversion(ReadApiClipboardText(61))))},
    {81, 87, DONE(ClearObjects(code, false))},
    {96, 96, DONE(CreateMapFeature(ReadApiClipboardText(96), false, false))},
    {101, 101, TRY(data::OpenMap(PathText(ReadApiClipboardText(101))) == data::MapOpened)},
    {102, 102, TRY(SaveMap(PathField<102, 1>(ReadApiClipboardText(102))))},
    {110, 110, TRY(LoadWaypointFile(PathText(ReadApiClipboardText(110))))},
    {111, 111, TRY(ExchangeFileWaypoints())},
    {114, 114, DONE({
         core::TheMapSession().WaypointsSaved = true;
         data::ClearWaypoints(true);
     })},
    {120, 120, TRY(LoadTrack(ReadApiClipboardText(120)))},
    {122, 122, DONE({
         data::UpdateTrackFileButton(true);
         data::ClearAllTracks(true);
         data::StoreMapView().RepaintMap();
     })},
    {124, 124, DONE({
         const int track = Integer(ReadApiClipboardText(124), 1, 1);
         if (track == 1) data::UpdateTrackFileButton(true);
         if (IsTrackNumber(track)) data::ClearTrack(track, true);
         data::StoreMapView().RepaintMap();
     })},
    {126, 126, DONE(SetTrackColour(ReadApiClipboardText(126)))},
    {150, 150, TRY(ListMapsAtClipboardPosition())},
    {160, 161, DONE(Api().MapClickNotify = code == 160)},
    {162, 163, DONE(Api().MapDoubleClickNotify = code == 162)},
    {164, 165, DONE(Api().ObjectClickReports = code == 164)},
    {180, 180, DONE({
         const std::string clipboard = ReadApiClipboardText(180);
         CentreMap(Number(clipboard, 1, 0), Number(clipboard, 2, 0), true);
     })},
    {201, 201, TRY(WriteMessage2(FixLines()))},
    {202, 202, DONE(NmeaSentence(ReadApiClipboardText(202)))},
    {203, 203, TRY(ExchangeFileSentence())},
    {205, 205, DONE(WriteClipboard(FixOnClipboard()))},
    {210, 210, DONE(StopMovingMap())},
    {211, 213, TRY(StartMovingMapFresh(code - 211))},
    {220, 220, DONE(NavigateToWaypoint(Integer(ReadApiClipboardText(220), 1, 1)))},
    {225, 225, DONE(CancelNavigationCommand())},
    {230, 230, DONE(Windows().ToggleMarkerWaypointTool())},
    {301, 304, TRY(WriteMessage2(LinedDistance(ClipboardDistance(code))))},
    {311, 314, DONE(WriteClipboard(TabbedDistance(ClipboardDistance(code))))},
    {350, 355, DONE(RunOdometer(code, code % 10 == 3 ? Number(ReadApiClipboardText(code), 1, 0) : 0.0))},
    {360, 365, DONE(RunOdometer(code, code % 10 == 3 ? Number(ReadApiClipboardText(code), 1, 0) : 0.0))},
    {369, 369, DONE({
         const ProgramInterfaceHooks& api = Api();
         WriteClipboard(Fixed(api.Odometers[0].Metres, 20, 3) + "\t" + Fixed(api.Odometers[1].Metres, 20, 3));
     })},
    {501, 501, DONE(StartMultiTrack())},
    {502, 502, TRY(StopMultiTrack())},
    {503, 503, [](int, const std::string&) {
         const std::string clipboard = ReadApiClipboardText(503);
         return core::IsBlank(clipboard) || UpdateVehicle(clipboard);
     }},
    {504, 504, TRY(ExchangeFileVehicleReport())},
    {505, 506, DONE(MultiTrackStateOf().LoadVehicleList = code == 506)},
};

#undef ZERO
#undef WORK
#undef DONE
#undef TRY

// The row that holds the code; nullptr for an unknown code (which does nothing).
template <std::size_t N>
const CommandRow* RowOf(const CommandRow (&table)[N], int code)
{
    const auto row = std::lower_bound(std::begin(table), std::end(table), code,
                                      [](const CommandRow& r, int c) { return r.last < c; });
    return row != std::end(table) && row->first <= code ? row : nullptr;
}

template <std::size_t N>
std::vector<int> CodesOf(const CommandRow (&table)[N])
{
    std::vector<int> codes;
    for (const CommandRow& row : table)
        for (int code = row.first; code <= row.last; ++code) codes.push_back(code);
    return codes;
}

}  // namespace

std::string ExchangeFilePath(const std::string& name)
{
    return platform::ResolveFileNoCase(core::TheProgramFiles().ProgramFolder, name);
}

std::string ReadApiClipboardText(int code)
{
    std::string letters = Api().ReadClipboard();
    if (!core::IsBlank(letters)) {
        for (char& c : letters)
            if (c == '\r' || c == '\n') c = ' ';
        letters = core::TrimBlanks(letters);
    }
    std::string text;
    const std::optional<platform::ApiFieldRefusal> refusal = platform::ApiTextFromLetters(
        letters, [code](int field) { return platform::IsApiPathField(code, field); }, text);
    if (!refusal) {
        platform::RefuseNulInFileNames(code, text);
        return text;
    }
    if (refusal->letter.empty())
        throw std::runtime_error(core::ResourceString(
            "Field %1 on the clipboard would be read as \"%2\", another name on the disk",
            {std::to_string(refusal->field), platform::PathInMessage(refusal->readAs)}));
    throw std::runtime_error(core::ResourceString(
        "Field %1 on the clipboard holds \"%2\", which is not in the Windows-1252 code page the program keeps its texts in",
        {std::to_string(refusal->field), platform::PathInMessage(refusal->letter)}));
}

namespace {

// A command that fails shows why and ends there (no reply); the program goes on. True when
// its work got done.
bool RunRow(const CommandRow& row, int code, const std::string& text)
{
    bool done = false;
    const bool ran = core::RunShowingFailure([&] {
        // Every field checked before the command acts (a posted code's clipboard when it reads it).
        platform::RefuseNulInFileNames(code, text);
        done = row.run(code, text);
        if (done && row.answersWhenDone) ReplyZero(code);
    });
    return ran && done;
}

}  // namespace

bool RunApiCommand(int code, const std::string& text)
{
    code &= 0xFFFF;
    const CommandRow* row = RowOf(kCopyDataTable, code);
    return !row || RunRow(*row, code, text);
}

bool RunApiPostedMessage(int code)
{
    const CommandRow* row = RowOf(kPostedTable, code);
    return !row || RunRow(*row, code, {});
}

bool ApiCommandSearchesMaps(int code) { return code == 150 || code == 6007; }
bool ApiPostedSearchesMaps(int code) { return code == 150; }

std::vector<int> ApiCommandCodes() { return CodesOf(kCopyDataTable); }
std::vector<int> ApiPostedCodes() { return CodesOf(kPostedTable); }

ProgramInterfaceWindows& ProgramInterfaceWindowsOf() { return Windows(); }

namespace {
const platform::HostWatch watchedProgramInterfaceCommands{"InstallProgramInterfaceCommands", installedWindows};
}  // namespace
void InstallProgramInterfaceCommands(ProgramInterfaceWindows* windows)
{
    installedWindows = windows;
    InstallVehicleTargetsOfTracking();
}

}  // namespace navigation
