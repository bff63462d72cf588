// Seams of the moving map for the subsystems that plug into each fix: map change,
// navigation and autopilot, the program interface and the 3D viewer. Each is one small
// struct for its one client; an empty hook means the client is not there.
#pragma once

#include "platform/hook.h"
#include <array>
#include <functional>
#include <string>

namespace navigation {

// Automatic map change: FindBetterMap(current map file, map datum, lat, lon, scale or
// core::Unknown) opens a better map for the position and reports whether it switched.
// FindReplayMap is the same search for the track replay, which must know when a map was
// found but not opened.
// NotOpened: the map found could not be opened; MapKept: the loaded map's unsaved changes
// could not be saved, so it stays as it was.
enum class MapSwitch { NoneFound, Switched, NotOpened, MapKept };
struct MapChangeHooks {
    platform::Hook<bool(const std::string& mapFile, int datum, double lat, double lon, double scale)> FindBetterMap{"MapChangeHooks.FindBetterMap"};
    platform::Hook<MapSwitch(const std::string& mapFile, int datum, double lat, double lon, double scale)> FindReplayMap{"MapChangeHooks.FindReplayMap"};
};

// Navigation: read-outs of speed and course, the start points of a leg and a navigation,
// the per-fix checks, and the autopilot output.
struct NavigationHooks {
    platform::Hook<void(double speedKnots, double course, double magneticCourse)> UpdateNavigationDisplays{"NavigationHooks.UpdateNavigationDisplays"};
    platform::Hook<void()> ClearStartPoints{"NavigationHooks.ClearStartPoints"};  // leg start and navigation origin := (0, 0)
    platform::Hook<void()> ClearReadouts{"NavigationHooks.ClearReadouts"};  // the last run's navigation read-outs go
    // Sets the leg start (when (0, 0)) and the navigation origin to a fix; true when the
    // map needs repainting.
    platform::Hook<bool(double lat, double lon)> SetStartPoints{"NavigationHooks.SetStartPoints"};
    // Sets the leg start alone (when (0, 0)) to a replayed point; true when the map needs
    // repainting.
    platform::Hook<bool(double lat, double lon)> SetLegStart{"NavigationHooks.SetLegStart"};
    platform::Hook<void(double lat, double lon)> CheckRouteLeg{"NavigationHooks.CheckRouteLeg"};
    platform::Hook<void(double lat, double lon)> CheckProximityWaypoints{"NavigationHooks.CheckProximityWaypoints"};
    platform::Hook<void(double lat, double lon)> CheckAlarmZones{"NavigationHooks.CheckAlarmZones"};
    // Opens the autopilot output (simulator: the simulator window is open); false on failure.
    platform::Hook<bool(bool simulator)> OpenAutopilot{"NavigationHooks.OpenAutopilot"};
    platform::Hook<void()> CloseAutopilot{"NavigationHooks.CloseAutopilot"};
};

struct TOdometer {
    bool On = false;
    int Direction = 1;  // 1 adds, any other value subtracts
    double Metres = 0.0;
};

// The program interface. Its link to client programs installs the transport's side and
// calls the command tables directly; the moving map sends position reports (code 207)
// and keeps the odometers (356, 366). Texts are Windows-1252 bytes as clients send them.
struct ProgramInterfaceHooks {
    // Notification switches, set by commands: 160 map clicks, 162 map double clicks,
    // 164 object clicks, 207 moving-map fixes.
    bool MapClickNotify = false;
    bool MapDoubleClickNotify = false;
    bool ObjectClickReports = false;
    bool PositionReportsOn = false;
    std::array<TOdometer, 2> Odometers{};
    // A command's reply, to the client program that sent that command.
    platform::Hook<void(int code, const std::string& text)> SendApiReply{"ProgramInterfaceHooks.SendApiReply"};
    // A notification (clicks, fixes, odometers) to the client, the program that sent the
    // last command; without a client it goes nowhere.
    platform::Hook<void(int code, const std::string& text)> SendApiNotification{
        "ProgramInterfaceHooks.SendApiNotification"};
    platform::Hook<bool()> HasClient{"ProgramInterfaceHooks.HasClient"};
    // The clipboard the program shares with its clients. ReadClipboard gives its letters in
    // UTF-8, which each command reads as its fields are (ReadApiClipboardText).
    platform::Hook<std::string()> ReadClipboard{"ProgramInterfaceHooks.ReadClipboard"};
    platform::Hook<void(const std::string& text)> WriteClipboard{"ProgramInterfaceHooks.WriteClipboard"};
    // A path (the file system's bytes) on the clipboard as its letters, as a person pastes it.
    platform::Hook<void(const std::string& path)> WriteClipboardPath{"ProgramInterfaceHooks.WriteClipboardPath"};
};

// The 3D viewer (not on this platform): positions while it asks for them.
struct Viewer3DHooks {
    platform::Hook<bool()> WantsPositions{"Viewer3DHooks.WantsPositions"};
    platform::Hook<void(const std::string& text)> SendTo3DViewer{"Viewer3DHooks.SendTo3DViewer"};
};

// The regional map window, while it exists: each fix on the map's datum.
struct RegionalMapHooks {
    platform::Hook<void(int datum, double lat, double lon)> ShowGpsPosition{"RegionalMapHooks.ShowGpsPosition"};
};

MapChangeHooks& MapChange();
NavigationHooks& Navigation();
ProgramInterfaceHooks& ProgramInterface();
Viewer3DHooks& Viewer3D();
RegionalMapHooks& RegionalMap();
// Every seam empty again (tests).
void ResetSeams();
// The program interface's switches and odometers back to their start values; the
// installed hooks stay.
void ResetProgramInterfaceState();

}  // namespace navigation
