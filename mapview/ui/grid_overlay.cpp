// Grid lines and labels painted from what the grid computation places.
#include "mapview/ui/grid_overlay.h"

#include "mapview/ui/map_renderer.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QStaticText>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace mapview {

namespace {

QFont LabelFont(int size)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(std::max(1, size));
    return font;
}

class PainterTextMeasure final : public GridTextMeasure {
public:
    explicit PainterTextMeasure(QPainter& painter) : painter_(painter) {}
    std::pair<int, int> Extent(const std::string& text, int fontSize) override
    {
        const QFontMetrics metrics(LabelFont(fontSize), painter_.device());
        return {metrics.horizontalAdvance(platform::ToQString(text)), metrics.height()};
    }

private:
    QPainter& painter_;
};

// One grid ready to draw: polylines of one pen each and the labels, in canvas pixels, each
// with the canvas rectangle its pixels lie in.
struct PreparedGrid {
    struct Run {
        QPen pen;
        QPolygon points;
        QRect reach;
    };
    struct Label {
        QRect box, reach;
        QString text;
    };
    std::vector<Run> runs;
    std::vector<Label> labels;
    QFont font;
    QColor textColour, backColour;
};

PreparedGrid Prepare(const GridPicture& picture)
{
    PreparedGrid grid;
    // Segments that continue one another with the same pen go out as one polyline.
    auto samePen = [&](const GridSegment& s) {
        const QPen& pen = grid.runs.back().pen;
        return pen.color() == ColorFromTColor(s.colour) && pen.width() == s.width;
    };
    for (const GridSegment& s : picture.segments) {
        if (grid.runs.empty() || !samePen(s) || grid.runs.back().points.back() != QPoint(s.x1, s.y1))
            grid.runs.push_back({QPen(ColorFromTColor(s.colour), s.width), QPolygon{QPoint(s.x1, s.y1)}, {}});
        grid.runs.back().points << QPoint(s.x2, s.y2);
    }
    for (PreparedGrid::Run& run : grid.runs) {
        // Caps and joins reach half the pen's width beyond the points; a pixel more for rounding.
        const int margin = run.pen.width() + 1;
        run.reach = run.points.boundingRect().adjusted(-margin, -margin, margin, margin);
    }
    grid.font = LabelFont(picture.fontSize);
    grid.textColour = ColorFromTColor(picture.textColour);
    grid.backColour = ColorFromTColor(picture.backColour);
    for (const GridLabel& label : picture.labels) {
        const QRect box(label.x, label.y, label.width, label.height);
        // Glyphs may overhang the measured box a little.
        const int margin = std::max(2, label.height);
        grid.labels.push_back({box, box.adjusted(-margin, -margin, margin, margin), platform::ToQString(label.text)});
    }
    return grid;
}

// Draws what reaches the canvas rectangle (all when none is given).
void Draw(QPainter& painter, const PreparedGrid& grid, const std::optional<QRect>& canvas)
{
    auto reaches = [&](const QRect& reach) { return !canvas || canvas->intersects(reach); };
    const QPen* pen = nullptr;
    for (const PreparedGrid::Run& run : grid.runs) {
        if (!reaches(run.reach)) continue;
        if (!pen || pen->color() != run.pen.color() || pen->width() != run.pen.width()) {
            pen = &run.pen;
            painter.setPen(*pen);
        }
        painter.drawPolyline(run.points);
    }
    if (grid.labels.empty()) return;
    painter.setFont(grid.font);
    painter.setPen(grid.textColour);
    for (const PreparedGrid::Label& label : grid.labels) {
        if (!reaches(label.reach)) continue;
        painter.fillRect(label.box, grid.backColour);
        painter.drawText(label.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.text);
    }
}

std::array<PreparedGrid, 2> PrepareGrids(QPainter& painter, const GridArea& area, bool calibrationPanelOpen)
{
    PainterTextMeasure measure(painter);
    return {Prepare(ComputeLatLonGrid(area, measure, calibrationPanelOpen)),
            Prepare(ComputeProjectedGrid(area, measure, calibrationPanelOpen))};
}

void DrawGrids(QPainter& painter, const std::array<PreparedGrid, 2>& grids, const std::optional<QRect>& canvas)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PreparedGrid& grid : grids) Draw(painter, grid, canvas);
    painter.restore();
}

// The part of the canvas, in the painter's coordinates, that the painter's clip and the
// device's exposed region let a paint change; nothing when neither limits it.
std::optional<QRect> ClippedCanvas(QPainter& painter)
{
    std::optional<QRectF> canvas;
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && !engine->systemClip().isEmpty())
        canvas = painter.deviceTransform().inverted().mapRect(QRectF(engine->systemClip().boundingRect()));
    if (painter.hasClipping()) canvas = canvas ? *canvas & painter.clipBoundingRect() : painter.clipBoundingRect();
    if (!canvas) return std::nullopt;
    return canvas->toAlignedRect();
}

// Where a paint draws: the size of the device the painter's engine draws on (the window's
// backing store for a widget, else the image itself) and the painter's canvas on it.
struct LayerPlace {
    QSize device;
    QRect canvas;
    bool operator==(const LayerPlace&) const = default;
};

// The grids of one place as a picture: every line and label background, which are all
// opaque, on a transparent image. Texts stay with the device (a widget may render glyphs
// other than an image does), so the picture also keeps, for each label, what later lines
// and backgrounds draw over the pixels its text may touch; drawing each text and then its
// cover, in the grids' order, gives every pixel the colour the direct drawing leaves.
struct GridLayer {
    struct Text {
        const PreparedGrid* grid;
        const PreparedGrid::Label* label;
        QImage cover;  // null when nothing covers the text
        QStaticText laidOut;  // the text laid out once, drawn as drawText draws it
    };
    LayerPlace place;
    QImage picture;  // the device's size, the canvas at its place
    std::vector<Text> texts;
};

// Devices of more pixels than this are drawn directly.
constexpr qint64 kMaxLayerPixels = 4096 * 4096;

// The place a layer stands for, when the paint would draw it unchanged: a raster device in
// its own pixels, the canvas at most moved by whole pixels (a widget within its window),
// painted opaquely with source over. Lines are cut where the device ends, so the picture
// is as large as the device, the canvas where it lies on it.
std::optional<LayerPlace> LayerPlaceOf(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform& t = painter.deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        !painter.worldTransform().isIdentity() || painter.viewTransformEnabled() ||
        t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()) ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QPaintDevice& device = *engine->paintDevice();
    const LayerPlace place{{device.width(), device.height()},
                           {int(t.dx()), int(t.dy()), painter.device()->width(), painter.device()->height()}};
    if (place.canvas.isEmpty() || qint64(device.width()) * device.height() > kMaxLayerPixels) return std::nullopt;
    return place;
}

std::unique_ptr<GridLayer> BuildLayer(const std::array<PreparedGrid, 2>& grids, const LayerPlace& place)
{
    // Every line and background is drawn once, in order, as its number in the drawing (from
    // 1; 0 is nothing) instead of its colour: each pixel then tells what drew it last, the
    // picture takes that one's colour, and a text's cover keeps the pixels drawn after it.
    // Drawn in the source mode, which gives the same pixels as source over for opaque
    // colours without handing each few hundred pixels to other threads.
    QImage order(place.device, QImage::Format_RGB32);
    order.fill(QColor::fromRgb(0, 0, 0));
    std::vector<QRgb> colours{0};
    auto next = [&](const QColor& colour) {
        colours.push_back(colour.rgba());
        return QColor::fromRgb(QRgb(colours.size() - 1));
    };
    auto layer = std::make_unique<GridLayer>();
    layer->place = place;
    std::vector<QRgb> textAfter;  // for each text, the last number drawn before it
    {
        // Painted as a whole repaint of the canvas paints the device.
        QPaintEngine* engine = order.paintEngine();
        engine->setSystemClip(QRegion(place.canvas));
        QPainter painter(&order);
        painter.translate(place.canvas.topLeft());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const PreparedGrid& grid : grids) {
            for (const PreparedGrid::Run& run : grid.runs) {
                QPen pen = run.pen;
                pen.setColor(next(pen.color()));
                painter.setPen(pen);
                painter.drawPolyline(run.points);
            }
            for (const PreparedGrid::Label& label : grid.labels) {
                painter.fillRect(label.box, next(grid.backColour));
                QStaticText laidOut(label.text);
                laidOut.setTextFormat(Qt::PlainText);
                laidOut.prepare(QTransform(), grid.font);
                layer->texts.push_back({&grid, &label, {}, laidOut});
                textAfter.push_back(QRgb(colours.size() - 1));
            }
        }
        painter.end();
        engine->setSystemClip(QRegion());
    }
    constexpr QRgb kNumber = 0xFFFFFF;
    layer->picture = QImage(place.device, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < order.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(order.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(layer->picture.scanLine(y));
        for (int x = 0; x < order.width(); ++x) to[x] = colours[from[x] & kNumber];
    }
    const QRect device(QPoint(0, 0), place.device);
    for (std::size_t i = 0; i < layer->texts.size(); ++i) {
        const QRect reach = layer->texts[i].label->reach.translated(place.canvas.topLeft());
        const QRect inside = reach & device;
        QImage cover(reach.size(), QImage::Format_ARGB32_Premultiplied);
        cover.fill(Qt::transparent);
        bool covered = false;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(order.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(cover.scanLine(y - reach.top())) - reach.left();
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb number = from[x] & kNumber;
                if (number <= textAfter[i]) continue;
                to[x] = colours[number];
                covered = true;
            }
        }
        if (covered) layer->texts[i].cover = std::move(cover);
    }
    return layer;
}

// Draws the layer's part within the canvas rectangle (all when none is given).
void DrawLayer(QPainter& painter, const GridLayer& layer, const std::optional<QRect>& canvas)
{
    const QRect whole(QPoint(0, 0), layer.place.canvas.size());
    const QRect part = canvas ? *canvas & whole : whole;
    if (part.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);  // the texts' state in the direct drawing
    painter.drawImage(part.topLeft(), layer.picture, part.translated(layer.place.canvas.topLeft()));
    const PreparedGrid* grid = nullptr;
    for (const GridLayer::Text& text : layer.texts) {
        if (!part.intersects(text.label->reach)) continue;
        if (text.grid != grid) {
            grid = text.grid;
            painter.setFont(grid->font);
            painter.setPen(grid->textColour);
        }
        painter.drawStaticText(text.label->box.topLeft(), text.laidOut);
        if (!text.cover.isNull()) painter.drawImage(text.label->reach.topLeft(), text.cover);
    }
    painter.restore();
}

// The device's text measure: labels measured on one device fit another only at the same
// resolution.
std::string DeviceKey(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return std::to_string(device->logicalDpiX()) + "x" + std::to_string(device->logicalDpiY()) + ":";
}

}  // namespace

struct GridPainter::Prepared {
    std::array<PreparedGrid, 2> grids;
    std::unique_ptr<GridLayer> layer;  // made when the same grids are painted again
};

GridPainter::GridPainter() = default;
GridPainter::~GridPainter() = default;

void GridPainter::Paint(QPainter& painter, const GridArea& area, bool calibrationPanelOpen)
{
    std::string key = DeviceKey(painter) + GridPicturesKey(area, calibrationPanelOpen);
    const std::optional<QRect> clipped = ClippedCanvas(painter);
    if (!grids_ || key != key_) {
        // A view painted once (a scroll, a zoom) is drawn directly: its layer would cost more
        // than it saves.
        grids_ = std::make_unique<Prepared>(Prepared{PrepareGrids(painter, area, calibrationPanelOpen), nullptr});
        key_ = std::move(key);
        DrawGrids(painter, grids_->grids, clipped);
        return;
    }
    // Printouts and saved images are drawn once, at their own resolution.
    const std::optional<LayerPlace> place =
        area.mode == DrawTarget::Screen ? LayerPlaceOf(painter) : std::optional<LayerPlace>();
    if (!place) {
        DrawGrids(painter, grids_->grids, clipped);
        return;
    }
    if (!grids_->layer || !(grids_->layer->place == *place)) grids_->layer = BuildLayer(grids_->grids, *place);
    DrawLayer(painter, *grids_->layer, clipped);
}

void PaintGrids(QPainter& painter, const GridArea& area, bool calibrationPanelOpen)
{
    DrawGrids(painter, PrepareGrids(painter, area, calibrationPanelOpen), std::nullopt);
}

GridArea GridAreaFor(const OverlayContext& c)
{
    const PaneView& v = c.view;
    if (c.target == DrawTarget::Screen)
        return ScreenGridArea(v.h, v.v, v.clientWidth, v.clientHeight, v.hRange, v.vRange, c.zoomPercent);
    // The whole target's area, drawn with the strip's offset: edge labels stay at the
    // target's top and left edges instead of repeating on every strip.
    GridArea area = ImageGridArea(c.target, c.area.left(), c.area.top(), c.area.width(), c.area.height());
    area.offsetX = v.h;
    area.offsetY = v.v;
    area.printScale = c.printScale;
    area.labelHeight = c.labelHeight;
    return area;
}

platform::Hook<bool()>& CalibrationPanelOpen()
{
    static platform::Hook<bool()> panelOpen{"GridOverlay.CalibrationPanelOpen"};
    return panelOpen;
}

void InstallGridOverlay(MapRenderer& renderer)
{
    renderer.SetOverlay(
        OverlaySlot::Grids,
        [grids = std::make_shared<GridPainter>()](QPainter& painter, const OverlayContext& c) {
            grids->Paint(painter, GridAreaFor(c), CalibrationPanelOpen()());
        },
        true);
}

}  // namespace mapview
