// Grid lines and labels painted from what the grid computation places.
#include "mapview/ui/grid_overlay.h"

#include "mapview/ui/map_renderer.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <array>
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
};

GridPainter::GridPainter() = default;
GridPainter::~GridPainter() = default;

void GridPainter::Paint(QPainter& painter, const GridArea& area, bool calibrationPanelOpen)
{
    std::string key = DeviceKey(painter) + GridPicturesKey(area, calibrationPanelOpen);
    if (!grids_ || key != key_) {
        grids_ = std::make_unique<Prepared>(Prepared{PrepareGrids(painter, area, calibrationPanelOpen)});
        key_ = std::move(key);
    }
    DrawGrids(painter, grids_->grids, ClippedCanvas(painter));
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

void InstallGridOverlay(MapRenderer& renderer, std::function<bool()> calibrationPanelOpen)
{
    renderer.SetOverlay(
        OverlaySlot::Grids,
        [open = std::move(calibrationPanelOpen), grids = std::make_shared<GridPainter>()](
            QPainter& painter, const OverlayContext& c) { grids->Paint(painter, GridAreaFor(c), open && open()); },
        true);
}

}  // namespace mapview
