// The map pane of the main window: paints the visible part of the map image from the
// screen band, the view readers or the whole image, then the overlays in their fixed
// order and the on-map objects on top; turns scroll requests, resizes, zoom changes, the
// mouse and the keys into band reads, scroll moves, drags and click actions. Painting
// works on any QPainter, so the screen, image export and tests share it.
#pragma once

#include "mapview/view_reads.h"

#include <QImage>
#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPainter;

namespace mapview {

class MapFrame;
class MapObjectsLayer;

// The overlays of the pane in the order they are drawn (grids last, objects above all).
enum class OverlaySlot {
    MarkedPositionCross, DistanceBearingLine, MapCreateTileGrid, ElevationSection, MapTracks, UserTracks,
    PointSets, Routes, NavigationMarks, CompassRose, MovingMapOverlays, Grids, Count
};

struct OverlayContext {
    int scrollX = 0, scrollY = 0;  // pane pixel at the window's top-left
    double zoomPercent = 100.0;
};
using OverlayPainter = std::function<void(QPainter&, const OverlayContext&)>;

// Menu checks that decide what the overlays draw (menu items found by name; true when
// the item does not exist).
struct MapDisplayOptions {
    std::function<bool()> ShowTracks, ShowPoints, ShowRoutes, ShowProximityZones;
    std::function<bool()> CalibrationPanelVisible;
    std::function<bool()> SelectionModeOn;    // a box selection mode is on
    // The box selection ended: its outline as five lat/lon corners.
    std::function<void(const std::array<double, 10>& outline)> AreaSelected;
};

class MapPane : public QObject {
public:
    explicit MapPane(MapFrame& frame);
    ~MapPane() override;

    MapFrame& Frame() { return mapFrame_; }
    MapObjectsLayer& Objects() { return *objects_; }
    BandView& Band() { return band_; }
    MapDisplayOptions& Options() { return options_; }
    void SetOverlay(OverlaySlot slot, OverlayPainter painter);

    // ---- painting (painter in window pixels)
    PaneView View() const;
    void PaintImage(QPainter& painter, const PaneView& view);     // map1Paint
    void PaintCursorLine(QPainter& painter, const PaneView& view) const;
    void PaintMarks(QPainter& painter, const PaneView& view);     // map2aPaint
    void PaintOverlays(QPainter& painter, const PaneView& view);  // Map3Paint and the objects
    bool AppClosing = false;
    // Forces the view readers to redraw at the next paint.
    void ForgetPaintKey() { lastPaintKey_.h = -1; }

    // ---- image, zoom and scroll
    void ImageOpened();  // the loader opened an image: band reader and band
    void FillZoomCombo(bool fromKvfLevels, bool fromKvf2Levels);
    bool SelectZoomText(const std::string& text);
    void ZoomComboChange();
    void ZoomInStep();
    void ZoomOutStep();
    void ScrollMapTo(int h, int v);
    void PaintMapImageRect(int top, int height, int left, int width);
    void ScrollBox1HScroll(int code, int& position);
    void ScrollBox1VScroll(int code, int& position);
    void ScrollBox1Resize();
    void RefillScreenBand();
    void ScrollMapBy(int dx, int dy);

    // ---- mouse (window pixels of the pane) and keys
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, QPoint at);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at);
    // True when the key was the pane's.
    bool FormKeyDown(int key, Qt::KeyboardModifiers keys);
    void ShowCursorPosition(int x, int y);
    // The datum name in its panel, widened to it or cut before the file panel.
    void UpdateDatumPanel();
    // A new track point snapped onto track 1: ringed until the next press on the map.
    void MarkSnappedTrackPoint(double lat, double lon);

    // State of one press.
    bool MapMouseDown = false;
    int MapDownX = -1, MapDownY = -1;
    bool MapDragging = false;
    bool SelectionBoxActive = false;
    QPoint SelectionAnchor, SelectionCorner;

    // ---- map dragging: a picture offset while the band kinds are dragged
    QPoint DragOffset;
    bool BitmapHoldsView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SyncObjectsViewport();
    void ZoomStep(bool zoomIn);
    void DrawViewReaders(const PaneView& view);
    QPoint PanePixel(QPoint at) const;
    QPoint ImagePixel(QPoint pane) const;

    MapFrame& mapFrame_;
    std::unique_ptr<MapObjectsLayer> objects_;
    std::unique_ptr<BandReader> reader_;
    BandView band_;
    MapDisplayOptions options_;
    std::array<OverlayPainter, std::size_t(OverlaySlot::Count)> overlays_;
    struct PaintKey {
        int h = -1, v = -1, W = -1, H = -1;
        double zoom = -1;
    } lastPaintKey_;
    QImage frame_;  // the copy of the visible image, for targets that cannot take it directly
    bool zoomStepBusy_ = false;
    bool objectPress_ = false;
    // The ring around a snapped new track point, shown until the next press on the map.
    std::optional<std::pair<double, double>> snapMark_;
};

// The pane of the main window once installed, else nullptr.
MapPane* ActiveMapPane();

}  // namespace mapview
