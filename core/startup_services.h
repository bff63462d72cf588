// Hooks through which start-up and shut-down reach subsystems that other units build
// (object stores, map opening, image readers, receivers, moving map, calibration, help).
// Each hook is empty until its subsystem installs a function; an empty hook does nothing
// and gives the neutral answer noted beside it. Tests can record every call in order.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace app {

// The rubber-band line last drawn between the position and the cursor (0 = none).
struct TCursorLine {
    double Lat1 = 0, Lon1 = 0, Lat2 = 0, Lon2 = 0;
};

// State of start-up and of the main window that other units read.
struct StartupState {
    bool StartingUp = false;  // true until the message loop runs; the program interface ignores commands meanwhile
    int EffectiveScreenWidth = 0;  // screen width scaled to 96 pixels per inch
    bool MmStartSwitch = false;
    bool MmControlSwitch = false;
    bool NavControlSwitch = false;
    bool GpsFixSwitch = false;
    int NtfFranceDatumIndex = 0;
    bool DuzMode = false;
    bool ShowCornerMarkers = false;  // the overview marks the map corners (marker file)
    int RegisteredMessageId = 0;
    int ScreenPixelsPerInch = 96;
    int ScreenBitsPerPixel = 24;
    int ScreenPlanes = 1;
    int ScreenColourBits = 24;
    int CursorImageX = 0;
    int CursorImageY = 0;
    TCursorLine CursorLine{};
    bool CursorLineUpward = false;
};

namespace detail {
extern StartupState startupState;
}

inline StartupState& Startup() { return detail::startupState; }
// Every field back to its start value.
void ResetStartupState();

// The names the program uses.
inline auto& StartingUp = detail::startupState.StartingUp;
inline auto& EffectiveScreenWidth = detail::startupState.EffectiveScreenWidth;
inline auto& MmStartSwitch = detail::startupState.MmStartSwitch;
inline auto& MmControlSwitch = detail::startupState.MmControlSwitch;
inline auto& NavControlSwitch = detail::startupState.NavControlSwitch;
inline auto& GpsFixSwitch = detail::startupState.GpsFixSwitch;
inline auto& NtfFranceDatumIndex = detail::startupState.NtfFranceDatumIndex;
inline auto& DuzMode = detail::startupState.DuzMode;
inline auto& ShowCornerMarkers = detail::startupState.ShowCornerMarkers;
inline auto& RegisteredMessageId = detail::startupState.RegisteredMessageId;
inline auto& ScreenPixelsPerInch = detail::startupState.ScreenPixelsPerInch;
inline auto& ScreenBitsPerPixel = detail::startupState.ScreenBitsPerPixel;
inline auto& ScreenPlanes = detail::startupState.ScreenPlanes;
inline auto& ScreenColourBits = detail::startupState.ScreenColourBits;
inline auto& CursorImageX = detail::startupState.CursorImageX;
inline auto& CursorImageY = detail::startupState.CursorImageY;
inline auto& CursorLine = detail::startupState.CursorLine;
inline auto& CursorLineUpward = detail::startupState.CursorLineUpward;

struct StartupServices {
    // Object stores, in the order start-up initialises them.
    std::function<void(bool refresh)> ClearWaypoints;
    std::function<void()> ClearEvents;
    std::function<void()> ClearRoutes;
    std::function<void()> InitTrackLists;
    std::function<void()> InitTrackFlags;  // every track saved (also used at shut-down)
    std::function<void(bool refresh)> ClearAllTracks;
    std::function<void()> InitMapTrackLists;
    std::function<void()> ClearAllMapTracks;
    std::function<void()> InitPointSetLists;
    std::function<void(bool refresh)> ClearAllPointSets;
    std::function<void()> InitMapPointSetLists;
    std::function<void()> ClearAllMapPointSets;

    // Maps and data files.
    std::function<int(const std::string& file)> OpenMap;  // empty hook: 0
    std::function<void(bool clearObjects)> NewBlankMap;
    std::function<void(const std::string& path)> ReadWaypointFile;
    std::function<void(const std::string& path)> ReadEventFile;
    std::function<void(const std::string& path)> ReadRouteFile;
    std::function<void(int track, const std::string& path, bool refresh)> ReadTrackFile;
    std::function<void(int set, const std::string& path, bool refresh)> ReadPointFile;
    std::function<bool(int track)> TrackSaved;  // empty hook: true (nothing unsaved)
    std::function<bool()> MapCreateFeatureUnsaved;  // empty hook: false
    std::function<std::string(int track)> TrackFileName;  // empty hook: "" (not from a file)
    std::function<void(bool noDialog, bool selectedOnly)> WriteWaypointFile;
    std::function<void(bool noDialog, bool selectedOnly)> WriteEventFile;
    std::function<void(bool noDialog)> WriteRouteFile;
    std::function<void(int track, const std::string& file)> WriteTrackFile;
    std::function<void(const std::string& file)> WriteMapFile;

    // Map window, zoom and map finding.
    std::function<void(const std::string& zoomText)> SelectZoomText;
    std::function<void()> ZoomComboChange;
    std::function<void(int x, int y)> ScrollMapTo;
    std::function<void()> PruneMapFolderIndex;
    std::function<bool()> LoadRikEngine;  // empty hook: false (engine not available)
    std::function<void()> EndRikObject;
    std::function<void()> UpdateGuideBox;
    // The regional map window follows the position under the centre of the map window.
    std::function<void()> UpdateRegMapForm;
    std::function<void()> RestoreNormalColours;
    std::function<void()> FreeMapObjectLists;
    // Map pixel of a position on the loaded map; empty hook: false (cannot be placed).
    std::function<bool(double lat, double lon, int& x, int& y)> LatLonToMapPixel;

    // Geodesy.
    std::function<int(const std::string& name)> FindDatumIndex;  // empty hook: 118 (WGS 84)

    // Image readers.
    std::function<void()> CloseMapImageReaders;
    std::function<void()> FreeImageLibraries;
    std::function<void()> FreeMapImageBitmap;

    // Receivers, moving map and the program interface.
    std::function<void(bool freshStart, int exchangeMode)> StartMovingMap;
    std::function<void()> StopMovingMap;
    std::function<void()> GarminClosePort;
    std::function<void()> StopMultiTrack;

    // Calibration.
    std::function<bool()> CalibratePanelVisible;  // empty hook: false
    std::function<void()> EndMapCalibration;

    // Tool bars, key commands, help, small records.
    std::function<void()> BuildUserToolbar;
    std::function<void()> bHideBarClick;
    std::function<void()> ShowUserToolbar;
    std::function<void()> HideUserToolbar;
    std::function<void(const std::vector<int>& codes)> MarkKeyCommandsAvailable;
    std::function<void(const std::string& kind, const std::string& topic, const std::string& anchor, bool flag)>
        ShowHelpTopic;
    std::function<void()> CloseAllHtmlHelp;
};

// The installed hooks; subsystems assign their functions at start-up.
StartupServices& Services();
// Empties every hook (tests).
void ResetServices();
// The names of the hooks nothing has installed.
std::vector<std::string> EmptyServices();

// Call log: while recording, every service call, window creation and settings pass is
// appended as one line ("ClearWaypoints(1)", "CreateForm(fmMapView)").
void StartRecordingCalls();
void StopRecordingCalls();
const std::vector<std::string>& RecordedCalls();
void RecordCall(const std::string& line);

// Runs a hook and records the call: CALL_SERVICE(ClearWaypoints, true), or for a hook
// with an answer ASK_SERVICE(TrackSaved, true, n), where the second argument is the
// neutral answer of an empty hook.
bool RecordingCalls();
std::string FormatCall(const char* name, const std::vector<std::string>& args);

namespace detail {
inline std::string Arg(bool v) { return v ? "1" : "0"; }
inline std::string Arg(int v) { return std::to_string(v); }
inline std::string Arg(const std::string& v) { return v; }
inline std::string Arg(const char* v) { return v; }
std::string Arg(const std::vector<int>& v);
}  // namespace detail

template <class... Params, class... Args>
void CallService(const char* name, const std::function<void(Params...)>& hook, const Args&... args)
{
    if (RecordingCalls()) RecordCall(FormatCall(name, {detail::Arg(args)...}));
    if (hook) hook(args...);
}

template <class R, class... Params, class... Args>
R AskService(const char* name, const std::function<R(Params...)>& hook, std::type_identity_t<R> neutral,
             const Args&... args)
{
    if (RecordingCalls()) RecordCall(FormatCall(name, {detail::Arg(args)...}));
    return hook ? hook(args...) : neutral;
}

}  // namespace app

#define CALL_SERVICE(hook, ...) ::app::CallService(#hook, ::app::Services().hook __VA_OPT__(, ) __VA_ARGS__)
#define ASK_SERVICE(hook, neutral, ...) \
    ::app::AskService(#hook, ::app::Services().hook, neutral __VA_OPT__(, ) __VA_ARGS__)
