// The overview window: thumbnail sources, sizes, guide box and dragging.
#include "mapview/ui/overview_window.h"

#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "images/image_reader.h"
#include "data/map_file.h"
#include "images/map_image_loader.h"
#include "mapview/night_vision.h"
#include "mapview/ui/bitmap_painter.h"
#include "mapview/ui/map_keys.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/night_vision_palette.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace mapview {

namespace {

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

void TfmMapView::LoadOverviewImage(const std::string& mapFile, const std::string& imageFile, MapRenderer& renderer)
{
    centre_ = {};
    renderer_ = &renderer;
    size_ = OverviewThumbnailSize(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    thumbnail_ = {};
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
            if (upper.find(".HDR") != std::string::npos || upper.find(".RML") != std::string::npos) {
                images::Bitmap copy;
                if (copy.Create(thumbnail_.width(), thumbnail_.height(), 24)) {
                    for (int y = 0; y < copy.height; ++y)
                        for (int x = 0; x < copy.width; ++x) {
                            const QRgb c = thumbnail_.pixel(x, y);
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
    SetOverviewSize(core::TheMapSession().MapViewSize);
}

double TfmMapView::Divisor() const { return OverviewSizeDivisor(core::TheMapSession().MapViewSize); }

void TfmMapView::SetOverviewSize(const std::string& sizeName)
{
    core::TheMapSession().MapViewSize = sizeName.substr(0, 10);
    const double d = Divisor();
    setFixedSize(std::max(1, int(size_.width / d)), std::max(1, int(size_.height / d)));
    update();
}

void TfmMapView::UpdateGuideBox(const MapViewState& state)
{
    if (size_.width == 0 || !core::TheMapSession().MapLoaded) return;
    windowWidth_ = state.view.clientWidth;
    windowHeight_ = state.view.clientHeight;
    zoomPercent_ = state.zoomPercent;
    centre_ = {
        GuideCentre(state.view.h, windowWidth_, core::TheMapSession().MapImageWidth, zoomPercent_, size_.width),
        GuideCentre(state.view.v, windowHeight_, core::TheMapSession().MapImageHeight, zoomPercent_, size_.height)};
    update();
}

QRect TfmMapView::GuideRect() const
{
    const double d = Divisor();
    const GuideBox box = OverviewGuideBox(centre_.x(), centre_.y(), windowWidth_, windowHeight_,
                                          double(core::TheMapSession().MapImageWidth) / size_.width,
                                          double(core::TheMapSession().MapImageHeight) / size_.height, zoomPercent_,
                                          size_.width, size_.height);
    const QPoint topLeft(int(box.left / d), int(box.top / d));
    // right and bottom lie just outside the box.
    return QRect(topLeft, QSize(int(box.right / d) - topLeft.x(), int(box.bottom / d) - topLeft.y()));
}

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
    if (renderer_ && size_.width > 0) {
        painter.save();
        painter.scale(1 / Divisor(), 1 / Divisor());
        renderer_->PaintOverviewSymbols(painter, double(core::TheMapSession().MapImageWidth) / size_.width,
                                        double(core::TheMapSession().MapImageHeight) / size_.height);
        PaintMoreSymbols(painter, double(core::TheMapSession().MapImageWidth) / size_.width,
                         double(core::TheMapSession().MapImageHeight) / size_.height);
        if (showCornerMarkers_) PaintCornerMarkers(painter);
        painter.restore();
    }
    if (windowWidth_ <= 0) return;
    const QRect box = GuideRect();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::red, 1));
    // A tiny box gets a frame around it so that it stays visible.
    if (box.width() < 4 || box.height() < 4) {
        painter.drawRect(box.adjusted(-1, -1, 1, 1));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(box.adjusted(-5, -5, 5, 5));
    } else {
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void TfmMapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    centre_ = ToThumbnail(event->position().toPoint());
    update();
}

void TfmMapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    centre_ = ToThumbnail(event->position().toPoint());
    update();
}

void TfmMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    centre_ = ToThumbnail(event->position().toPoint());
    const int v =
        ScrollForGuide(centre_.y(), core::TheMapSession().MapImageHeight, zoomPercent_, size_.height, windowHeight_);
    const int h =
        ScrollForGuide(centre_.x(), core::TheMapSession().MapImageWidth, zoomPercent_, size_.width, windowWidth_);
    ScrollMainMap(h, v);
    update();
}

void TfmMapView::showEvent(QShowEvent*)
{
    OnShown(true);
}

void TfmMapView::hideEvent(QHideEvent*)
{
    OnShown(false);
}

// The neat line: a closed blue polygon with each point a numbered green dot (thumbnail
// pixels).
void TfmMapView::PaintCornerMarkers(QPainter& painter) const
{
    const double sx = double(core::TheMapSession().MapImageWidth) / size_.width,
                 sy = double(core::TheMapSession().MapImageHeight) / size_.height;
    QPolygonF line;
    for (int n = 1; n <= std::min(data::MapFile().MapBorderPointCount, data::MaxNeatLinePoints); ++n)
        line << QPointF(data::MapFile().MapBorderX[std::size_t(n)] / sx,
                        data::MapFile().MapBorderY[std::size_t(n)] / sy);
    painter.save();
    painter.setPen(QPen(Qt::blue, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(line);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::green);
    for (int i = 0; i < line.size(); ++i) {
        painter.drawEllipse(line[i], 3, 3);
        painter.drawText(line[i] + QPointF(5, -3), QString::number(i + 1));
    }
    painter.restore();
}

void TfmMapView::keyPressEvent(QKeyEvent* event)
{
    if (!MapKeyDown(event->key(), event->modifiers())) QWidget::keyPressEvent(event);
}

void TfmMapView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    static const std::pair<const char*, const char*> kSizes[] = {
        {"Very Small", "vsmall"}, {"Small", "small"}, {"Medium", "medium"}, {"Normal", "normal"}, {"Large", "large"}};
    for (const auto& [caption, name] : kSizes) {
        QAction* size = menu.addAction(tr(caption));
        size->setObjectName(QString(name));
        size->setCheckable(true);
        size->setChecked(core::TheMapSession().MapViewSize == name);
        connect(size, &QAction::triggered, this, [this, n = std::string(name)] { SetOverviewSize(n); });
    }
    menu.addSeparator();
    QAction* corners = menu.addAction(tr("Show Corner Markers"));
    corners->setCheckable(true);
    corners->setChecked(showCornerMarkers_);
    connect(corners, &QAction::triggered, this, [this](bool on) {
        showCornerMarkers_ = on;
        update();
    });
    menu.addAction(tr("Close"), this, &QWidget::close);
    menu.exec(event->globalPos());
}

void TfmMapView::closeEvent(QCloseEvent*) { core::SaveFormPlace(*this, kPlace); }

}  // namespace mapview
