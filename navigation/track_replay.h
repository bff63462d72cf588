// Track replay: a stored track played back over the map point by point, with heading,
// speed, altitude and distance read-outs, the map kept on the point and changed when the
// point leaves it, and the navigation checks run for each point. Nothing is logged.
#pragma once

#include "data/held_point.h"

#include <cstdint>
#include <string>

namespace navigation {

struct TReplayState {
    int ReplaySpeed = 10;  // 1..100
    int ReplayTrack = 1;
    int ReplayPenColor = 0xFF0000;
    data::HeldTrackPoint CurrentPoint;  // next point; none held at the end
    bool FirstPoint = true;
    bool Running = false;
    bool Busy = false;
    int StepCounter = 1;
    double PrevLat = 0.0, PrevLon = 0.0, PrevTime = 0.0;
    double DistanceMetres = 0.0;
    std::int64_t ReplayMapCheckTick = 0;
    int ReplayMapBackoff = 0;
    int ReplayCount = 0, ClearedCount = 0;  // read by the track drawing
};

TReplayState& ReplayStateOf();
void ResetReplayState();

// The replay's position goes out on gps::ReceiverPositions() as replayed fixes; this one
// clears it.
void ClearReplayedPosition();

// 10000 div round(speed^1.5) milliseconds.
int ReplayInterval(int speed);
// The speed after a button's step, held to 1..100.
int SteppedReplaySpeed(int speed, int step);

// What a replay tick needs of the windows.
class ReplayView {
public:
    virtual ~ReplayView() = default;
    virtual bool Closing() = 0;
    // The line of one step and its two dots, within the visible map area.
    virtual void DrawStep(double lat1, double lon1, double lat2, double lon2) = 0;
    // Centres the map on the point when its pixel is outside the visible window.
    virtual void KeepInView(double lat, double lon) = 0;
    virtual void RepaintMap() = 0;
    // The read-outs: speed, altitude, heading, distance (already formatted).
    virtual void ShowReadouts(const std::string& speed, const std::string& altitude, const std::string& heading,
                              const std::string& distance) = 0;
    // The replay stopped (end of track, or a map switch failed): timer off, Start released.
    virtual void Stopped() = 0;
};

// Back to the head of the replay track (bReStartClick, spTrackNoChange, a new Start
// after the end): counters 0, first point, step counter 1, position cleared.
void RewindReplay(TReplayState& replay);
// One timer tick.
void ReplayTick(TReplayState& replay, ReplayView& view);

// Read-out texts of one step in the user's units.
std::string ReplayDistanceText(double metres);
// Empty when the two times are (nearly) equal.
std::string ReplaySpeedText(double metres, double hours);
std::string ReplayAltitudeText(double feet);

}  // namespace navigation
