// Drawing of the user tracks and the loaded map's tracks on any painter: lines clipped to
// the visible map, dots, filled polygons with the active track's area, the fixed-point
// markers of the Track Control window, the moving-map tail and the replayed stretch.
#pragma once

#include <functional>

class QPainter;

namespace data {
struct TTrackPointRec;
}

namespace mapview {

struct TrackDrawContext {
    double ZoomPercent = 100.0;
    // Subtracted from every pixel: the scroll position on screen, the strip's corner when
    // printing or saving.
    int XOffset = 0, YOffset = 0;
    // Another scale (saving or printing, mode 111): image pixels at 100 %, no clipping.
    bool OtherScale = false;
    // Both non-zero: pen widths are the track width times their product (at least 1).
    double WidthFactor1 = 0.0, WidthFactor2 = 0.0;
    // Visible map area widened by the margin, map pixels (before the offsets).
    int ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
    bool CalibrationPanel = false;
    bool AreaWindowOpen = false;
    bool ShowFixedTrackPoints = false;
    bool MovingMapRunning = false;
    int SelectedTrack = 0;  // Track Control selection, 0 = window not visible
    // The stretch of a track being replayed (track 0 = none).
    int ReplayTrack = 0;
    data::TTrackPointRec* ReplayFirst = nullptr;
    data::TTrackPointRec* ReplayLast = nullptr;
    int ReplayColor = 0xFF0000;  // [Track Replay] "Color"
    // Receives the area of track 1 when the area window is open.
    std::function<void(double squareMetres)> SetArea;
};

// User tracks 1..75 (see the .cpp for the order and styles).
void DrawTracks(QPainter& painter, const TrackDrawContext& context);
// Map tracks 1..50.
void DrawMapTracks(QPainter& painter, const TrackDrawContext& context);

}  // namespace mapview
