// What a click on the map does once it is neither the end of a selection box nor of a
// drag: the pick of a place-name position or of a calibration point, the click
// notification to a client program, the mark of the distance tools, and the object the
// tool mode makes (waypoint, event, map feature, map comment, track point, point) with its
// defaults and full-table message.
#pragma once

#include "platform/hook.h"
#include <functional>
#include <string>

namespace data {
struct TTrackPointRec;
struct PointRecord;
}  // namespace data

namespace mapview {

// Click tool modes (MapToolMode).
enum MapTool { kToolNone = 0, kToolWaypoint = 1, kToolMapFeature = 2, kToolTrackPoint = 3, kToolMark = 4,
               kToolEvent = 5, kToolMapComment = 6, kToolPoint = 7 };

struct MapClick {
    bool left = true;  // the left button was released (others make nothing)
    bool alt = false, shift = false, ctrl = false;
    int paneX = 0, paneY = 0;    // pane pixel (zoomed image)
    int imageX = 0, imageY = 0;  // image pixel at 100 %
};

// What a click asks of the windows; empty hooks do nothing (and answer false).
struct ClickActionHooks {
    // Calibration point n (1..9) waits for its pixel; SetCalibrationPoint fills its edits.
    platform::Hook<bool(int n)> CalibrationPointArmed{"ClickActionHooks.CalibrationPointArmed"};
    platform::Hook<void(int n, int x, int y)> SetCalibrationPoint{"ClickActionHooks.SetCalibrationPoint"};
    // Shift+arrow moves the armed point n by (dx, dy) image pixels; true with its new pixel
    // (x, y), false when its pixel is not set.
    platform::Hook<bool(int n, int dx, int dy, int& x, int& y)> NudgeCalibrationPoint{
        "ClickActionHooks.NudgeCalibrationPoint"};
    // The map click notification of the program interface is on; the line goes to the
    // client window or, without one, to the clipboard.
    platform::Hook<bool()> MapClickNotify{"ClickActionHooks.MapClickNotify"};
    platform::Hook<void(const std::string& line)> SendMapClick{"ClickActionHooks.SendMapClick"};
    // The NMEA simulator, while it waits for its start position, takes the clicked one
    // (true); false when it does not wait.
    platform::Hook<bool(double lat, double lon)> SetSimulatedPosition{"ClickActionHooks.SetSimulatedPosition"};
    // The simulated receiver screen centres on it.
    platform::Hook<void(double lat, double lon)> CentreSimulatedScreen{"ClickActionHooks.CentreSimulatedScreen"};
    // While a simulated receiver screen is open the map shows the marked position's cross.
    platform::Hook<bool()> SimulatedScreenOpen{"ClickActionHooks.SimulatedScreenOpen"};
    // "Show tracks on Map" / "Show Points on Map": checked?, and checking them.
    platform::Hook<bool()> TracksShown{"ClickActionHooks.TracksShown"};
    platform::Hook<bool()> PointsShown{"ClickActionHooks.PointsShown"};
    platform::Hook<void()> RepaintOverlays{"ClickActionHooks.RepaintOverlays"};
    // A track point placed by snapping: the map rings it (track 1's colour).
    platform::Hook<void(double lat, double lon)> MarkSnappedTrackPoint{"ClickActionHooks.MarkSnappedTrackPoint"};
    // The Name Search window's "E" pick is on: a left click's position goes to its chosen
    // place and the click makes nothing else.
    platform::Hook<void(double lat, double lon)> PickNamePosition{"ClickActionHooks.PickNamePosition"};
    // The advanced name search window is open: a position becomes its circle's centre (a
    // left click inside the image, which then makes nothing else, or a left press on an
    // object).
    platform::Hook<void(double lat, double lon)> PickSearchCentre{"ClickActionHooks.PickSearchCentre"};
    // The elevation profile window takes a left click as its start or end point; true when
    // it did (the click then makes nothing else).
    platform::Hook<bool(double lat, double lon)> PickProfilePoint{"ClickActionHooks.PickProfilePoint"};
    // A point made by the create tools: the tool windows make it active or open its
    // properties, as their options say.
    platform::Hook<void(data::TTrackPointRec* point)> TrackPointCreated{"ClickActionHooks.TrackPointCreated"};
    platform::Hook<void(data::PointRecord* point)> PointCreated{"ClickActionHooks.PointCreated"};
};
ClickActionHooks& ClickHooks();

// The measured path of tool mode 4: its last point and the length dragged (metres).
struct MeasuredPath {
    double lastLat = 0, lastLon = 0;
    double metres = 0;
};
// What map clicks leave behind: the measured path and the last click's position.
struct MapClickState {
    MeasuredPath MeasuredDistance{};
    // Position of the last click (source datum); core::NoPosition when the map has no calibration.
    double CursorLatitude = 0;
    double CursorLongitude = 0;
};

namespace detail {
extern MapClickState mapClickState;
}

inline MapClickState& MapClicks() { return detail::mapClickState; }
// Every field back to its start value.
void ResetMapClickState();

// The pick modes of other windows (the Name Search window's "E", the simulator's "Here"):
// they take a left click anywhere, before Ctrl and the image bounds count; true when one
// took it (the click then does nothing else).
bool RunPickModes(const MapClick& click);
// A click inside the image (the caller checked the image bounds).
void RunMapClick(const MapClick& click);

// The line sent to a client program for a map click.
std::string MapClickLine(int x, int y, double lat, double lon, const std::string& zone, double easting,
                         double northing);

}  // namespace mapview
