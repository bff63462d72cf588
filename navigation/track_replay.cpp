// The replay tick and its read-outs.
#include "navigation/track_replay.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "geodesy/distance_bearing.h"
#include "data/track_store.h"
#include "gps/position_source.h"
#include "navigation/map_change.h"
#include "navigation/moving_map_seams.h"
#include "platform/clock.h"
#include "platform/state_reset.h"

#include <cmath>
#include <cstdlib>

namespace navigation {

namespace {

std::string Trimmed(double value, int precision, int digits)
{
    return core::TrimBlanks(core::FormatFixed(value, precision, digits));
}

std::int64_t TrackReplayTicks() { return platform::GetClock().TickCount(); }

// The replayed point goes out through the receiver's position source like any fix.
void PublishReplayedPosition(double lat, double lon)
{
    gps::Fix fix;
    fix.replayed = true;
    fix.valid = gps::Fix::Position;
    fix.latitude = lat;
    fix.longitude = lon;
    gps::ReceiverPositions().Publish(fix);
}

// The position of a point in its track, -1 for none.
int PointIndex(int track, const data::TTrackPointRec* point)
{
    int index = 0;
    for (const data::TTrackPointRec* p = data::TrackTable[static_cast<std::size_t>(track)].Head; p; p = p->Next, ++index)
        if (p == point) return index;
    return -1;
}

data::TTrackPointRec* PointAt(int track, int index)
{
    data::TTrackPointRec* p = index < 0 ? nullptr : data::TrackTable[static_cast<std::size_t>(track)].Head;
    for (; p && index > 0; --index) p = p->Next;
    return p;
}

// Map check of a point (as the moving map's, with the replay's own back-off). A map that
// is found but cannot be opened stops the replay.
void CheckReplayMap(TReplayState& replay, ReplayView& view, double lat, double lon)
{
    if (InsideLoadedMap(lat, lon)) {
        replay.ReplayMapBackoff = 0;
        return;
    }
    if (std::llabs(TrackReplayTicks() - replay.ReplayMapCheckTick) < replay.ReplayMapBackoff * 1000LL) return;
    replay.ReplayMapCheckTick = TrackReplayTicks();
    const int track = replay.ReplayTrack;
    const bool userTrack = track >= 1 && track <= data::TrackCount;
    const int next = userTrack ? PointIndex(track, replay.CurrentPoint.Get()) : -1;
    const MapSwitch result = MapChange().FindReplayMap(core::TheMapSession().CurrentMapFile,
                                                       core::TheMapSession().SourceDatumIndex, lat, lon, core::Unknown);
    // A map open that emptied the objects brought track 1 back as it was, on the new map or
    // on the blank map that replaced one that could not be read: the replay goes on from the
    // same point of it (of an emptied track there is none, and it ends).
    const bool opened = result == MapSwitch::Switched || result == MapSwitch::NotOpened;
    if (opened && userTrack && !replay.CurrentPoint.Current())
        replay.CurrentPoint = data::HeldTrackPoint(track, PointAt(track, next));
    if (result == MapSwitch::Switched) {
        replay.ReplayMapBackoff = 0;
        return;
    }
    // A map kept for its unsaved changes goes on being replayed on; the back-off spaces
    // the next offer to save them.
    if (result == MapSwitch::NotOpened) {
        replay.Running = false;
        view.Stopped();
    }
    replay.ReplayMapBackoff = replay.ReplayMapBackoff == 0 ? 15 : replay.ReplayMapBackoff == 15 ? 30 : 60;
}

}  // namespace

TReplayState& ReplayStateOf()
{
    static TReplayState state;
    return state;
}

void ResetReplayState() { ReplayStateOf() = TReplayState{}; }
const platform::StateReset trackReplayReset{"navigation/track_replay", ResetReplayState};

void ClearReplayedPosition()
{
    gps::Fix fix;
    fix.replayed = true;
    gps::ReceiverPositions().Publish(fix);
}

int ReplayInterval(int speed)
{
    const int divisor = static_cast<int>(std::lround(std::pow(static_cast<double>(std::max(speed, 1)), 1.5)));
    return 10000 / divisor;
}

int SteppedReplaySpeed(int speed, int step) { return std::clamp(speed + step, 1, 100); }

void RewindReplay(TReplayState& replay)
{
    replay.ReplayCount = replay.ClearedCount = 0;
    const int track = replay.ReplayTrack;
    replay.CurrentPoint = data::HeldTrackPoint(track, track >= 1 && track <= data::TrackCount
                                                          ? data::TrackTable[static_cast<std::size_t>(track)].Head
                                                          : nullptr);
    replay.FirstPoint = true;
    replay.StepCounter = 1;
    ClearReplayedPosition();
}

std::string ReplayDistanceText(double metres)
{
    if (core::IsUnit(core::TheSettings().DistanceUnit, "Miles"))
        return Trimmed(metres * 0.0006213711922, 15, 3) + " " + core::ResourceString("Miles");
    if (core::IsUnit(core::TheSettings().DistanceUnit, "Nautical Miles"))
        return Trimmed(metres * 0.0005399568035, 15, 3) + " " + core::ResourceString("nm");
    return Trimmed(metres * 0.001, 15, 3) + " " + core::ResourceString("Km");
}

std::string ReplaySpeedText(double metres, double hours)
{
    if (std::fabs(hours) < 0.00002) return {};
    double speed = metres / 1000.0 / hours;
    if (core::IsUnit(core::TheSettings().SpeedUnit, "MPH")) speed *= 0.6213711922;
    if (core::IsUnit(core::TheSettings().SpeedUnit, "Knots")) speed *= 0.5399568035;
    return Trimmed(speed, 15, 1);
}

std::string ReplayAltitudeText(double feet)
{
    if (feet == core::NoAltitude) return "----";
    double value = std::round(feet);
    if (core::IsUnit(core::TheSettings().AltitudeUnit, "Meters")) value = std::round(value * 0.3048);
    return std::to_string(static_cast<long long>(value));
}

void ReplayTick(TReplayState& replay, ReplayView& view)
{
    if (replay.Busy || !replay.CurrentPoint.Holds()) return;
    const data::TTrackPointRec* held = replay.CurrentPoint.Get();
    if (!held) {
        // The track was cleared, reloaded or lost points under the replay: the point it held
        // may be freed, or another point now, so it ends as at the track's end.
        replay.CurrentPoint.Release();
        replay.Running = false;
        view.Stopped();
        ClearReplayedPosition();
        return;
    }
    replay.Busy = true;
    ++replay.ReplayCount;

    const data::TTrackPointRec& point = *held;
    replay.CurrentPoint = data::HeldTrackPoint(replay.ReplayTrack, point.Next);
    const double lat = point.Lat, lon = point.Lon, time = point.Date;
    int segment = point.NewSegment;
    if (replay.FirstPoint) {
        segment = 1;
        replay.FirstPoint = false;
        replay.PrevLat = lat;
        replay.PrevLon = lon;
        replay.PrevTime = time;
    }
    if (segment == 1) replay.StepCounter = 999999;

    PublishReplayedPosition(lat, lon);
    const double d = geodesy::DistanceInUnit("meters", replay.PrevLat, replay.PrevLon, lat, lon);
    replay.DistanceMetres += d;

    const int track = replay.ReplayTrack;
    const int interval =
        track >= 1 && track <= data::TrackCount ? data::TrackTable[static_cast<std::size_t>(track)].PointInterval : 0;
    if (replay.StepCounter < interval) {
        ++replay.StepCounter;
    } else {
        const double hours = (time - replay.PrevTime) * 24.0;
        const double heading = geodesy::BearingDegrees(replay.PrevLat, replay.PrevLon, lat, lon);
        view.ShowReadouts(ReplaySpeedText(d, hours), ReplayAltitudeText(point.Altitude), Trimmed(heading, 10, 1),
                          ReplayDistanceText(replay.DistanceMetres));
        if (segment != 1) view.DrawStep(replay.PrevLat, replay.PrevLon, lat, lon);
        bool leave = false;
        if (!InsideLoadedMap(lat, lon) && view.Closing()) leave = true;
        if (!leave) {
            CheckReplayMap(replay, view, lat, lon);
            const NavigationHooks& nav = Navigation();
            nav.CheckRouteLeg(lat, lon);
            nav.CheckProximityWaypoints(lat, lon);
            nav.CheckAlarmZones(lat, lon);
            view.KeepInView(lat, lon);
            replay.StepCounter = 1;
        } else {
            replay.Busy = false;
            return;
        }
    }
    replay.PrevLat = lat;
    replay.PrevLon = lon;
    replay.PrevTime = time;
    if (!replay.CurrentPoint.Holds()) {
        replay.Running = false;
        view.Stopped();
        ClearReplayedPosition();
    }
    replay.Busy = false;
}

}  // namespace navigation
