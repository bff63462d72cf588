// The map pane: painting, scrolling, zoom, mouse and keys.
#include "mapview/ui/map_pane.h"
#include "mapview/ui/night_vision_palette.h"

#include "core/command_registry.h"
#include "mapview/map_grids.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "mapview/ui/map_pane_links.h"
#include "core/units.h"
#include "core/string_helpers.h"
#include "data/map_pixel.h"
#include "data/elevation_source.h"
#include "geodesy/position_text.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_scroll_box.h"
#include "geodesy/distance_bearing.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/lowrance_mercator.h"
#include "images/map_image_loader.h"
#include "images/screen.h"
#include "mapview/band_readers.h"
#include "mapview/distance_tool.h"
#include "mapview/ui/bitmap_painter.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/map_drag.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/object_items.h"
#include "mapview/ui/object_symbols.h"
#include "mapview/zoom_steps.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QScopedValueRollback>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>

#include <cmath>

namespace mapview {

namespace {

// No reset: the map pane in front, which sets it when made and clears it when freed
MapPane* activePane = nullptr;

int Round(double value) { return core::RoundHalfEven(value); }


// The result keeps its dot and is in upper case, so "chart.rik" gives ".RIK", the form
// FillZoomCombo compares with. A name without a dot gives an empty string.
std::string Extension()
{
    const std::string& name = core::TheMapSession().MapImageFileName;
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : core::UpperCaseText(name.substr(dot));
}

// Finds the label by its Qt object name anywhere below root. If there is none, the text is dropped
// without an error, so callers need not check that the panel exists.
void SetPanelText(QWidget& root, const char* name, const std::string& text)
{
    if (auto* label = root.findChild<QLabel*>(name)) label->setText(platform::ToQString(text));
}

// A read-out panel grows to its text (plus a margin) when the text is wider; it never shrinks.
void WidenPanelTo(QLabel& label, int textWidth, int margin)
{
    // With a margin of 8, a text 92 wide makes a label of 90 grow to 100, while a label of 120
    // stays as it is.
    if (label.width() < textWidth + margin) label.setFixedWidth(textWidth + margin);
}

// The hint of the object under the mouse, shown as the mouse rests on it. A waypoint,
// event or feature hint stands higher while the cursor line runs upwards from the
// position, so that it does not cover the line's end.
void ShowObjectHint(QWidget& map, const std::string& hint, QPoint global, const QRect& object)
{
    // An empty hint has to hide the tip, or the hint of the object the mouse has just left would
    // stay on screen.
    if (hint.empty()) {
        QToolTip::hideText();
        return;
    }
    // The upper-case copy serves the prefix tests alone: rfind(prefix, 0) == 0 means "starts
    // with". The hint is shown in its own case.
    const std::string upper = core::UpperCaseText(hint);
    if (core::Startup().CursorLineUpward &&
        (upper.rfind("MF ", 0) == 0 || upper.rfind("EVENT", 0) == 0 || upper.rfind("WPT", 0) == 0))
        global.ry() -= 65;
    QString text = platform::ToQString(hint);
    // Windows line ends become plain "\n", the line break Qt lays text out by.
    text.replace("\r\n", "\n");
    QToolTip::showText(global, text, &map, object, 10000);  // gone when the mouse leaves the object
}

}  // namespace

// Null while no pane exists, so callers must check it.
MapPane* ActiveMapPane() { return activePane; }

// The frame window is the QObject parent and so deletes the pane with itself. renderer_ is built
// from band_ and *objects_. Members are initialised in the order the class declares them, not in
// the order written here, so both must stay declared ahead of renderer_.
MapPane::MapPane(MapFrame& frame)
    : QObject(&frame.FrameWindow()), mapFrame_(frame), frameWindow_(&frame.FrameWindow()), objects_(std::make_unique<MapObjectsLayer>()), band_(images::LoadedImageState().bitmap), renderer_(band_, *objects_)
{
    activePane = this;
    // The one filter serves several widgets; eventFilter tells them apart by comparing pointers.
    for (QWidget* box : {frame.map1, frame.map2a, frame.Map3}) box->installEventFilter(this);
    frame.ScrollBox1->installEventFilter(this);
    // Without tracking, Qt reports mouse moves just while a button is held, and the position
    // read-out has to follow a free mouse as well.
    frame.Map3->setMouseTracking(true);
    frame.Map3->setFocusPolicy(Qt::ClickFocus);
    frameWindow_->installEventFilter(this);
    // Marks and overlays are repainted but not map1, because moving or changing an object leaves
    // the image itself untouched. update() queues the painting, so several calls in a row cost one
    // repaint.
    objects_->Hooks().RepaintMap = [this] {
        mapFrame_.map2a->update();
        mapFrame_.Map3->update();
    };
    // x and y are image pixels, not pane pixels: they go straight to the read-out and the zoom
    // window.
    objects_->Hooks().ShowCursorPosition = [this](int x, int y) {
        ShowCursorPosition(x, y);
        UpdateCursorZoom(x, y);
    };
    // The point arrives in Map3's own coordinates, while QCursor::setPos wants screen coordinates.
    objects_->Hooks().MoveCursorTo = [this](QPoint at) { QCursor::setPos(mapFrame_.Map3->mapToGlobal(at)); };
    objects_->Hooks().CalibrationPanelVisible = [] { return MapPaneLinksOf().CalibrationPanelVisible(); };
    // The Drag tool button drags objects as Shift does.
    objects_->Hooks().DragMapButtonDown = [this] {
        // Looked up at the time of the call, so a frame without this button counts as "not down".
        const QAbstractButton* drag = mapFrame_.FrameWindow().findChild<QAbstractButton*>("bDragMap");
        return drag && drag->isChecked();
    };
}

MapPane::~MapPane()
{
    // A newer pane may already have registered itself; clearing the pointer without this test
    // would lose that one.
    if (activePane == this) activePane = nullptr;
    objects_->ReleaseAll();
}

PaneView MapPane::View() const
{
    mapview::TScrollBox1& box = *mapFrame_.ScrollBox1;
    // The values fill PaneView by position, so their order must match the order of its fields.
    // They are all in pane pixels, that is, pixels of the zoomed image.
    return {box.hPosition(), box.vPosition(), box.ClientWidth(), box.ClientHeight(), box.hRange(), box.vRange()};
}

bool MapPane::BitmapHoldsView() const { return mapFrame_.ScrollBox1->NoScroll() || band_.Reader() != nullptr; }

// ---------------------------------------------------------------- painting

MapViewState MapPane::ViewState() const
{
    MapViewState state;
    state.view = View();
    state.zoomPercent = core::TheMapSession().ZoomPercent;
    state.zoomScale = core::TheMapSession().ZoomScale;
    state.fixedWindow = mapFrame_.ScrollBox1->NoScroll();
    state.dragOffset = DragOffset;
    // The box may be drawn up or to the left, which puts the corner before the anchor;
    // normalized() turns that into a rectangle with positive width and height.
    if (SelectionBoxActive) state.selectionBox = QRect(SelectionAnchor, SelectionCorner).normalized();
    state.snapMark = snapMark_;
    return state;
}

// Paints the whole view through one painter, whereas the Paint branch of eventFilter draws the
// image, the marks and the overlays into three stacked widgets.
void MapPane::PaintView(QPainter& painter)
{
    SyncObjectsViewport();
    renderer_.Paint(painter, ViewState());
}

void MapPane::MarkSnappedTrackPoint(const SnapRing& ring)
{
    // The mark stays until a press reaches the map itself, where MouseDown resets it; a press
    // taken by an object leaves it in place.
    snapMark_ = ring;
    mapFrame_.Map3->update();
}

// Tells the objects layer the current zoom and scroll position. The scroll methods here do not do
// so themselves, so it must be called before hit tests, cursor look-ups and overlay painting, or
// objects would be sought and drawn where they stood before the scroll.
void MapPane::SyncObjectsViewport()
{
    const PaneView view = View();
    objects_->SetViewport({core::TheMapSession().ZoomPercent, view.h, view.v, view.clientWidth, view.clientHeight,
                           view.hRange, view.vRange});
}

// True consumes the event and false lets the widget handle it too. Keys may come through the
// scroll box or the frame window, and both end in FormKeyDown. Painting is taken over for the
// three map widgets, and mouse events are handled for Map3, the widget whose coordinates the mouse
// methods expect.
bool MapPane::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == mapFrame_.ScrollBox1) {
        // The resize is handled here and still passed on below, since the scroll area has its own
        // layout to do.
        if (type == QEvent::Resize) ScrollBox1Resize();
        // With the keyboard focus in the map the pane's keys come first, and the scroll area
        // never scrolls by them itself (not even while the name search keeps them).
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            // FormKeyDown stands first so that it runs for every key. The arrows and page keys are
            // consumed even when it returns false.
            return FormKeyDown(k, key->modifiers()) || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up ||
                   k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
        }
        return false;
    }
    if (watched == frameWindow_) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // With the focus in a combo box, arrows and page keys choose its entries, so the map
            // must leave them alone.
            if (!qobject_cast<QComboBox*>(QApplication::focusWidget()) && FormKeyDown(key->key(), key->modifiers()))
                return true;
        }
        return false;
    }
    // A paint event is always consumed here, so the widgets' own paint code does not run.
    if (type == QEvent::Paint) {
        auto* box = static_cast<QWidget*>(watched);
        const MapViewState state = ViewState();
        if (watched == mapFrame_.map1) {
            // The image takes the colour mode through its own tables and lines.
            QPainter painter(box);
            renderer_.PaintImage(painter, state);
        } else if (watched == mapFrame_.map2a) {
            PaintInColourMode(*box, [&](QPainter& painter) { renderer_.PaintMarks(painter, state); });
        } else {
            // The viewport has to be current before the redraw starts, as the overlays are placed
            // by it.
            SyncObjectsViewport();
            objects_->BeginRedraw();
            PaintInColourMode(*box, [&](QPainter& painter) { renderer_.PaintOverlays(painter, state); });
        }
        return true;
    }
    // From here on the events belong to Map3; what the image and marks widgets receive goes on to
    // them unhandled.
    if (watched != mapFrame_.Map3) return false;
    if (type == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        SyncObjectsViewport();
        ShowObjectHint(*mapFrame_.Map3, objects_->HintAt(help->pos()), help->globalPos(),
                       objects_->HitTest(help->pos()).Bounds);
        return true;
    }
    if (type == QEvent::MouseButtonDblClick) {
        // GpsObjectDblClick: a double click on an object opens its property window.
        auto* m = static_cast<QMouseEvent*>(event);
        SyncObjectsViewport();
        // If no object is hit, or another button was used, the event goes on below and counts as a
        // press on the map.
        if (m->button() == Qt::LeftButton)
            if (const HitResult hit = objects_->HitTest(m->position().toPoint()); hit && hit.Control) {
                // The cast rests on the kind: here an object of kind Other is taken to carry an
                // ObjectItem as its control, which deals with its own double click.
                if (hit.Kind == data::MapObjectKind::Other) {
                    static_cast<ObjectItem*>(hit.Control)->DoubleClicked();
                    return true;
                }
                // The command is started by name and is given no object, so the object has to be
                // set as the popup object before it runs.
                objects_->SetPopupObject(hit);
                core::RunCommand("Properties1Click", "Properties");
                return true;
            }
    }
    // Qt sends the second press of a double click as a DblClick event in place of a press. It must
    // go through MouseDown too, or MapMouseDown would stay false and MouseUp would ignore the
    // release that follows.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto* m = static_cast<QMouseEvent*>(event);
        MouseDown(m->button(), m->modifiers(), m->position().toPoint());
        if (type == QEvent::MouseButtonDblClick && m->button() == Qt::LeftButton) {
            const QPoint image = ImagePixel(PanePixel(m->position().toPoint()));
            MapDoubleClick(image.x(), image.y());
        }
        return true;
    }
    if (type == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        MouseMove(m->buttons(), m->modifiers(), m->position().toPoint());
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        MouseUp(m->button(), m->modifiers(), m->position().toPoint());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- image, zoom, scroll

void MapPane::ImageOpened()
{
    // reader_ owns the reader and band_ works with the plain pointer. The other methods take an
    // empty reader_ to mean that no band needs reading from the file.
    reader_ = OpenBandReaderForLoadedImage();
    band_.SetReader(reader_.get());
    band_.SetImageSize(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    band_.SetZoom(core::TheMapSession().ZoomPercent, core::TheMapSession().ZoomScale);
    band_.stale = true;
    ForgetPaintKey();
    mapFrame_.map1->update();
}

// Gathers what ZoomListTexts needs to know about the image and refills the box. The two flags are
// requests: each counts when the loaded image is of the matching kind, and Kvf2 is tested first.
// The zoom itself does not change here, just the list and its text.
void MapPane::FillZoomCombo(bool fromKvfLevels, bool fromKvf2Levels)
{
    ZoomListSource source;
    source.imageWidth = core::TheMapSession().MapImageWidth;
    source.imageHeight = core::TheMapSession().MapImageHeight;
    using images::ImageKind;
    const images::ImageReader* reader = images::LoadedImageState().reader.get();
    // Without a reader the image counts as a plain picture, which gets none of the special lists.
    const ImageKind kind = reader ? reader->Kind() : ImageKind::Picture;
    if (fromKvf2Levels && kind == ImageKind::Kvf2) {
        source.fromKvf2Levels = true;
        source.kvf2Levels = reader->Levels();
    } else if (fromKvfLevels && kind == ImageKind::Kvf) {
        source.fromKvfLevels = true;
        source.kvfLevels = reader->Levels();
    }
    // The MrSID and band lists are for images that are not read whole; the same file kinds read
    // whole get neither flag.
    const bool readsFile = reader && reader->ReadMode() != images::ImageReadMode::Whole;
    source.mrsid = readsFile && kind == ImageKind::MrSid;
    source.bandImage = readsFile && (kind == ImageKind::Tiff || kind == ImageKind::Chart || kind == ImageKind::Kvf);
    const std::string ext = Extension();
    source.nzOrRik = ext == ".NZT" || ext == ".RIK";
    QComboBox& combo = *mapFrame_.ZoomCombo;
    // Clearing and filling a combo box emits change signals. They are blocked so that refilling
    // the list does not set off a zoom.
    const QSignalBlocker quiet(combo);
    combo.clear();
    for (const std::string& text : ZoomListTexts(source)) combo.addItem(platform::ToQString(text));
    // If the list has no "100", findText gives -1 and nothing is selected; the edit text set next
    // shows 100 all the same.
    combo.setCurrentIndex(combo.findText("100"));
    combo.setEditText("100");
}

// Returns false and leaves the box alone when the text is not in the list. Signals are blocked, so
// this changes just the display; to apply the zoom the caller runs ZoomComboChange afterwards, as
// ZoomStep does.
bool MapPane::SelectZoomText(const std::string& text)
{
    QComboBox& combo = *mapFrame_.ZoomCombo;
    const QSignalBlocker quiet(combo);
    const int index = combo.findText(platform::ToQString(text), Qt::MatchExactly);
    if (index < 0) return false;
    combo.setCurrentIndex(index);
    combo.setEditText(platform::ToQString(text));
    return true;
}

// Turns the box text into a zoom, then changes everything that depends on it in a fixed order:
// session values, scroll ranges, scroll position, image band, objects, grids and side windows. The
// middle of the old view serves to place the new one.
void MapPane::ZoomComboChange()
{
    QComboBox& combo = *mapFrame_.ZoomCombo;
    if (!core::TheMapSession().MapLoaded) {
        const QSignalBlocker quiet(combo);
        if (combo.currentText() != "100") combo.setEditText("100");
        return;
    }
    // A zoom asked for while this one lets pending messages run is left to this one, which
    // reads the box text afterwards; nested, it would keep the hourglass as the map cursor.
    if (zoomChanging_) return;
    // The rollback clears the flag on every way out, also when an exception is thrown; a flag left
    // set would block all later zooming.
    const QScopedValueRollback changing(zoomChanging_, true);
    mapview::SetBusyCursor();
    QCoreApplication::processEvents();
    mapview::TScrollBox1& box = *mapFrame_.ScrollBox1;
    // Painting is held back while ranges, positions and band disagree with one another; it is
    // switched on again on both ways out.
    box.setUpdatesEnabled(false);
    try {
        const bool integerStep = reader_ && UsesIntegerStep(reader_->Kind());
        const ZoomSetting zoom = SettleZoom(platform::FromQString(combo.currentText()), integerStep);
        if (zoom.textReset) {
            const QSignalBlocker quiet(combo);
            combo.setEditText("100");
        }
        // The old position and ranges must be read before setHRange and setVRange replace them,
        // since the new position is worked out from them.
        const PaneView old = View();
        // The same factor is kept in the session and in the loaded image state, and both must
        // change together.
        core::TheMapSession().ZoomScale = images::LoadedImageState().zoomDivisor = zoom.scaleFactor;
        core::TheMapSession().ZoomPercent = zoom.percent;
        // The factor divides: an image 4000 pixels wide has a range of 2000 at factor 2 and of
        // 8000 at factor 0.5. A fraction of a pixel is dropped.
        const int hRange = int(std::trunc(core::TheMapSession().MapImageWidth / zoom.scaleFactor));
        const int vRange = int(std::trunc(core::TheMapSession().MapImageHeight / zoom.scaleFactor));
        const int v = CentredPositionAfterZoom(old.v, old.vRange, vRange, old.clientHeight);
        const int h = CentredPositionAfterZoom(old.h, old.hRange, hRange, old.clientWidth);
        // Ranges go before positions. When zooming in, the new position can lie beyond the old
        // range, and a scroll bar would hold it back to that.
        box.setHRange(hRange);
        box.setVRange(vRange);
        box.setVPosition(v);
        box.setHPosition(h);
        band_.SetZoom(zoom.percent, zoom.scaleFactor);
        band_.SetImageSize(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
        if (reader_) {
            // The band is at least as high as the screen: with a screen of 1080 and a client
            // height of 900 it gets 1080 rows. View() is asked again below because the position
            // and ranges have just changed.
            band_.SizeBand(std::max(images::ScreenHeightPixels, box.ClientHeight()));
            band_.ReadAfterZoom(View());
        }
        // The layer needs the new zoom before it can move its objects to their new places.
        SyncObjectsViewport();
        objects_->RepositionAll();
        ParseGridIntervals(core::TheMapSession().LatLonGridSettings);
        ParseGridIntervals(core::TheMapSession().OtherGridSettings);
        MapPaneLinksOf().UpdateGuideBox();
        MapPaneLinksOf().UpdateRegionalMap();
    } catch (...) {
        // Without this the box would stay frozen under the hourglass after a failure. The
        // exception is then passed on to the caller.
        box.setUpdatesEnabled(true);
        ForgetPaintKey();
        mapFrame_.map1->update();
        mapview::RestoreMapCursor();
        throw;
    }
    box.setUpdatesEnabled(true);
    ForgetPaintKey();
    box.viewport()->update();
    mapview::RestoreMapCursor();
}

void MapPane::ZoomInStep() { ZoomStep(true); }
void MapPane::ZoomOutStep() { ZoomStep(false); }

// Moves one entry along the zoom list. If a zoom change is already waiting on pending messages,
// this sets just the box text: ZoomComboChange returns at once and the running change picks the
// text up.
void MapPane::ZoomStep(bool zoomIn)
{
    // processEvents below can deliver the next key press while this step is still running; such a
    // nested step is dropped.
    if (zoomStepBusy_) return;
    const QScopedValueRollback busy(zoomStepBusy_, true);
    QComboBox& combo = *mapFrame_.ZoomCombo;
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i) items.push_back(platform::FromQString(combo.itemText(i)));
    int selected = combo.findText(combo.currentText(), Qt::MatchExactly);
    // A typed zoom that is not in the list has no neighbours to step to, so the step then starts
    // from the "100" entry.
    if (selected < 0 && SelectZoomText("100")) selected = combo.currentIndex();
    const int next = ZoomStepIndex(items, selected, zoomIn);
    // A negative index means there is no step to take, and the zoom stays as it is.
    if (next >= 0) {
        SelectZoomText(items[std::size_t(next)]);
        ZoomComboChange();
        QCoreApplication::processEvents();
    }
}

void MapPane::ScrollMapTo(int h, int v)
{
    mapview::TScrollBox1& box = *mapFrame_.ScrollBox1;
    box.setUpdatesEnabled(false);
    box.setHPosition(h);
    box.setVPosition(v);
    if (reader_) {
        // The view is read back from the box rather than taken from h and v, because the scroll
        // bars may have limited them.
        const PaneView view = View();
        // A zoomed image can be smaller than the window: with a range of 300 and a client height
        // of 800, just 300 rows are painted.
        PaintMapImageRect(view.v, std::min(view.vRange, view.clientHeight), view.h,
                          std::min(view.hRange, view.clientWidth));
    }
    box.setUpdatesEnabled(true);
    box.viewport()->update();
    MapPaneLinksOf().UpdateGuideBox();
}

void MapPane::PaintMapImageRect(int top, int height, int left, int width)
{
    // Without a band reader there is nothing to fetch from the file, so there is no part of the
    // bitmap to fill.
    if (!reader_) return;
    band_.PaintRect(top, height, left, width);
    mapFrame_.map1->update();
}

void MapPane::ScrollBox1HScroll(int code, int&)
{
    // 'r' takes the cursor line away; it was drawn for the old scroll position and would be left
    // in the wrong place.
    mapFrame_.DrawCursorLine('r', 1, 1, 1, 1);
    const PaneView view = View();
    band_.RefillIfStale(view.v, view.clientHeight);
    // In a scrolling box the overlays are repainted when the scroll ends, not at each step; in a
    // fixed window they are repainted at every step.
    if (mapFrame_.ScrollBox1->NoScroll() || code == kEndScroll) mapFrame_.Map3->update();
}

void MapPane::ScrollBox1VScroll(int code, int& position)
{
    if (!images::LoadedImageState().loaded) return;
    mapFrame_.DrawCursorLine('r', 1, 1, 1, 1);
    band_.VerticalScroll(ScrollCode(code), position, View(), core::TheSettings().MapScrollIncrement);
    if (mapFrame_.ScrollBox1->NoScroll()) mapFrame_.Map3->update();
}

void MapPane::ScrollBox1Resize()
{
    if (!images::LoadedImageState().loaded) return;
    mapFrame_.DrawCursorLine('r', 1, 1, 1, 1);
    // The line is removed before this test, so that happens even while resizing is suspended; the
    // band and the guide box are left alone.
    if (MapPaneLinksOf().MapResizeSuspended()) return;
    if (reader_) {
        // A taller window may need more rows than the band holds, so the band is sized first and
        // then read for the new view.
        band_.SizeBand(std::max(images::ScreenHeightPixels, mapFrame_.ScrollBox1->ClientHeight()));
        band_.ReadAfterResize(View());
    }
    mapFrame_.map1->update();
    MapPaneLinksOf().UpdateGuideBox();
}

void MapPane::RefillScreenBand()
{
    const PaneView view = View();
    band_.RefillIfStale(view.v, view.clientHeight);
}

// Just the vertical amount is used; the horizontal one is ignored.
void MapPane::ScrollMapBy(int, int dy)
{
    mapFrame_.DrawCursorLine('r', 1, 1, 1, 1);
    band_.ScrollBy(dy, View());
    mapFrame_.map1->update();
}

// ---------------------------------------------------------------- mouse and keys

QPoint MapPane::PanePixel(QPoint at) const
{
    const PaneView view = View();
    return at + QPoint(view.h, view.v);
}

// Takes the zoom out of a pane pixel: at 50 percent, (310, 520) becomes image pixel (620, 1040).
// The zoom percent must not be 0.
QPoint MapPane::ImagePixel(QPoint pane) const
{
    return {Round(100 / core::TheMapSession().ZoomPercent * pane.x()),
            Round(100 / core::TheMapSession().ZoomPercent * pane.y())};
}

// Objects get the press first, and what they do not take becomes a press on the map. What the
// press means is mostly settled later: MouseMove may turn it into a drag, and otherwise MouseUp
// treats it as a click.
void MapPane::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at)
{
    SyncObjectsViewport();
    if (const HitResult hit = objects_->HitTest(at)) {
        const ObjectPressResult r = objects_->ObjectMouseDown(hit, int(button), int(keys), at);
        // The object becomes the line's origin, or its menu opens over the line: either
        // way the old line goes.
        if (r.ShowPopup || (button == Qt::LeftButton && !(keys & Qt::ControlModifier)))
            mapFrame_.DrawCursorLine('r', 1, 1, 1, 1);
        if (r.ShowPopup && mapFrame_.GpsObjectMenu) mapFrame_.GpsObjectMenu->popup(mapFrame_.Map3->mapToGlobal(r.PopupAt));
        // The object lets the click through to the map. The whole click is carried out now, at the
        // point the object gives; MouseUp clears MapMouseDown, so the real release later does
        // nothing.
        if (r.PassThrough) {
            MapMouseDown = true;
            MouseUp(Qt::LeftButton, keys, r.MapClickAt);
            return;
        }
        if (r.Handled) {
            // Sends the moves and the release that follow to the object instead of the map.
            objectPress_ = true;
            return;
        }
    }
    const QPoint p = PanePixel(at);
    snapMark_.reset();
    MapMouseDown = true;
    MapDragging = false;
    if (button == Qt::LeftButton) {
        // Kept in pane pixels for the distance test in MouseMove that tells a drag from a click.
        MapDownX = p.x();
        MapDownY = p.y();
        // With Ctrl held no selection box is started, because Ctrl with a click has its own
        // meaning in MouseUp.
        if (!(keys & Qt::ControlModifier) && Options().SelectionModeOn()) {
            // The grab keeps moves and the release coming when the mouse leaves the map; MouseUp
            // gives it back.
            mapFrame_.Map3->grabMouse();
            SelectionBoxActive = true;
            SelectionAnchor = SelectionCorner = p;
        }
    }
    if (button == Qt::RightButton && mapFrame_.MapMenu) {
        mapFrame_.DrawCursorLine('r', 1, 1, 1, 1);  // no line is left under the menu
        mapFrame_.MapMenu->popup(mapFrame_.Map3->mapToGlobal(at));
    }
}

// Takes image pixels. Apart from the read-out it stores the cursor's latitude and longitude, which
// MouseMove uses afterwards for elevation, status texts and measuring, so it has to run before
// those.
void MapPane::ShowCursorPosition(int x, int y)
{
    QWidget& root = mapFrame_.FrameWindow();
    // During calibration the read-out shows the raw pixel pair, and the stored cursor position is
    // left unchanged.
    if (MapPaneLinksOf().CalibrationPanelVisible()) {
        SetPanelText(root, "LatDegPanel", "  " + std::to_string(x) + " : " + std::to_string(y));
        for (const char* name : {"LongDegPanel", "UTMpanel", "DatumPanel"}) SetPanelText(root, name, "");
        return;
    }
    double lat = data::MapPixelToLat(x, y), lon = data::MapPixelToLon(x, y);
    // Stored before the datum conversion: the distance tool and the elevation display work in the
    // map's source datum, while the converted values are for the texts.
    MapClicks().CursorLatitude = lat;
    MapClicks().CursorLongitude = lon;
    // Index 0 means that no display datum is chosen and positions are shown in the source datum.
    if (core::TheMapSession().DisplayDatumIndex != 0)
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DisplayDatumIndex, lat,
                              lon);
    SetPanelText(root, "LatDegPanel", geodesy::FormatLatitudeText(lat));
    SetPanelText(root, "LongDegPanel", geodesy::FormatLongitudeText(lon));
    const std::string grid = geodesy::FormatGridPositionText(lat, lon);
    if (auto* utm = root.findChild<QLabel*>("UTMpanel")) {
        const QString text = platform::ToQString(grid);
        WidenPanelTo(*utm, utm->fontMetrics().horizontalAdvance(text), 8);
        utm->setText(text);
    }
    UpdateDatumPanel();
    // The line from the distance tool's origin to the cursor follows the mouse.
    if (DistanceTool().DistanceOrigin.IsSet() && core::TheMapSession().CursorLineMode &&
        QGuiApplication::applicationState() == Qt::ApplicationActive)
        mapFrame_.DrawCursorLine('d', DistanceTool().DistanceOrigin.Lat, DistanceTool().DistanceOrigin.Lon,
                                 MapClicks().CursorLatitude, MapClicks().CursorLongitude);
    const DistanceToolHooks& hooks = DistanceHooks();
    if (DistanceTool().DistanceOrigin.IsSet() && hooks.DistanceDisplayVisible())
        hooks.ShowDistanceAndBearing(DistanceTool().DistanceOrigin,
                                     {MapClicks().CursorLatitude, MapClicks().CursorLongitude});
}

void MapPane::UpdateCursorZoom(int imageX, int imageY)
{
    TfmZoom* zoom = CursorZoomWindow();
    if (!zoom) return;
    zoom->ShowSquare(renderer_.ZoomSquare(ViewState(), QPoint(imageX, imageY)));
}

void MapPane::UpdateDatumPanel()
{
    auto* panel = mapFrame_.FrameWindow().findChild<QLabel*>("DatumPanel");
    if (!panel) return;
    // Names the datum the read-out is really in, so display index 0 falls back to the source
    // datum.
    const int datum = core::TheMapSession().DisplayDatumIndex != 0 ? core::TheMapSession().DisplayDatumIndex
                                                                  : core::TheMapSession().SourceDatumIndex;
    // The index goes straight into DatumTable, so a value outside the table must stop here.
    if (datum < 0 || datum > geodesy::MaxDatumIndex) return;
    QString name = platform::ToQString(geodesy::DatumTable[datum].Name);
    QString text = name;
    int width = panel->fontMetrics().horizontalAdvance(text);
    WidenPanelTo(*panel, width, 5);
    // A long name is cut, "..." marking the cut, while it would run under the file
    // panel; ten characters of it always stay.
    const QWidget* files = mapFrame_.FrameWindow().findChild<QWidget*>("FilePanel");
    // The x values can be compared just when both panels have the same parent. With this panel at
    // 400, a text 120 wide and the file panel at 500, 500 < 525 holds, so letters are cut one by
    // one until the text with its dots is at most 95 wide.
    while (files && files->parentWidget() == panel->parentWidget() && name.size() > 10 &&
           files->x() < panel->x() + width + 5) {
        name.chop(1);
        text = name + "...";
        width = panel->fontMetrics().horizontalAdvance(text);
    }
    panel->setText(text);
}

void MapPane::ShowMouseCursor(QPoint at)
{
    SyncObjectsViewport();
    // The cursor of an object under the mouse wins; elsewhere the map's own cursor is used.
    mapFrame_.Map3->setCursor(CursorByNumber(objects_->CursorAt(at).value_or(mapFrame_.Map3Cursor())));
}

// Takes a point of Map3. A held object gets the move first; after that the move stretches the
// selection box or drags the map, and then the read-outs follow. ShowReadoutAtCursor also calls it
// without a real mouse event.
void MapPane::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, QPoint at)
{
    if (objectPress_) {
        objects_->ObjectMouseMove(at, int(buttons), int(keys));
        ShowMouseCursor(at);
        return;
    }
    ShowMouseCursor(at);
    const QPoint p = PanePixel(at);
    if (!core::TheMapSession().MapLoaded) {
        // Without a map the numbers shown are pane pixels, so they include the zoom.
        SetPanelText(mapFrame_.FrameWindow(), "LatDegPanel", "  " + std::to_string(p.x()) + " : " + std::to_string(p.y()));
        SetPanelText(mapFrame_.FrameWindow(), "LongDegPanel", "");
        SetPanelText(mapFrame_.FrameWindow(), "UTMpanel", "");
        // An image left in view without a map (a calibration cancelled) is still magnified.
        UpdateCursorZoom(ImagePixel(p).x(), ImagePixel(p).y());
        return;
    }
    // The map starts to drag once the mouse is more than 8 pane pixels from the press in either
    // direction, so a slight shake still counts as a click. MapDragging then keeps the drag going
    // even if the mouse comes back to its start.
    if (SelectionBoxActive && Options().SelectionModeOn()) {
        SelectionCorner = p;
        mapFrame_.Map3->update();
    } else if ((buttons & Qt::LeftButton) && !objects_->Dragging() &&
               (std::abs(p.x() - MapDownX) > 8 || std::abs(p.y() - MapDownY) > 8 || MapDragging)) {
        // The left button is held but was not pressed on the map, so this is not a map drag.
        if (!MapMouseDown) return;
        MapDragging = true;
        DragMapMove(*this, at);
    }
    const QPoint image = ImagePixel(p);
    // Stored before the test below, so these two values can also point beyond the image.
    core::Startup().CursorImageX = image.x();
    core::Startup().CursorImageY = image.y();
    // To the right of or below the image the read-outs keep their last values.
    if (image.x() > core::TheMapSession().MapImageWidth || image.y() > core::TheMapSession().MapImageHeight) return;
    ShowCursorPosition(image.x(), image.y());
    if (auto* elevation = data::InstalledElevationSource(); elevation && elevation->DisplayOn())
        elevation->ShowElevationAt(MapClicks().CursorLatitude, MapClicks().CursorLongitude,
                                   core::TheMapSession().SourceDatumIndex);
    UpdateCursorZoom(image.x(), image.y());
    if (core::TheSettings().ShowXyInfo)
        mapFrame_.SetStatusText(0, "  " + std::to_string(image.x()) + " : " + std::to_string(image.y()));
    if (core::TheSettings().ShowMmInfo)
        mapFrame_.SetStatusText(3, std::to_string(geodesy::LatToLowranceMercator(MapClicks().CursorLatitude)) +
                                       "  :  " +
                                       std::to_string(geodesy::LonToLowranceMercator(MapClicks().CursorLongitude)));
    // Adds up the path drawn with the button held, piece by piece: 30 m east and then 40 m north
    // gives 70 m, not the 50 m between the ends. A lastLat of 0 means no start point yet; MouseUp
    // sets one under the same tool.
    if (core::TheMapSession().MapToolMode == kToolMark && (buttons & Qt::LeftButton) &&
        MapClicks().MeasuredDistance.lastLat != 0) {
        MapClicks().MeasuredDistance.metres += geodesy::DistanceInUnit(
            "meters", MapClicks().MeasuredDistance.lastLat, MapClicks().MeasuredDistance.lastLon,
            MapClicks().CursorLatitude, MapClicks().CursorLongitude);
        MapClicks().MeasuredDistance.lastLat = MapClicks().CursorLatitude;
        MapClicks().MeasuredDistance.lastLon = MapClicks().CursorLongitude;
    }
}

void MapPane::ShowReadoutAtCursor()
{
    const QPoint at = mapFrame_.Map3->mapFromGlobal(QCursor::pos());
    if (mapFrame_.Map3->isVisible() && mapFrame_.Map3->rect().contains(at)) {
        // A made-up move without buttons refreshes the read-outs but can neither drag the map nor
        // add to the measured distance.
        MouseMove(Qt::NoButton, Qt::NoModifier, at);
        return;
    }
    for (const char* panel : {"LatDegPanel", "LongDegPanel", "UTMpanel"})
        SetPanelText(mapFrame_.FrameWindow(), panel, "");
    if (TfmZoom* zoom = CursorZoomWindow()) {
            QImage blank(MapRenderer::kZoomSquare, MapRenderer::kZoomSquare, QImage::Format_RGB32);
            blank.fill(Qt::white);
            zoom->ShowSquare(blank);
        }
}

// Decides what the press was, the first match winning: object drag, selection box, map drag, pick
// mode, Ctrl click, plain click. A finished drag or box therefore never counts as a click as well.
void MapPane::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at)
{
    if (objectPress_) {
        objectPress_ = false;
        // The layer is told whether the object was let go inside the map.
        if (objects_->Dragging()) objects_->EndDrag(mapFrame_.Map3->rect().contains(at));
        ShowMouseCursor(at);
        return;
    }
    // Ignores a release whose press the map did not get or has already dealt with, as after a
    // click let through by an object.
    if (!MapMouseDown) return;
    MapMouseDown = false;
    const QPoint p = PanePixel(at);
    const QPoint image = ImagePixel(p);
    const bool selecting = Options().SelectionModeOn();
    if (SelectionBoxActive && selecting && button == Qt::LeftButton) {
        SelectionCorner = p;
        // The grab ends before the selection handlers run, so they do not work while the map still
        // holds the mouse.
        mapFrame_.Map3->releaseMouse();
        SelectionBoxActive = false;
        const QPoint a = ImagePixel(SelectionAnchor), c = ImagePixel(SelectionCorner);
        auto lat = [](QPoint q) { return data::MapPixelToLat(q.x(), q.y()); };
        auto lon = [](QPoint q) { return data::MapPixelToLon(q.x(), q.y()); };
        // A closed outline, with the first corner repeated at the end. For a = (10, 20) and c =
        // (50, 80) it runs (10, 80), (10, 20), (50, 20), (50, 80), (10, 80), stored as ten numbers
        // with latitude before longitude.
        const QPoint corners[5] = {{a.x(), c.y()}, a, {c.x(), a.y()}, c, {a.x(), c.y()}};
        std::array<double, 10> outline{};
        for (int i = 0; i < 5; ++i) {
            outline[std::size_t(2 * i)] = lat(corners[i]);
            outline[std::size_t(2 * i + 1)] = lon(corners[i]);
        }
        Options().AreaSelected(outline);
        // The corners are passed in drawing order, so the first need not be the upper left one.
        Options().BoxDrawn(a.x(), a.y(), c.x(), c.y());
        mapFrame_.Map3->update();
        return;
    }
    if (MapDragging) {
        DragMapEnd(*this, button, at);
        MapDragging = false;
        MapDownX = MapDownY = -1;
        return;
    }
    // Under the mark tool the click becomes the start point for the path measured in MouseMove and
    // the origin for distance and bearing. It does not end here: the click handling below still
    // runs.
    if (core::TheMapSession().MapToolMode == kToolMark && core::TheMapSession().MapLoaded) {
        const double lat = data::MapPixelToLat(image.x(), image.y()), lon = data::MapPixelToLon(image.x(), image.y());
        MapClicks().MeasuredDistance.lastLat = lat;
        MapClicks().MeasuredDistance.lastLon = lon;
        SetDistanceBearingOrigin("mark", 0, lat, lon);
    }
    MapClick click;
    click.left = button == Qt::LeftButton;
    click.alt = keys & Qt::AltModifier;
    click.shift = keys & Qt::ShiftModifier;
    click.ctrl = keys & Qt::ControlModifier;
    click.paneX = p.x();
    click.paneY = p.y();
    click.imageX = image.x();
    click.imageY = image.y();
    // An active pick mode that takes the click ends it, ahead of the Ctrl and plain click actions.
    if (RunPickModes(click)) {
        mapFrame_.Map3->update();
        return;
    }
    // Ctrl alone; together with Alt or Shift the click goes on to RunMapClick, which sees the
    // modifiers in click.
    if ((keys & Qt::ControlModifier) && !(keys & (Qt::AltModifier | Qt::ShiftModifier))) {
        QCoreApplication::processEvents();
        DragMapStart(*this, button, at);
        return;
    }
    if (image.x() > core::TheMapSession().MapImageWidth || image.y() > core::TheMapSession().MapImageHeight) return;
    // The old line goes before the click action runs, as that may set a new origin.
    if (click.left) mapFrame_.DrawCursorLine('r', 1, 1, 1, 1);
    RunMapClick(click);
    SyncObjectsViewport();
    mapFrame_.Map3->update();
}

// True means the key was used and must go no further. Besides the pane's own event filter, tool
// windows can pass their keys here; source and off tell how they differ.
bool MapPane::FormKeyDown(int key, Qt::KeyboardModifiers keys, KeySource source, MapKeysOff off)
{
    // The docked name search keeps the arrows, Enter and the page keys for its own list;
    // under night vision the elevation window passes on only the function keys.
    if (off == MapKeysOff::WhileNightVision ? NightVisionOn : MapPaneLinksOf().NamePanelVisible()) return false;
    const bool toolWindow = source == KeySource::ToolWindow;
    const bool shift = keys & Qt::ShiftModifier;
    const bool calibrating = MapPaneLinksOf().CalibrationPanelVisible();
    mapview::TScrollBox1& box = *mapFrame_.ScrollBox1;
    const int inc = core::TheSettings().MapScrollIncrement;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift) {
        if (calibrating || core::TheMapSession().MapToolMode == 0) return false;
        // MouseUp ignores a release without a press, so the press is pretended. Shift is left out,
        // as it belongs to the shortcut and not to the click at the mouse position.
        MapMouseDown = true;
        MouseUp(Qt::LeftButton, Qt::NoModifier, mapFrame_.Map3->mapFromGlobal(QCursor::pos()));
        return true;
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && shift) {
        const QPoint step = key == Qt::Key_Left ? QPoint(-1, 0) : key == Qt::Key_Right ? QPoint(1, 0)
                          : key == Qt::Key_Up   ? QPoint(0, -1) : QPoint(0, 1);
        if (!calibrating) {
            // Moves the mouse pointer itself by one screen pixel; the read-outs follow through the
            // mouse move this causes.
            QCursor::setPos(QCursor::pos() + step);
            return true;
        }
        // The armed calibration point moves by one image pixel; the read-out and the
        // zoom window follow it.
        const ClickActionHooks& hooks = ClickHooks();
        for (int n = 1; n <= 9; ++n) {
            int x = 0, y = 0;
            // The order matters: a point is nudged just if it is armed. NudgeCalibrationPoint
            // fills x and y, so they are used when it succeeds.
            if (!hooks.CalibrationPointArmed(n) || !hooks.NudgeCalibrationPoint(n, step.x(), step.y(), x, y)) continue;
            SetPanelText(mapFrame_.FrameWindow(), "LatDegPanel", "  " + std::to_string(x) + " : " + std::to_string(y));
            mapFrame_.map2a->update();
            MapPaneLinksOf().UpdateGuideBox();
            UpdateCursorZoom(x, y);
        }
        return true;
    }
    // While calibrating, plain arrows scroll the map just when they come from a tool window.
    if (arrow && !shift && (!calibrating || toolWindow)) {
        if (core::TheMapSession().CursorLineMode) {
            mapFrame_.DrawCursorLine('r', 1, 1, 1, 1);
            mapFrame_.KeysReleased = false;
        }
        int pos = 0;
        if (key == Qt::Key_Down) {
            // The zoomed image fits the window, so there is nothing to scroll, yet the key counts
            // as used. An image 1000 high at factor 2 gives 500, which fits a client height of
            // 600.
            if (int(std::trunc(core::TheMapSession().MapImageHeight / core::TheMapSession().ZoomScale)) <=
                box.ClientHeight())
                return true;
            pos = box.vPosition();
            // The scroll handler runs before the box moves, so the band code still sees the old
            // view.
            ScrollBox1VScroll(kLineDown, pos);
            box.setVPosition(box.vPosition() + inc);
            MapPaneLinksOf().UpdateGuideBox();
        } else if (key == Qt::Key_Up) {
            pos = box.vPosition();
            ScrollBox1VScroll(kLineUp, pos);
            box.setVPosition(box.vPosition() - inc);
            MapPaneLinksOf().UpdateGuideBox();
        } else {
            pos = box.hPosition();
            ScrollBox1HScroll(key == Qt::Key_Right ? kLineDown : kLineUp, pos);
            box.setHPosition(box.hPosition() + (key == Qt::Key_Right ? inc : -inc));
            // The horizontal handler repaints the overlays at the end of a scroll or in a fixed
            // window; a key step sends no end code, so they are repainted here.
            mapFrame_.Map3->update();
        }
        return true;
    }
    if (key == Qt::Key_PageUp) {
        ZoomInStep();
        return true;
    }
    if (key == Qt::Key_PageDown) {
        ZoomOutStep();
        return true;
    }
    return false;
}

}  // namespace mapview
