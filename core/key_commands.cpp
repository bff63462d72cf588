// The key-command table, its dispatcher and lookups, and the user tool bar's settings
// and layout.
#include "core/key_commands.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/settings_keys.h"
#include "core/string_helpers.h"
#include "platform/profile_file.h"
#include "platform/state_reset.h"

#include <algorithm>

namespace core {

// Commands are known by two numbers: the stable code kept in the settings and the entry, their
// position in this table. Lookups by code or name fill the table from kRows on first use and then
// scan it, because codes do not follow entry order. A function key goes from its number to a
// stored code, then to an entry, and then to a handler name passed to RunCommand with the name's
// hint. The tool bar settings turn stored codes into entries, and the layout turns those entries
// into pixel positions. Receiver commands take a second table, which gives one handler for each
// make of receiver.
std::array<TKeyCommandRec, KeyCommandCount + 1> KeyCommandTable;
// Empty until first used, then filled in the language in use.
const platform::StateReset keyCommandsReset{"core/key_commands", [] { KeyCommandTable = {}; }};

namespace {

// One command as compiled in. The fields are in a different order from TKeyCommandRec, so
// InitKeyCommandTable has to rearrange them.
struct Row {
    // Must be unique and keep its meaning, since settings store this number. It is not the
    // position: code 37 stands in the tenth row and so becomes entry 10.
    int code;
    // The key given to ResourceString. The part before the first " - " is a group prefix that
    // KeyCommandHint drops.
    const char* name;
    int list;
    // Counted from 0 separately in each image list, so codes 40 and 53 both have glyph 0, in lists
    // 1 and 2. The unassigned row has -1.
    int glyph;
    // Starts at 0 only for the 3D commands 70, 71, 72 and 77, until MarkKeyCommandsAvailable
    // raises it.
    int available;
    // Empty for the unassigned row. The receiver rows share "KeyReceiver", which KeyCommandHandler
    // makes distinct by adding the code.
    const char* handler;
};

// clang-format off
constexpr Row kRows[KeyCommandCount] = {
    {0, " Unassigned", 0, -1, 1, ""},
    {1, "Mov Map - Show/Hide Moving Map Control", 1, 36, 1, "MovingMapControl1Click"},
    {2, "Nav - Show/Hide Navigation Control", 1, 37, 1, "NavigationControl1Click"},
    {3, "View - Show/Hide Routes", 1, 34, 1, "PlotRoutesonMap1Click"},
    {4, "View - Show/Hide Track", 1, 32, 1, "MenuShowTrackClick"},
    {5, "View - Show/Hide Track Control", 1, 31, 1, "KeyToggleTrackControl"},
    {6, "View - Show/Hide Track Replay Control", 1, 4, 1, "TrackReplayControl1Click"},
    {7, "View - Show Track Move Control", 1, 5, 1, "TrackMoveControl1Click"},
    {8, "Mov Map - Start/Stop NMEA Communication", 1, 35, 1, "KeyStartStopCommunication"},
    {37, "View - Show/Hide Point Control", 1, 30, 1, "KeyTogglePointControl"},
    {38, "View - Show/Hide Points", 1, 33, 1, "ShowPointsonMap1Click"},
    {9, "Mov Map - Waypoint Marker", 1, 20, 1, "MarkerWpClick"},
    {10, "Mov Map - Waypoint - Man Overboard", 1, 21, 1, "ManOverboardClick"},
    {11, "File - Configuration", 1, 1, 1, "Configuration1Click"},
    {12, "View - Datum List", 1, 40, 1, "DatumList1Click"},
    {13, "View - Waypoint List", 1, 38, 1, "WaypointList1Click"},
    {14, "View - Event List", 1, 39, 1, "EventList1Click"},
    {15, "View - Distance Display", 1, 23, 1, "DistanceDisplay1Click"},
    {16, "View - Distance Between Waypoints", 1, 22, 1, "WaypointDistances1Click"},
    {17, "Map - Grid Line Setup", 1, 24, 1, "Grids1Click"},
    {18, "View - Route Editor", 1, 25, 1, "Routes1Click"},
    {19, "View - Hide All Map Objects", 1, 26, 1, "AllMapObjects3Click"},
    {20, "View - UnHide All Map Objects", 1, 27, 1, "AllMapObjects1Click"},
    {21, "Other - Find maps at Current Position", 1, 41, 1, "AtCurrentPosition1Click"},
    {22, "Options - Night Vision (Red)", 1, 28, 1, "NightVisionRed1Click"},
    {23, "Options - Area Calculation", 1, 29, 1, "AreaCalculation1Click"},
    {24, "Mov Map - Show GPS Fix Data", 1, 48, 1, "GPSFixData1Click"},
    {25, "Mov Map - NMEA Simulator", 1, 49, 1, "SoftwareSimulator1Click"},
    {26, "Mov Map - Attach Cursor Line to Position", 1, 47, 1, "KeyToggleAttachCursorLinetoPosition1"},
    {27, "Mov Map - Show Regional Map Window", 1, 45, 1, "RegionalMap1Click"},
    {28, "Mov Map - View Waypoint Proximity Zones", 1, 46, 1, "KeyToggleViewWaypointProximityZones1"},
    {29, "Nav - Navigate along a Route", 1, 17, 1, "AlongaRoute1Click"},
    {30, "Nav - Navigate to a Waypoint", 1, 18, 1, "WaypointfromaList1Click"},
    {31, "File - Assign Function Keys", 1, 2, 1, "AssignFunctionKeys1Click"},
    {32, "Nav - Cancel Navigation", 1, 19, 1, "xCancelNavigation1Click"},
    {33, "Mov Map - On/Off Automatically Scroll Map", 1, 43, 1, "KeyToggleAutoCenterPosition1"},
    {34, "Other - Check for more Detailed Map", 1, 44, 1, "KeyToggleCheckForNewMap"},
    {35, "Other - Find Map at MM Position", 1, 42, 1, "KeyFindMapAtMovingMapPosition"},
    {36, "Other  - Save All Files", 1, 16, 1, "SaveAllButtonClick"},
    {40, "File - Customize Toolbar", 1, 0, 1, "CustomizeToolbar1Click"},
    {41, "File - Print Waypoint List", 1, 6, 1, "PrintWaypointListClick"},
    {42, "File - Print Event List", 1, 7, 1, "PrintEventList1Click"},
    {43, "File - Print Route List", 1, 8, 1, "PrintRouteList1Click"},
    {44, "File - Print Map Image", 1, 9, 1, "PrintDRGMaptoScale1Click"},
    {45, "Select - Copy Map Screen to Clipboard", 1, 10, 1, "PasteMapViewtoClipboard1Click"},
    {46, "Select - Show Selection Control", 1, 3, 1, "MarkingControl1Click"},
    {47, "Other - Show/Hide lat-Lon Grid", 1, 11, 1, "KeyToggleLatLonGrid"},
    {48, "Other - Show/Hide Other Grid", 1, 12, 1, "KeyToggleOtherGrid"},
    {49, "Map - Show/Hide Waypoints", 1, 13, 1, "KeyToggleWaypoints"},
    {50, "Map - Show/Hide Events", 1, 14, 1, "KeyToggleEvents"},
    {51, "Options - Project New Waypoint", 1, 50, 1, "projectNewWaypoint2Click"},
    {52, "Mov Map - Range Rings Setup", 1, 51, 1, "RangeRingsSetup1Click"},
    {53, "GPS - Get Waypoints from GPS", 2, 0, 1, "KeyReceiver"},
    {54, "GPS - Get Routes from GPS", 2, 1, 1, "KeyReceiver"},
    {55, "GPS - Get Track from GPS", 2, 2, 1, "KeyReceiver"},
    {56, "GPS - Get Events from GPS", 2, 3, 1, "KeyReceiver"},
    {57, "GPS - Send Waypoints to GPS", 2, 4, 1, "KeyReceiver"},
    {58, "GPS - Send Routes to GPS", 2, 5, 1, "KeyReceiver"},
    {59, "GPS - Send Track to GPS", 2, 6, 1, "KeyReceiver"},
    {60, "GPS - Send Events to GPS", 2, 7, 1, "KeyReceiver"},
    {61, "Other - Zoom 100%", 2, 8, 1, "Zoom100"},
    {62, "Other - Zoom Full Map", 2, 9, 1, "ZoomToFitWindow"},
    {63, "Other - Zoom 50%", 2, 10, 1, "Zoom50"},
    {64, "Other - Zoom 200%", 2, 11, 1, "Zoom200"},
    {65, "Other - Zoom 75%", 2, 12, 1, "Zoom75"},
    {66, "View - Show Track Filter Control", 2, 13, 1, "TrackFilterControl1Click"},
    {67, "View - Show Track Profile", 2, 14, 1, "TrackProfile1Click"},
    {39, "Mov Map - Show/Hide Range Rings", 1, 15, 1, "ToggleRangeRings"},
    {68, "Options - Show/Hide Name Search", 2, 15, 1, "NameSearch1Click"},
    {69, "Map - Show/Hide Index Map", 2, 16, 1, "IndexMap1Click"},
    {70, "3D - Elevation Configuration", 2, 17, 0, "ElevationConfigurationClick"},
    {71, "3D - Elevation Profile", 2, 18, 0, "ElevationProfile1Click"},
    {72, "3D - 3D Map Control", 2, 19, 0, "ElevationControl1Click"},
    {73, "Other - Track 1 Quick Clear", 2, 20, 1, "KeyTrack1QuickClear"},
    {74, "Options - Night Vision (Blue)", 2, 21, 1, "NightVisionBlue1Click"},
    {75, "Options - Night Vision (Gray)", 2, 22, 1, "NightVisionGray1Click"},
    {76, "Options - Set Intensity (Cycle)", 2, 23, 1, "StepDisplayIntensity"},
    {77, "3D - Show Elevation", 2, 24, 0, "ShowElevationDisplay1Click"},
    {78, "Mov Map - Log Track to File", 2, 25, 1, "KeyToggleLogTracktoFile1"},
    {79, "Mov Map - Log Track to Memory / Map", 2, 26, 1, "KeyToggleLogTrackToMemoryMap1"},
};
// clang-format on

struct ReceiverRow {
    // Matches a kRows code whose handler is "KeyReceiver".
    int code;
    // In this and the following columns an empty string means that the make has no such command,
    // and ReceiverCommandHandlers skips it.
    const char* lowrance;
    const char* garmin;
    const char* magellan;
    const char* mlr;
    const char* silva;
};
// Codes 53 to 56 get data and 57 to 60 send it. ReceiverCommandHandlers relies on that split when
// it chooses between loading and saving a file.
constexpr ReceiverRow kReceiverRows[] = {
    {53, "DownloadWaypoints1Click", "GetWaypointsfromGPS1Click", "MagGetWaypointsFromGPS1Click",
     "GetWaypointsfromGPS2Click", "SilvaGetWaypointsfromGPS3Click"},
    {54, "GetRoutesfromGPS1Click", "GetRoutesfromGPS2Click", "MagGetRoutefromGPSClick", "GetRoutesfromGPS3Click",
     "silvaGetRoutesfromGPS4Click"},
    {55, "DownloadPlotTrail1Click", "GetTrackfromGPS1Click", "MagGetTrackfromGPSClick", "GetTrackfromGPS2Click",
     "SilvaGetTrackfromGPS3Click"},
    {56, "DownloadEvents1Click", "", "", "", ""},
    {57, "UploadWayPoints1Click", "SendWaypointstoGPS1Click", "MagSendWaypointstoGPS1Click",
     "SendWaypointstoGPS2Click", "SilvaSendWaypointstoGPS3Click"},
    {58, "SendRoutestoGPS1Click", "SendRoutestoGPS2Click", "MagSendRoutetoGPSClick", "SendRoutestoGPS3Click",
     "silvaSendRoutestoGPS4Click"},
    {59, "SendPlotTrailtoGPS1Click", "SendTracktoGPS1Click", "SendTracktoGPS2Click", "", ""},
    {60, "UploadEvents1Click", "", "", "", ""},
};

}  // namespace

// Overwrites every entry, so names follow a change of language, but Available also goes back to
// the value in kRows. Marks set by MarkKeyCommandsAvailable are lost and have to be set again
// after a refill.
void InitKeyCommandTable()
{
    KeyCommandTable[0] = {};
    for (int i = 0; i < KeyCommandCount; ++i) {
        const Row& r = kRows[i];
        // Row i lands in entry i + 1, which leaves 0 free so that a positive entry can mean
        // "found". The values must stand in the member order of TKeyCommandRec.
        KeyCommandTable[i + 1] = {r.available, ResourceString(r.name), r.code, r.list, r.glyph, r.handler};
    }
}

namespace {
// Filled on first use; the main window refills it in the language in use.
void EnsureTable()
{
    // Entry 2 is tested because its code is 1 once filled. Entry 1 holds code 0 even in a full
    // table and would look empty each time.
    if (KeyCommandTable[2].Code == 0) InitKeyCommandTable();
}
}  // namespace

// Codes that have no entry are passed over. Nothing here sets Available back to 0.
void MarkKeyCommandsAvailable(const std::vector<int>& codes)
{
    EnsureTable();
    for (int code : codes)
        if (int entry = FindKeyCommand(code); entry > 0) KeyCommandTable[entry].Available = 1;
}

// Code 0 is found too, as entry 1, so a caller that wants a real command must exclude it as
// ExecuteKeyCommand does.
int FindKeyCommand(int code)
{
    EnsureTable();
    for (int i = 1; i <= KeyCommandCount; ++i)
        if (KeyCommandTable[i].Code == code) return i;
    return -1;
}

// The name must equal the resource text exactly, in the language the table was last filled in. A
// result of 0 is also the code of the unassigned entry, so the two cases look alike to the caller.
int KeyCommandCodeByName(const std::string& name)
{
    EnsureTable();
    for (int i = 1; i <= KeyCommandCount; ++i)
        if (KeyCommandTable[i].Name == name) return KeyCommandTable[i].Code;
    return 0;
}

// Code 0 gives the text of entry 1, whose resource key begins with a blank; only a code without an
// entry reaches the fallback key.
std::string KeyCommandNameByCode(int code)
{
    const int entry = FindKeyCommand(code);
    return entry > 0 ? KeyCommandTable[entry].Name : ResourceString("Unassigned");
}

std::string KeyCommandHint(const std::string& name)
{
    // Only the first separator counts: "Mov Map - Waypoint - Man Overboard" gives "Waypoint - Man
    // Overboard". The 3 added below is the separator's length.
    const std::size_t dash = name.find(" - ");
    return dash == std::string::npos ? name : name.substr(dash + 3);
}

void ExecuteKeyCommand(int code)
{
    const int entry = FindKeyCommand(code);
    // Code 0 needs its own test, because it has a valid entry but no handler to run.
    if (entry <= 0 || code == 0) return;
    RunCommand(KeyCommandHandler(entry), KeyCommandHint(KeyCommandTable[entry].Name));
}

// Takes an entry, not a code, and does not fill the table itself. ExecuteKeyCommand has already
// done so through FindKeyCommand.
std::string KeyCommandHandler(int entry)
{
    if (entry < 1 || entry > KeyCommandCount) return {};
    // For code 53 the result is "KeyReceiver53", so the command that runs can tell which transfer
    // was asked for.
    const TKeyCommandRec& rec = KeyCommandTable[entry];
    // The receiver commands run through the main window, which knows its menus.
    if (rec.Handler == "KeyReceiver") return "KeyReceiver" + std::to_string(rec.Code);
    return rec.Handler;
}

void RunFunctionKeyCommand(int key)
{
    // Keeps the index below within the keys that can hold a command; F1 is not among them.
    if (key < 2 || key > 12) return;
    ExecuteKeyCommand(TheSettings().FunctionKeyCommands[key]);
}

void HandleFunctionKey(int virtualKey)
{
    constexpr int kF2 = 0x71, kF12 = 0x7B;
    // The key codes are consecutive, so F5 (0x74) gives 0x74 - 0x71 + 2 = 5.
    if (virtualKey >= kF2 && virtualKey <= kF12) RunFunctionKeyCommand(virtualKey - kF2 + 2);
}

std::vector<std::string> ReceiverCommandHandlers(int code, const std::function<bool(const std::string&)>& menuVisible,
                                                 const std::string& gpsModel)
{
    // Several makes may be shown at once, and each adds its handler. With the Garmin and MLR menus
    // visible, code 55 gives "GetTrackfromGPS1Click" and then "GetTrackfromGPS2Click".
    std::vector<std::string> out;
    const ReceiverRow* row = nullptr;
    for (const ReceiverRow& r : kReceiverRows)
        if (r.code == code) row = &r;
    // Must come before the file handlers below, which look only at whether the code is at most 56
    // and would otherwise answer for codes that are not receiver commands.
    if (!row) return out;
    auto add = [&](const char* menu, const char* handler) {
        // The handler is tested first, so menuVisible is not asked about a make that lacks the
        // command.
        if (*handler && menuVisible(menu)) out.push_back(handler);
    };
    // The model is compared in upper case, so its spelling in the settings may vary. A match does
    // not replace the makes below; their handlers are still added after it.
    if (menuVisible("LowranceWS1") && UpperCaseText(gpsModel).find("USR FILE") != std::string::npos)
        out.push_back(code <= 56 ? "LowranceLoadUSRFile1Click" : "LowranceSaveUSRFile1Click");
    add("Lowrance", row->lowrance);
    add("Garmin1", row->garmin);
    add("Magellan1", row->magellan);
    add("MLR1", row->mlr);
    add("BruntonSilva1", row->silva);
    return out;
}

// ---- user tool bar

UserToolbarSettings ReadUserToolbarSettings(const platform::ProfileDocument& ini)
{
    UserToolbarSettings s;
    // The file keeps the keyword; before, it kept the list's text trimmed, in the language
    // then in force, and a text of the language is read when no keyword is met.
    const std::string stored = ReadSetting(ini, keys::ToolbarPosition);
    // With keyword set, only the fixed keyword matches. Otherwise the language's texts match as
    // well, whole or cut to a length the settings once kept; the list text is trimmed because the
    // one for Left ends in a blank.
    const auto names = [&stored](const UserToolbarPlace& place, bool keyword) {
        if (keyword) return stored == place.Keyword;
        const std::string listed = TrimBlanks(ResourceString(place.ListText));
        return IsKeptKeyword(stored, place.Keyword) || stored == listed || IsCutForm(stored, listed);
    };
    // Stays in force when neither pass below recognises the stored text.
    s.Position = "Top";
    // The order matters when a language's text for one place equals the keyword of another: the
    // first pass may pick the wrong place, and the second corrects it.
    for (const bool keyword : {false, true})  // the keyword read last wins
        for (const UserToolbarPlace& place : UserToolbarPlaces)
            if (names(place, keyword)) s.Position = place.Keyword;
    s.Flow = ReadSetting(ini, keys::ToolbarFlow);
    s.Flat = ReadSetting(ini, keys::ToolbarFlat);
    for (int n = 1; n <= UserToolbarSlots; ++n) {
        const int code = ini.ReadInteger(keys::ToolbarSection, std::to_string(n), -1);
        // Only negative values end the bar. Code 0 is a valid slot: it becomes entry 1, which the
        // layout treats as a gap.
        if (code < 0) break;
        const int entry = FindKeyCommand(code);
        if (entry < 0) break;  // an unknown code ends the bar there
        // Entries are kept here, not codes, so they must not be written back to the settings
        // without converting them.
        s.Entries.push_back(entry);
    }
    // Code 40 opens the tool bar customisation, so a bar with no usable slots still offers a way
    // to fill it.
    if (s.Entries.empty()) s.Entries.push_back(FindKeyCommand(40));
    return s;
}

// Controls stays parallel to s.Entries, gaps included, so the same index serves both. Without Flow
// the limit is ignored and everything stays in one row or column.
UserToolbarLayout LayoutUserToolbar(const UserToolbarSettings& s, int limit)
{
    UserToolbarLayout out;
    // Any position other than these two is laid out as a column.
    const bool across = s.Position == "Top" || s.Position == "Bottom";
    (across ? out.Height : out.Width) = 25;
    int x = 2, y = 2;
    for (int entry : s.Entries) {
        // Entry 1 is the unassigned command, used as a separator: it takes 5 pixels along the bar
        // instead of a button's step, and it never starts a new line.
        if (entry == 1) {
            if (across) {
                out.Controls.push_back({x + 1, y});
                x += 5;
            } else {
                out.Controls.push_back({x, y + 1});
                y += 5;
            }
            continue;
        }
        out.Controls.push_back({x, y});
        if (across) {
            x += 24;
            // Checks whether another button would fit after this one. With a limit of 100, x runs
            // 2, 26, 50, 74; after the fourth button it is 98, and 98 + 24 exceeds 100, so the
            // next button goes to x 2, y 28.
            if (s.Flow && x + 24 > limit) {
                out.LineShown = true;
                y += 26;
                x = 2;
                out.Height = 51;
            }
        } else {
            y += 22;
            // The same look-ahead down a column, with a step of 22. With a limit of 70, buttons
            // stand at y 2, 24 and 46; then 68 + 22 exceeds 70 and the next one goes to x 29, y 2.
            if (s.Flow && y + 22 > limit) {
                out.LineShown = true;
                x += 27;
                y = 2;
                out.Width = 54;
            }
        }
    }
    return out;
}

}  // namespace core
