// The user's objects on the map pane as light items that the pane paints and hit-tests
// itself: waypoints with their captions, events, map features, map comments, the selected
// points of track 1 and of point set 1 and the calibration corner marks; their placement at
// every zoom and scroll, presses, drags and drops, deletion, and the overlays drawn with
// them (proximity circles, tracks, the distance-bearing line).
#pragma once

#include "platform/hook.h"
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/held_point.h"
#include "data/map_object_control.h"

class QPainter;

namespace data {
struct TTrackPointRec;
struct PointRecord;
struct PolyPoint;
}  // namespace data

namespace mapview {

class ObjectItem;
struct TrackDrawContext;
struct RouteDrawContext;
struct OverlayContext;

// What the pane shows. A map pixel is an image pixel (100 %) x ZoomPercent / 100; a pane
// pixel (widget coordinates) is a map pixel less the scroll position.
struct MapViewport {
    double ZoomPercent = 100.0;
    int ScrollX = 0;  // hPosition
    int ScrollY = 0;  // vPosition
    int Width = 0;    // client size in pane pixels
    int Height = 0;
    // The scroll ranges (hRange, vRange: the zoomed image's size); without them the image
    // covers the client area.
    int HRange = Width;
    int VRange = Height;
};

// The four calibration corner marks "tlc", "trc", "brc", "blc".
enum class CornerMark { None, TopLeft, TopRight, BottomRight, BottomLeft };

// What lies under a pane pixel. Empty (false) when nothing was hit.
struct HitResult {
    data::MapObjectKind Kind = data::MapObjectKind::Other;
    data::MapObjectControl* Control = nullptr;
    int Slot = 0;                                // waypoint, event, feature, comment number
    // Track 1's and set 1's points, the only ones with controls, held across the popup menu
    // and the windows it opens: a step that frees the store's points leaves them unreached.
    data::HeldTrackPoint TrackPoint;
    data::HeldSetPoint Point;
    bool OnCaption = false;                      // a waypoint's caption label
    CornerMark Corner = CornerMark::None;
    QRect Bounds;   // the control, pane pixels
    QPoint Inside;  // the pixel inside the control (ObjectDownX, ObjectDownY)
    explicit operator bool() const { return Control != nullptr || Corner != CornerMark::None; }
};

// What a press on an object asks of the pane (see ObjectMouseDown).
struct ObjectPressResult {
    bool Handled = false;       // the press was an object press; the map click does not run
    bool ShowPopup = false;     // open GpsObjectMenu for PopupObject at PopupAt (pane pixels)
    QPoint PopupAt;             // the control's right edge and top
    bool PassThrough = false;   // calibration panel open: treat as a map click at MapClickAt
    QPoint MapClickAt;          // pane pixel of that click
};

// What the layer asks of the rest of the program; every hook may stay empty.
struct MapObjectsHooks {
    platform::Hook<void()> RepaintMap{"MapObjectsHooks.RepaintMap"};              // the pane repaints (objects and overlays)
    platform::Hook<bool()> CalibrationPanelVisible{"MapObjectsHooks.CalibrationPanelVisible"};
    platform::Hook<bool()> DragMapButtonDown{"MapObjectsHooks.DragMapButtonDown"};        // tool button bDragMap ("Drag")
    platform::Hook<bool()> InsertTrackPointButtonDown{"MapObjectsHooks.InsertTrackPointButtonDown"};  // Track Control's bInsertTrackPoint
    platform::Hook<bool()> ShowTrackPointHints{"MapObjectsHooks.ShowTrackPointHints"};      // hints on track point controls
    // Read-out while the mouse is over an object or dragging: the image pixel under it.
    platform::Hook<void(int imageX, int imageY)> ShowCursorPosition{"MapObjectsHooks.ShowCursorPosition"};
    platform::Hook<void(QPoint panePixel)> MoveCursorTo{"MapObjectsHooks.MoveCursorTo"};  // the mouse cursor, in the pane
    // Route building by click: the route the routes window adds waypoints to, or -1.
    platform::Hook<int()> RouteBeingBuilt{"MapObjectsHooks.RouteBeingBuilt"};
    platform::Hook<void(int route)> RouteChanged{"MapObjectsHooks.RouteChanged"};   // detail list, layer, buttons, guide box
    // Track drawing: Track Control window state.
    platform::Hook<int()> SelectedTrack{"MapObjectsHooks.SelectedTrack"};             // 0 when the window is not visible
    platform::Hook<bool()> ShowFixedTrackPoints{"MapObjectsHooks.ShowFixedTrackPoints"};
    // Area calculation window: open flag and the area handed to it (square metres).
    platform::Hook<bool()> AreaWindowOpen{"MapObjectsHooks.AreaWindowOpen"};
    platform::Hook<void(double squareMetres)> SetArea{"MapObjectsHooks.SetArea"};
    // Moving map running (the track tail applies then).
    platform::Hook<bool()> MovingMapRunning{"MapObjectsHooks.MovingMapRunning"};
    // Replayed stretch of a track: track number (0 none), first and last point and the colour.
    platform::Hook<int(data::TTrackPointRec*& first, data::TTrackPointRec*& last, int& color)> ReplayStretch{
        "MapObjectsHooks.ReplayStretch"};
    // The object-click notification to a client program (line built by ObjectClickLine).
    platform::Hook<bool()> ObjectClickNotifications{"MapObjectsHooks.ObjectClickNotifications"};
    platform::Hook<void(const std::string& line)> SendObjectClick{"MapObjectsHooks.SendObjectClick"};
};

class MapObjectsLayer {
public:
    MapObjectsLayer();
    ~MapObjectsLayer();
    MapObjectsLayer(const MapObjectsLayer&) = delete;
    MapObjectsLayer& operator=(const MapObjectsLayer&) = delete;

    MapObjectsHooks& Hooks() { return hooks_; }

    // ---- view. A zoom change re-places every item; a scroll alone moves nothing.
    void SetViewport(const MapViewport& viewport);
    const MapViewport& Viewport() const { return viewport_; }

    // ---- creation; each control is stored in its record's Control field (x, y: map
    // pixels at the current zoom; without them the record's position is converted).
    data::MapObjectControl* CreateWaypointControl(int slot);
    data::MapObjectControl* CreateEventControl(int slot);
    data::MapObjectControl* CreateMapFeatureControl(int slot);
    data::MapObjectControl* CreateMapCommentControl(int slot);
    // Hidden when the caption is "invisible".
    data::MapObjectControl* CreateTrackPointControl(data::TTrackPointRec* point,
                                                    const std::string& caption);
    data::MapObjectControl* CreatePointControl(data::PointRecord* point, const std::string& caption);
    // A control that another subsystem owns and places itself (vehicle symbols): painted,
    // hit and hinted with the others, placed again by its PlaceSelf, never pressed or dragged.
    data::MapObjectControl* AddExternalItem(std::unique_ptr<ObjectItem> item);

    // ---- placement at the current zoom and scroll
    // Sizes, caption, colours, symbol and place of waypoint slot's control.
    void PositionWaypointControl(int slot);
    void RepositionWaypointControls();
    // As RepositionWaypointControls, then every waypoint control is shown: after a change
    // that moved them all, the user sees where they went.
    void RepositionAndShowWaypointControls();
    void RepositionEventControls();
    // The event's symbol picture drawn again from its symbol and colours, then the control
    // placed by its size (DrawObjectSymbolBitmap for "event").
    void RedrawEventSymbol(int slot);
    // The feature's colours and symbol, and the comment's text, colours, size and font, taken
    // again from the record after it was edited, then the control placed.
    void RedrawMapFeatureControl(int slot);
    void RedrawMapCommentControl(int slot);
    void RepositionMapCommentControls();
    void RepositionMapFeatureControls();
    void RepositionTrackAndPointControls();
    // Centres each control of point set 1 on its point's pixel.
    void PositionPointControls();
    // Mode 1: every point of set 1 inside the area (four lon/lat corners as x/y) gets a
    // control, every other point loses its control; any other mode frees them all.
    void ShowPointControlsInArea(int mode, std::span<const data::PolyPoint> area);
    // The same for the points of track 1, looking at every PointInterval-th point only (the
    // others keep what they have).
    void ShowTrackPointControlsInArea(int mode, std::span<const data::PolyPoint> area);
    // Controls for the whole segment of track 1 that holds the first point inside the area;
    // every other point loses its control.
    void ShowTrackSegmentControls(std::span<const data::PolyPoint> area);
    void RepositionAll();
    // Called by the pane before each redraw: the calibration error box is shown at most
    // once per redraw however many objects fail to place.
    void BeginRedraw();

    // ---- painting, each on any painter in pane pixels of the viewport
    void PaintProximityCircles(QPainter& painter) const;
    void PaintTracks(QPainter& painter) const;     // user tracks
    void PaintMapTracks(QPainter& painter) const;  // the loaded map's tracks
    // The map's point sets, and the shown user sets when userSets is true.
    void PaintPointSets(QPainter& painter, bool userSets) const;
    void PaintDistanceTool(QPainter& painter) const;
    // The view's part of the route drawing: zoom, offsets, clip area and a dragged waypoint.
    RouteDrawContext RouteContext() const;
    // The controls, on top of everything else, in creation order; with the drag frame.
    void PaintControls(QPainter& painter) const;

    // ---- the same overlays on a renderer target: the pane's as above, or a strip of a
    // printout or saved image in image pixels at 100 % less the strip's corner (printed
    // tracks and routes take the print's line widths in millimetres).
    TrackDrawContext TrackContext(const OverlayContext& target) const;
    RouteDrawContext RouteContext(const OverlayContext& target) const;
    void PaintProximityCircles(QPainter& painter, const OverlayContext& target) const;
    void PaintTracks(QPainter& painter, const OverlayContext& target) const;
    void PaintMapTracks(QPainter& painter, const OverlayContext& target) const;
    void PaintPointSets(QPainter& painter, bool userSets, const OverlayContext& target) const;
    void PaintDistanceTool(QPainter& painter, const OverlayContext& target) const;

    // ---- mouse (pane pixels)
    HitResult HitTest(QPoint panePixel) const;
    // Hint of the object under the pixel (empty when none, or hints are off for it).
    std::string HintAt(QPoint panePixel) const;
    // The cursor an object control shows at the pixel: while one is dragged its drag cursor,
    // else the hand over a control; none where the map's own cursor shows.
    std::optional<int> CursorAt(QPoint panePixel) const;
    // ObjectMouseDown: press on a hit object with its button (Qt::MouseButton) and keys.
    ObjectPressResult ObjectMouseDown(const HitResult& hit, int button, int modifiers,
                                      QPoint panePixel);
    // GPSObjectMouseMove: starts a drag once the left button moved more than 3 pixels with
    // Shift or the Drag button; shows the read-out. True while a drag runs.
    bool ObjectMouseMove(QPoint panePixel, int buttons, int modifiers);
    bool Dragging() const { return drag_.active; }
    int DraggedWaypoint() const;  // slot of the waypoint being dragged, 0 none
    void DragOver(QPoint panePixel);
    // GPSObjectEndDrag: onMap false leaves the object where it was.
    void EndDrag(bool onMap);
    // The control under the popup menu (right press or click actions).
    const HitResult& PopupObject() const { return popupObject_; }
    void SetPopupObject(const HitResult& hit) { popupObject_ = hit; }

    // ---- popup menu commands on PopupObject
    void Delete1Click();
    void DeleteSplittrack1Click();

    // The object-click line sent to a client program (tp_click, wp_click ...).
    static std::string ObjectClickLine(const HitResult& hit);

    // Frees every item (used when the map pane goes away); records forget their controls.
    void ReleaseAll();

private:
    friend class ObjectItem;
    // An item made or freed shows at once, as a control window does: the pane paints again
    // (but for the pane's own going, when nothing is left to paint).
    void Adopt(std::unique_ptr<ObjectItem> item);
    void Forget(ObjectItem* item);
    ObjectItem* ItemOf(data::MapObjectControl* control) const;
    HitResult MakeHit(ObjectItem* item, bool onCaption, QPoint panePixel) const;
    void PlaceItem(ObjectItem& item);
    bool ShownNow(const ObjectItem& item) const;
    void ReportPlacementError();
    TrackDrawContext TrackContext() const;
    void InsertTrackPointBeside(const HitResult& hit);
    void StartDrag();
    void Repaint() const;
    void ShowReadOut(QPoint mapPixel) const;

    struct DragState {
        bool active = false;
        bool grabbed = false;
        ObjectItem* item = nullptr;
        CornerMark corner = CornerMark::None;
        int scrollX = 0, scrollY = 0;              // DragScrollX, DragScrollY
        int left = 0, top = 0, width = 0, height = 0;  // DragLeft ... (map pixels)
        int grabX = 0, grabY = 0;                  // DragGrabX, DragGrabY
    };

    MapObjectsHooks hooks_;
    MapViewport viewport_;
    std::vector<std::unique_ptr<ObjectItem>> items_;
    HitResult popupObject_;
    HitResult pressed_;
    QPoint pressAt_;
    DragState drag_;
    bool placementErrorShown_ = false;
    bool releasingAll_ = false;
};

}  // namespace mapview
