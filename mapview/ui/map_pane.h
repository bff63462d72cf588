// The map pane of the main window: paints the visible part of the map image from the
// screen band, the view readers or the whole image, then the overlays in their fixed
// order and the on-map objects on top; turns scroll requests, resizes, zoom changes, the
// mouse and the keys into band reads, scroll moves, drags and click actions. Painting
// works on any QPainter, so the screen, image export and tests share it.
#pragma once

#include "platform/hook.h"
#include "mapview/ui/map_keys.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/zoom_window.h"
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

class MapPane : public QObject {
public:
    explicit MapPane(MapFrame& frame);
    ~MapPane() override;

    MapFrame& Frame() { return mapFrame_; }
    MapObjectsLayer& Objects() { return *objects_; }
    BandView& Band() { return band_; }
    MapRenderer& Renderer() { return renderer_; }
    MapDisplayOptions& Options() { return renderer_.Options(); }
    void SetOverlay(OverlaySlot slot, OverlayPainter painter, bool allTargets = false)
    {
        renderer_.SetOverlay(slot, std::move(painter), allTargets);
    }

    // ---- painting (painter in window pixels)
    PaneView View() const;
    // What the window shows now, for the renderer.
    MapViewState ViewState() const;
    // Paints what the window shows now, its objects placed for the current scroll and zoom
    // (a copy of the view, outside a paint of the window).
    void PaintView(QPainter& painter);
    // Forces the view readers to redraw at the next paint.
    void ForgetPaintKey() { renderer_.ForgetPaintKey(); }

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
    // True when the key was the pane's. A tool window's arrows scroll the map while the
    // calibration panel shows too; none of these keys is the pane's while `off` holds.
    enum class KeySource { Map, ToolWindow };
    bool FormKeyDown(int key, Qt::KeyboardModifiers keys, KeySource source = KeySource::Map,
                     MapKeysOff off = MapKeysOff::WhileNamePanelShows);
    void ShowCursorPosition(int x, int y);
    // The cursor zoom window (while it is shown) pictures the image around an image pixel.
    void UpdateCursorZoom(int imageX, int imageY);
    // After a map change: the read-out and the cursor zoom window show the new map under
    // the mouse at once (emptied when the mouse is elsewhere), not only after it moves.
    void ShowReadoutAtCursor();
    // The datum name in its panel, widened to it or cut before the file panel.
    void UpdateDatumPanel();
    // A track point snapped onto track 1: ringed until the next press on the map.
    void MarkSnappedTrackPoint(const SnapRing& ring);
    // The cursor zoom window while it is to show the picture under the mouse, else nullptr
    // (installed by the main window).
    platform::Hook<TfmZoom*()> CursorZoomWindow{"MapPane.CursorZoomWindow"};
    // A left double click on the map away from the objects, at an image pixel (zoom 100);
    // installed by the main window.
    platform::Hook<void(int imageX, int imageY)> MapDoubleClick{"MapPane.MapDoubleClick"};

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
    // The cursor at a pane pixel: an object control's own, else the map's.
    void ShowMouseCursor(QPoint at);
    void ZoomStep(bool zoomIn);
    QPoint PanePixel(QPoint at) const;
    QPoint ImagePixel(QPoint pane) const;

    MapFrame& mapFrame_;
    // The frame's window, kept apart: the filter still sees its events while it is being
    // destroyed, when the frame can no longer be asked for it.
    QWidget* frameWindow_;
    std::unique_ptr<MapObjectsLayer> objects_;
    std::unique_ptr<BandReader> reader_;
    BandView band_;
    MapRenderer renderer_;
    bool zoomStepBusy_ = false;
    bool zoomChanging_ = false;
    bool objectPress_ = false;
    // The ring around a snapped track point, shown until the next press on the map.
    std::optional<SnapRing> snapMark_;
};

// The pane of the main window once installed, else nullptr.
MapPane* ActiveMapPane();

}  // namespace mapview
