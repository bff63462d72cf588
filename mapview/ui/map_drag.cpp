// Map dragging, in window pixels of the pane.
#include "mapview/ui/map_drag.h"

#include "mapview/ui/map_pane_links.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_scroll_box.h"
#include "images/map_image_loader.h"
#include "mapview/ui/map_pane.h"

#include <algorithm>

namespace mapview {

namespace {
QPoint start(-1, -1);  // window pixel of the press, moved along for whole images
// No reset: read only while a drag runs, which sets it at its start
PaneView startView;     // the view when the drag began
bool Pending() { return start != QPoint(-1, -1); }
}  // namespace

QPoint DragStart() { return start; }

QPoint ClampDragPoint(QPoint mouse, QPoint from, const PaneView& view)
{
    const int W = std::min(view.clientWidth, view.hRange), H = std::min(view.clientHeight, view.vRange);
    const int x = std::max(std::min(mouse.x(), from.x() + view.h), from.x() + view.h + W - view.hRange);
    const int y = std::max(std::min(mouse.y(), from.y() + view.v), from.y() + view.v + H - view.vRange);
    return {x, y};
}

void DragMapStart(MapPane& pane, Qt::MouseButton button, QPoint window)
{
    if (button != Qt::LeftButton) return;
    start = window;
    startView = pane.View();
}

void DragMapMove(MapPane& pane, QPoint window)
{
    if (!images::LoadedImageState().loaded) return;
    if (!Pending()) {  // the press that began this drag
        const PaneView view = pane.View();
        DragMapStart(pane, Qt::LeftButton, QPoint(pane.MapDownX - view.h, pane.MapDownY - view.v));
    }
    if (pane.BitmapHoldsView()) {
        // The picture moves on the screen; the image is read at the release.
        pane.DragOffset = ClampDragPoint(window, start, startView) - start;
        pane.Frame().map1->update();
        pane.Frame().Map3->update();
        return;
    }
    const PaneView view = pane.View();
    const QPoint at = ClampDragPoint(window, start, view);
    mapview::TScrollBox1& box = *pane.Frame().ScrollBox1;
    box.setHPosition(view.h + start.x() - at.x());
    box.setVPosition(view.v + start.y() - at.y());
    start = at;
}

void DragMapEnd(MapPane& pane, Qt::MouseButton button, QPoint window)
{
    if (!images::LoadedImageState().loaded || !Pending() || button != Qt::LeftButton) return;
    mapview::TScrollBox1& box = *pane.Frame().ScrollBox1;
    const bool viewBitmap = pane.BitmapHoldsView();
    const QPoint moved = viewBitmap ? ClampDragPoint(window, start, startView) - start
                                    : ClampDragPoint(window, start, pane.View()) - start;
    pane.DragOffset = {};
    if (moved.isNull()) {
        start = QPoint(-1, -1);
        pane.Frame().map1->update();
        MapPaneLinksOf().UpdateGuideBox();
        return;
    }
    box.setUpdatesEnabled(false);
    const PaneView before = viewBitmap ? startView : pane.View();
    box.setHPosition(before.h - moved.x());
    box.setVPosition(before.v - moved.y());
    if (viewBitmap) {
        pane.Band().ReadAfterDrag(pane.View());
        pane.ForgetPaintKey();
    }
    box.setUpdatesEnabled(true);
    box.viewport()->update();
    MapPaneLinksOf().UpdateGuideBox();
    start = QPoint(-1, -1);
}

}  // namespace mapview
