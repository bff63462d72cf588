// Vehicle tracking: up to 75 vehicles that client programs report by ID, each with a
// symbol on the map, its positions logged into the user track of its slot and into a
// daily track file, the list kept in "MultiTrack.ini", and the map following one active
// vehicle with automatic map changes. IDs and texts from reports and from the ini file
// are made safe to use as file-name parts and ini sections when read. The vehicle window
// and the symbols on the map are reached through VehicleTrackingView.
#pragma once

#include "core/unknown_values.h"

#include <array>
#include <cstdint>
#include <string>

namespace navigation {

inline constexpr int VehicleSlots = 75;
inline constexpr std::size_t VehicleIdLength = 10;
inline constexpr std::size_t VehicleNameLength = 35;
inline constexpr std::size_t VehicleCommentLength = 80;
inline constexpr const char* DefaultVehicleSymbol = "default.bmp";

struct TMultiTrackVehicleRec {
    std::string Id;  // empty: free slot
    std::string Name;
    std::string Comment;
    double Lat = 0, Lon = 0;  // working datum
    double Speed = core::Unknown;
    double Heading = core::Unknown;
    double DateTime = 0;  // of the last report, local time
    bool TrackIt = true;  // the vehicle has a symbol and is logged
    bool HasSymbol = false;
    std::string SymbolFileName;  // bitmap in the "multitrack" folder, its whole name
    bool CaptionRed = true;      // red until the first report, white afterwards
    bool Seen = false;
    int SegmentStart = 1;
};

struct TMultiTrackState {
    std::array<TMultiTrackVehicleRec, VehicleSlots + 1> Vehicles{};  // 1..75
    bool MultiTrackRunning = false;
    int ActiveVehicle = 1;  // -1: none
    bool LoadVehicleList = true;
    bool LogVehiclesToFile = true;
    bool LogVehiclesToTrack = true;
    bool AutoMapForVehicle = true;
    int FollowInterval = 2;  // seconds
    bool FollowNotBusy = true;
    std::int64_t LastFollowTick = 0, LastVehicleMapSearchTick = 0;
    int VehicleMapSearchBackoff = 0;  // seconds: 0, 15, 30, 60 (no search while data::MapOpening)
};
TMultiTrackState& MultiTrackStateOf();
void ResetMultiTrackState();

// The vehicle window and the vehicle symbols on the map. Installed by the window side;
// without one tracking runs without them.
class VehicleTrackingView {
public:
    virtual ~VehicleTrackingView() = default;
    // Creates the window when absent, shows it with the active list at " -None-" and
    // an empty vehicle list.
    virtual void OpenWindow() = 0;
    virtual void CloseWindow() = 0;
    // Both lists emptied (tracking stopped).
    virtual void ClearLists() = 0;
    virtual void AddVehicleRow(const std::string& id, bool trackIt) = 0;
    // The ID joins the active list; the list shows it when it showed " -None-" and then
    // answers true.
    virtual bool AddActiveVehicle(const std::string& id) = 0;
    // The slot's symbol is (re)built, placed and redrawn from its record.
    virtual void SymbolChanged(int slot) = 0;
    virtual void SymbolRemoved(int slot) = 0;
    // All symbols placed again (map opened, zoom changed).
    virtual void PositionSymbols() = 0;
    // Status-bar panels 0..2 narrowed while tracking runs, and put back.
    virtual void NarrowStatusPanels() = 0;
    virtual void RestoreStatusPanels() = 0;
    // "Show tracks on Map" checked, show-tracks buttons down.
    virtual void ShowTracksOnMap() = 0;
};
void InstallVehicleTrackingView(VehicleTrackingView* view);  // not owned; nullptr: none
VehicleTrackingView& VehicleTrackingViewOf();

// The ID rule: separators, "..", control characters, "[", "]" and "=" become "_", cut
// to 10 characters; one client ID stays one vehicle and one ini section.
std::string SafeVehicleId(const std::string& id);
// CR and LF removed.
std::string SingleLineText(const std::string& text);

std::string MultiTrackIniPath();
std::string VehicleSymbolFolder();  // "multitrack" in the program folder

void StartMultiTrack();
// Stops tracking and writes the vehicle list back. False when the list could not be written
// (said to the user); tracking stops all the same.
bool StopMultiTrack();
// Stops tracking, closes the vehicle window, clears every user track and repaints. False as
// StopMultiTrack.
bool EndMultiTrack();
// One report: ID, name, symbol, lat, lon, speed, heading, comment (TAB-separated). False when
// the new vehicle's entry in the vehicle list or the vehicle's log could not be written (said
// to the user); the report is applied all the same.
bool UpdateVehicle(const std::string& report);
void ResetVehicles();
int FindVehicleById(const std::string& id);  // 0 when none
// A count of the vehicle slot that changes whenever the slot is emptied (tracking stopped,
// the vehicle deleted) and never comes back: a slot held across a dialog names the same
// vehicle while it stays (data::HeldSlot).
std::uint64_t VehicleEmptiedGeneration(int slot);
bool ReadVehicle(const std::string& section, int slot);
// Throw platform::ProfileWriteError when "MultiTrack.ini" cannot be written.
void WriteVehicle(int slot);
void WriteAllVehicles();
std::string VehicleCaption(int slot);
std::string VehicleHintText(int slot);
// The day's log of a vehicle: its name in the engine's text, "Mt - <ID> - <date>.plt", and
// the full path, whose file name is that text in the file system's letters.
std::string VehicleLogName(int slot);
std::string VehicleLogPath(const std::string& logName);
std::string VehicleLogFileName(int slot);
// False when the day's log file could not be written; throws the first time that log fails.
bool LogVehiclePosition(int slot);
void ReloadVehicleTrack(int slot);
void FollowActiveVehicle(int slot);
// The vehicle window's Delete: the ini section erased, the slot freed; false when no
// vehicle has the ID. A section that cannot be erased throws and keeps the vehicle.
bool DeleteVehicle(const std::string& id);

// Installs the vehicle fields for the vehicle property dialogs.
void InstallVehicleTargetsOfTracking();

}  // namespace navigation
