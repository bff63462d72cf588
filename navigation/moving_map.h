// The moving map engine: starting and stopping a run, and the per-fix routine that turns
// each fix into the map position, map change, scrolling, the rotated pointer, the track
// log, odometers, navigation checks and reports. Fixes arrive through gps::PositionSource
// subscriptions; the main window is reached through MapPaneHost and MovingMapHost, the
// other subsystems through the seams of moving_map_seams.h. Runs on the user-interface thread.
#pragma once

#include "core/unknown_values.h"
#include "gps/fix.h"
#include "navigation/map_pane_host.h"
#include "navigation/moving_map_host.h"
#include "navigation/pointer_shapes.h"

#include <array>
#include <cstdint>

namespace navigation {

inline constexpr int NoPointerYet = -77777;
// PointerPolygon[0].x while the course is not known: the overlay draws a circle in place
// of the pointer outline.
inline constexpr int CourseUnknownOutline = 777;

// The moving map's own state. The fix fields the decoders write (Lat, Lon, LastCourse,
// MagVar, AltitudeFt, FixTimeText, DepthSeen) are gps::FixState's.
struct TMovingMapState {
    bool MovingMapOn = false;
    bool FixNotBusy = true;  // no fix is being processed (the map opener's flag is data::MapOpening)
    MovingMapInput Input = MovingMapInput::Receiver;
    bool FileInput = false, MessageInput = false, ApiInput = false;
    bool DepthFileFound = false;
    double SpeedKnots = 0.0;
    int MapX = 0, MapY = 0;
    int LastPointerX = NoPointerYet, LastPointerY = NoPointerYet;
    double LastPointerCourse = core::Unknown;
    double NorthAngle = 0.0;
    double HeadingOnMap = gps::NoCourse;
    std::int64_t LastScreenTick = 0;
    std::int64_t LastMapCheckTick = 0, LastAlwaysCheckTick = 0;
    int MapSearchBackoff = 0;  // seconds: 0, 15, 30, 60
    double TrackLogAccumulator = 0.0;
    double LastLogLat = 0.0, LastLogLon = 0.0;
    int NewSegment = 1;
    double OdometerLastLat = core::NoPosition, OdometerLastLon = core::NoPosition;
    bool TrackLogFileFailed = false;  // the failure was reported, and no line got through since
    // The pointer: its bitmap exists (the overlay draws it), side, outline, and the end
    // of the projected track line.
    bool PointerBitmap = false;
    int PointerSize = 0;
    TPointerPolygon PointerPolygon{};
    TPoint ProjectedLineEnd{};
    std::array<TUserPointer, 4> UserPointers{};  // 1..3
};

TMovingMapState& MovingMapStateOf();
// Every field back to its start value.
void ResetState();

// inputMode 0: the configured receiver (or the simulator, or the exchange file when
// "mmfile.flg" exists); 1: sentences, 2: positions from another program. False when
// the link could not be opened ("Could not Initialize Communications").
bool StartMovingMap(int inputMode);
void StopMovingMap();
// Ends the input of a running run (the receiver's link, the exchange file's poll) and
// leaves the rest as it is: for the main window going away.
void CloseMovingMapInput();

// One fix: lat, lon in the receiver's datum, course true or gps::NoCourse, time UTC, and
// the altitude in feet that came with it (core::NoAltitude when none), which is logged.
void ProcessMovingMapFix(double lat, double lon, double course, double fixTimeUtc, double altitudeFt);
// A fix of a position source: its velocity to the navigation read-outs first, then its
// position, time and altitude to ProcessMovingMapFix. A replayed fix only sets the position (working datum)
// and takes the leg start: nothing is logged; one without a position clears it.
void TakeFix(const gps::Fix& fix);

void ToggleRangeRings();
void LoadUserPointer(int n);

// Subscribes the engine to the receiver's positions and lets a better map be found as the
// position moves; DisconnectMovingMap undoes both.
void ConnectMovingMap();
void DisconnectMovingMap();

}  // namespace navigation
