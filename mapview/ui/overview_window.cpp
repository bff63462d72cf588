// The overview window: thumbnail sources, sizes, guide box and dragging.
#include "mapview/ui/overview_window.h"

#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "images/image_reader.h"
#include "images/map_image_loader.h"
#include "mapview/night_vision.h"
#include "mapview/ui/bitmap_painter.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_keys.h"
#include "mapview/ui/map_pane_links.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/night_vision_palette.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace mapview {

namespace {

// The constructor restores the window's place under this key and closeEvent saves it there, so
// both must use the same one.
constexpr const char* kPlace = "MapView";

}  // namespace

TfmMapView::TfmMapView(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmMapView");
    setWindowTitle(tr("Map View"));
    // The window's background colour, so that night vision takes it too.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    core::RestoreFormPlace(*this, kPlace, 100, 100);
}

// Chooses the thumbnail by the kind of reader: the supplied one if the reader has its own overview
// image, a tiled one if the image is not read whole, otherwise the supplied one or, failing that,
// one drawn by the renderer. The renderer is kept by pointer for later paints, so it must outlive
// its use here.
void TfmMapView::LoadOverviewImage(const std::string& mapFile, const std::string& imageFile, MapRenderer& renderer)
{
    centre_ = {};
    renderer_ = &renderer;
    size_ = OverviewThumbnailSize(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    thumbnail_ = {};
    // A zero width means there is no overview: the thumbnail stays null and the window keeps its
    // size. Other methods test the same width before dividing by it.
    if (size_.width == 0) return;
    const images::ImageReader* reader = images::LoadedImageState().reader.get();
    if (reader && reader->OwnOverviewImage()) {
        thumbnail_ = ToQImage(SuppliedThumbnail(mapFile));  // drawn, or declined, when the map opened
    } else if (reader && reader->ReadMode() != images::ImageReadMode::Whole) {
        thumbnail_ =
            ToQImage(TiledThumbnail(*reader, mapFile, imageFile, size_, core::TheMapSession().MapViewThumbnail));
    } else {
        thumbnail_ = ToQImage(SuppliedThumbnail(mapFile));
        if (thumbnail_.isNull()) {
            thumbnail_ = renderer.Thumbnail(size_.width, size_.height);
            // Maps drawn from tiles keep their thumbnail beside the map file.
            const std::string upper = core::UpperCaseText(imageFile);
            // The upper-case copy makes the test ignore case, and the extension is found anywhere
            // in the name, not just at its end. Without a map file there is no name to save under.
            if (!mapFile.empty() &&
                (upper.find(".HDR") != std::string::npos || upper.find(".RML") != std::string::npos)) {
                images::Bitmap copy;
                // If the bitmap cannot be created, only the saved copy is skipped; the drawn
                // thumbnail is still shown.
                if (copy.Create(thumbnail_.width(), thumbnail_.height(), 24)) {
                    for (int y = 0; y < copy.height; ++y)
                        for (int x = 0; x < copy.width; ++x) {
                            const QRgb c = thumbnail_.pixel(x, y);
                            // Three bytes per pixel, stored blue, green, red, so the channels are
                            // written in that order.
                            std::uint8_t* q = copy.Row(y) + 3 * x;
                            q[0] = std::uint8_t(qBlue(c));
                            q[1] = std::uint8_t(qGreen(c));
                            q[2] = std::uint8_t(qRed(c));
                        }
                    SaveThumbnail(copy, ThumbnailFileName(mapFile, ".mvh"));
                }
            }
        }
    }
    // Set explicitly because a new map may give the window the same size, and then no resize event
    // would mark the old map's symbols as stale.
    symbolsStale_ = true;
    SetOverviewSize(core::TheMapSession().MapViewSize);
}

double TfmMapView::Divisor() const { return OverviewSizeDivisor(core::TheMapSession().MapViewSize); }

void TfmMapView::SetOverviewSize(const std::string& sizeName)
{
    // Stored before Divisor is called, because Divisor reads the size name back from the session.
    // The name is cut to 10 characters.
    core::TheMapSession().MapViewSize = sizeName.substr(0, 10);
    const double d = Divisor();
    // The window is the thumbnail divided by the divisor, so 150 x 101 at a divisor of 2 gives 75
    // x 50. Each side is kept to at least one pixel, however small the thumbnail.
    setFixedSize(std::max(1, int(size_.width / d)), std::max(1, int(size_.height / d)));
    update();
}

// Takes the pane's size, scroll position and zoom from the main map and turns them into the box
// centre in thumbnail pixels. The size and zoom are kept because painting and the end of a drag
// need them later.
void TfmMapView::UpdateGuideBox(const MapViewState& state)
{
    if (size_.width == 0 || !core::TheMapSession().MapLoaded) return;
    windowWidth_ = state.view.clientWidth;
    windowHeight_ = state.view.clientHeight;
    zoomPercent_ = state.zoomPercent;
    centre_ = {
        GuideCentre(state.view.h, windowWidth_, core::TheMapSession().MapImageWidth, zoomPercent_, size_.width),
        GuideCentre(state.view.v, windowHeight_, core::TheMapSession().MapImageHeight, zoomPercent_, size_.height)};
    // The box is cleared and drawn again over the symbols, which are redrawn with it.
    RefreshGpsBox();
}

// Works out the box in full-size thumbnail pixels, then divides by the divisor to get window
// pixels. The corners are truncated separately and the size is their difference: left 11 and right
// 32 at a divisor of 2 become 5 and 16, a width of 11.
QRect TfmMapView::GuideRectAt(QPoint centre) const
{
    const double d = Divisor();
    // The two ratios are map pixels per thumbnail pixel, for example 3000 / 150 = 20. The cast to
    // double keeps the fraction that integer division would lose.
    const GuideBox box = OverviewGuideBox(centre.x(), centre.y(), windowWidth_, windowHeight_,
                                          double(core::TheMapSession().MapImageWidth) / size_.width,
                                          double(core::TheMapSession().MapImageHeight) / size_.height, zoomPercent_,
                                          size_.width, size_.height);
    const QPoint topLeft(int(box.left / d), int(box.top / d));
    // right and bottom lie just outside the box.
    return QRect(topLeft, QSize(int(box.right / d) - topLeft.x(), int(box.bottom / d) - topLeft.y()));
}

void TfmMapView::RefreshGpsBox()
{
    symbolsStale_ = true;
    update();
}

// Adds one event to the existing symbol layer, which avoids redrawing all the symbols. If the
// layer is stale or of another size, the whole layer is marked for redrawing instead.
void TfmMapView::PlotEvent(int n)
{
    if (symbolsStale_ || symbols_.size() != size() || size_.width == 0) return RefreshGpsBox();
    QPainter painter(&symbols_);
    // The scale lets the symbols be placed in full-size thumbnail pixels whatever the window size,
    // as in DrawSymbolLayer.
    painter.scale(1 / Divisor(), 1 / Divisor());
    MapRenderer::PaintThumbnailEvent(painter, n, double(core::TheMapSession().MapImageWidth) / size_.width,
                                     double(core::TheMapSession().MapImageHeight) / size_.height);
    update();
}

void TfmMapView::DrawSymbolLayer()
{
    symbols_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    symbols_.fill(Qt::transparent);
    // Cleared before the early return, so that an empty layer also counts as current and is not
    // built again at each paint.
    symbolsStale_ = false;
    if (!renderer_ || size_.width == 0 || symbols_.isNull()) return;
    QPainter painter(&symbols_);
    painter.scale(1 / Divisor(), 1 / Divisor());
    const double sx = double(core::TheMapSession().MapImageWidth) / size_.width,
                 sy = double(core::TheMapSession().MapImageHeight) / size_.height;
    renderer_->PaintOverviewSymbols(painter, sx, sy, showCornerMarkers_);
    if (!MapPaneLinksOf().CalibrationPanelVisible()) PaintMoreSymbols(painter, sx, sy);
}

// The reverse of the division in GuideRectAt: window point (40, 30) at a divisor of 2 is thumbnail
// point (80, 60). Guide centres are held in these pixels, so they stay valid when the window size
// changes.
QPoint TfmMapView::ToThumbnail(QPoint client) const
{
    const double d = Divisor();
    return {int(client.x() * d), int(client.y() * d)};
}

void TfmMapView::paintEvent(QPaintEvent*)
{
    // The thumbnail, symbols and guide box all take the colour mode at paint time, so a
    // new thumbnail cannot lose it.
    PaintInColourMode(*this, [this](QPainter& painter) { PaintView(painter); });
}

void TfmMapView::PaintView(QPainter& painter)
{
    if (!thumbnail_.isNull()) painter.drawImage(rect(), thumbnail_);
    // The layer is rebuilt only here, so several changes between two paints cost one redraw.
    if (symbolsStale_ || symbols_.size() != size()) DrawSymbolLayer();
    painter.drawImage(0, 0, symbols_);
    // The box needs the pane size that UpdateGuideBox supplies.
    if (windowWidth_ <= 0) return;
    PaintGuideBox(painter, centre_, false);
    // During a drag the red box stays at the old centre and the inverting one follows the pointer.
    if (dragging_) PaintGuideBox(painter, dragCentre_, true);
}

// "normal": red over the picture; "focus", while the box is dragged: white, inverting what
// lies under it. A tiny box gets a frame around it so that it stays visible.
void TfmMapView::PaintGuideBox(QPainter& painter, QPoint centre, bool focus) const
{
    const QRect box = GuideRectAt(centre);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (focus) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(focus ? Qt::white : Qt::red, 1));
    if (box.width() < 4 || box.height() < 4) {
        painter.drawRect(box.adjusted(-1, -1, 1, 1));
        painter.setPen(QPen(focus ? Qt::white : Qt::black, 1));
        painter.drawRect(box.adjusted(-5, -5, 5, 5));
    } else {
        // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, so the
        // rectangle is reduced by one: a box 10 wide is passed as 9 and covers exactly 10.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

void TfmMapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    setCursor(CursorByNumber(77));
    // The drag box starts on the current box and moves to the pointer at the first mouse move.
    dragCentre_ = centre_;
    update();
}

void TfmMapView::mouseMoveEvent(QMouseEvent* event)
{
    // The button state is tested too, so the box does not follow a pointer that moves without the
    // left button held.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    dragCentre_ = ToThumbnail(event->position().toPoint());
    update();
}

// Ends the drag by centring the box on the pointer and scrolling the main map to match. The
// release point counts, not the last move, so a plain click also moves the map there.
void TfmMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    // Cleared before the main map scrolls, so that a repaint from then on shows only the red box.
    dragging_ = false;
    centre_ = ToThumbnail(event->position().toPoint());
    const int v =
        ScrollForGuide(centre_.y(), core::TheMapSession().MapImageHeight, zoomPercent_, size_.height, windowHeight_);
    const int h =
        ScrollForGuide(centre_.x(), core::TheMapSession().MapImageWidth, zoomPercent_, size_.width, windowWidth_);
    ScrollMainMap(h, v);
    unsetCursor();
    update();
}

void TfmMapView::showEvent(QShowEvent*)
{
    OnShown(true);
}

void TfmMapView::hideEvent(QHideEvent*)
{
    // A drag the window's hiding cut short scrolls nothing and leaves no drag cursor.
    if (dragging_) {
        dragging_ = false;
        unsetCursor();
    }
    OnShown(false);
}

void TfmMapView::resizeEvent(QResizeEvent*) { symbolsStale_ = true; }

void TfmMapView::keyPressEvent(QKeyEvent* event)
{
    if (!MapKeyDown(event->key(), event->modifiers())) QWidget::keyPressEvent(event);
}

void TfmMapView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // The first text is the translated caption; the second is the size name kept in the session
    // and given to SetOverviewSize, so it must not be translated.
    static const std::pair<const char*, const char*> kSizes[] = {
        {"Very Small", "vsmall"}, {"Small", "small"}, {"Medium", "medium"}, {"Normal", "normal"}, {"Large", "large"}};
    for (const auto& [caption, name] : kSizes) {
        QAction* size = menu.addAction(tr(caption));
        size->setObjectName(QString(name));
        size->setCheckable(true);
        size->setChecked(core::TheMapSession().MapViewSize == name);
        // The name is copied into the handler, which runs after this loop step has ended.
        connect(size, &QAction::triggered, this, [this, n = std::string(name)] { SetOverviewSize(n); });
    }
    menu.addSeparator();
    QAction* corners = menu.addAction(tr("Show Corner Markers"));
    corners->setCheckable(true);
    corners->setChecked(showCornerMarkers_);
    connect(corners, &QAction::triggered, this, [this](bool on) {
        showCornerMarkers_ = on;
        RefreshGpsBox();
    });
    menu.addAction(tr("Close"), this, &QWidget::close);
    // Runs until the menu closes, so the local menu outlives its actions' use. It is built anew
    // for each request, which keeps the check marks in step with the current settings.
    menu.exec(event->globalPos());
}

void TfmMapView::closeEvent(QCloseEvent*) { core::SaveFormPlace(*this, kPlace); }

}  // namespace mapview
