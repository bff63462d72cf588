// What a click on the map does once it is neither the end of a selection box nor of a
// drag: the pick of a place-name position or of a calibration point, the click
// notification to a client program, the mark of the distance tools, and the object the
// tool mode makes (waypoint, event, map feature, map comment, track point, point) with its
// defaults and full-table message.
#pragma once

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
    std::function<bool(int n)> CalibrationPointArmed;
    std::function<void(int n, int x, int y)> SetCalibrationPoint;
    // Shift+arrow moves the armed point n by (dx, dy) image pixels.
    std::function<void(int n, int dx, int dy)> NudgeCalibrationPoint;
    // The map click notification of the program interface is on; the line goes to the
    // client window or, without one, to the clipboard.
    std::function<bool()> MapClickNotify;
    std::function<void(const std::string& line)> SendMapClick;
    // The simulated receiver takes the marked position (tool mode 4).
    std::function<void(double lat, double lon)> SetSimulatedPosition;
    // The simulated receiver screen centres on it.
    std::function<void(double lat, double lon)> CentreSimulatedScreen;
    // "Show tracks on Map" / "Show Points on Map": checked?, and checking them.
    std::function<bool()> TracksShown;
    std::function<bool()> PointsShown;
    std::function<void()> RepaintOverlays;
    // A track point placed by snapping: the map rings it (track 1's colour).
    std::function<void(double lat, double lon)> MarkSnappedTrackPoint;
    // The Name Search window's "E" pick is on: a left click's position goes to its chosen
    // place and the click makes nothing else.
    std::function<void(double lat, double lon)> PickNamePosition;
    // The advanced name search window is open: a left click inside the image is its
    // circle's centre and makes nothing else.
    std::function<void(double lat, double lon)> PickSearchCentre;
    // The elevation profile window takes a left click as its start or end point; true when
    // it did (the click then makes nothing else).
    std::function<bool(double lat, double lon)> PickProfilePoint;
    // A point made by the create tools: the tool windows make it active or open its
    // properties, as their options say.
    std::function<void(data::TTrackPointRec* point)> TrackPointCreated;
    std::function<void(data::PointRecord* point)> PointCreated;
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

// A click inside the image (the caller checked the image bounds).
void RunMapClick(const MapClick& click);

// The line sent to a client program for a map click.
std::string MapClickLine(int x, int y, double lat, double lon, const std::string& zone, double easting,
                         double northing);

}  // namespace mapview
