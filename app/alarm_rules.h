// Which alarm a waypoint gives when navigation reaches it: its own picture and sound,
// for how long, where the picture goes beside the waypoint, or the alarm window when
// it has no sound.
#pragma once

#include <string>

namespace data {
struct WayPoints;
}

namespace app {

struct AlarmPlan {
    bool Nothing = false;       // the alarm is left to another one (or not wanted)
    std::string PictureFile;    // resolved; "" none
    std::string SoundFile;      // resolved; "" none
    bool SoundIsWave = false;   // played in a loop until the duration ends
    bool ShowWarningWindow = false;
    int DurationMs = 0;
};
// kind "wp", "routewp", "routeend" or another kind ("az" ...). File names are resolved
// with ResolveProgramFilePath; a name not found stays as stored.
AlarmPlan PlanNavigationAlarm(const std::string& kind, const data::WayPoints& waypoint);

struct PicturePlace {
    int Left = 0, Top = 0;
};
// The picture (w x h) beside the waypoint's control (left, top, cw x ch) by the code.
PicturePlace PlaceAlarmPicture(int code, int left, int top, int cw, int ch, int w, int h);

}  // namespace app
