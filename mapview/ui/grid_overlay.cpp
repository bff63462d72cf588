// Grid lines and labels painted from what the grid computation places.
#include "mapview/ui/grid_overlay.h"

#include "mapview/ui/map_renderer.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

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

void PaintPicture(QPainter& painter, const GridPicture& picture)
{
    // Segments that continue one another with the same pen go out as one polyline.
    QPolygon run;
    TColor colour = -1;
    int width = -1;
    auto flush = [&] {
        if (run.size() > 1) painter.drawPolyline(run);
        run.clear();
    };
    for (const GridSegment& s : picture.segments) {
        const bool samePen = s.colour == colour && s.width == width;
        if (!samePen || run.isEmpty() || run.back() != QPoint(s.x1, s.y1)) {
            flush();
            if (!samePen) {
                colour = s.colour;
                width = s.width;
                painter.setPen(QPen(ColorFromTColor(colour), width));
            }
            run << QPoint(s.x1, s.y1);
        }
        run << QPoint(s.x2, s.y2);
    }
    flush();
    if (picture.labels.empty()) return;
    painter.setFont(LabelFont(picture.fontSize));
    painter.setPen(ColorFromTColor(picture.textColour));
    const QColor back = ColorFromTColor(picture.backColour);
    for (const GridLabel& label : picture.labels) {
        const QRect box(label.x, label.y, label.width, label.height);
        painter.fillRect(box, back);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, platform::ToQString(label.text));
    }
}

}  // namespace

void PaintGrids(QPainter& painter, const GridArea& area, bool calibrationPanelOpen)
{
    PainterTextMeasure measure(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintPicture(painter, ComputeLatLonGrid(area, measure, calibrationPanelOpen));
    PaintPicture(painter, ComputeProjectedGrid(area, measure, calibrationPanelOpen));
    painter.restore();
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
        [open = std::move(calibrationPanelOpen)](QPainter& painter, const OverlayContext& c) {
            PaintGrids(painter, GridAreaFor(c), open && open());
        },
        true);
}

}  // namespace mapview
