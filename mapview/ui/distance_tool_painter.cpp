// Drawing of the distance-bearing tool (see distance_tool_painter.h).
#include "mapview/ui/distance_tool_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "core/globals.h"
#include "data/map_pixel.h"
#include "mapview/distance_tool.h"
#include "mapview/object_placement.h"
#include "mapview/ui/object_canvas.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"

namespace mapview {
namespace {

// Draws the distance tool's leg and the marked-position cross on a painter it is given. Positions
// are turned from latitude and longitude into map pixels, for print and save further into image
// pixels, and then moved by the offsets. Lines and crosses are drawn twice, a wide stroke below a
// thin one, except the marked position's single cross. The tool state is only read, and the
// painter's own state is saved and restored around the drawing.
constexpr int kGray = 0x808080, kSilver = 0xC0C0C0, kNavy = 0x800000, kMaroon = 0x000080;

// Leaves its pen set on the painter, so callers wrap it in save and restore. At (100, 50) the arms
// run from x 90 to 110 and from y 40 to 60.
void Cross(QPainter& p, QPoint at, int color, int width)
{
    p.setPen(QPen(ColorFromTColor(color), width));
    p.drawLine(at.x() - 10, at.y(), at.x() + 10, at.y());
    p.drawLine(at.x(), at.y() - 10, at.x(), at.y() + 10);
}

QPoint ToolPixel(const LatLon& pos, bool imagePixels, double zoom, int xOffset, int yOffset)
{
    int x = data::LatLonToMapX(pos.Lat, pos.Lon), y = data::LatLonToMapY(pos.Lat, pos.Lon);
    if (imagePixels) x = MapToImagePixel(x, zoom), y = MapToImagePixel(y, zoom);
    // The offsets come off after the conversion, so they must be in the same pixels as the mode:
    // image pixels for print and save, map pixels otherwise.
    return QPoint(x - xOffset, y - yOffset);
}

}  // namespace

void DrawMarkedPositionCross(QPainter& painter, int xOffset, int yOffset, int color)
{
    if (!DistanceTool().MarkedPosition.IsSet()) return;
    const QPoint at(data::LatLonToMapX(DistanceTool().MarkedPosition.Lat, DistanceTool().MarkedPosition.Lon) - xOffset,
                    data::LatLonToMapY(DistanceTool().MarkedPosition.Lat, DistanceTool().MarkedPosition.Lon) - yOffset);
    painter.save();
    Cross(painter, at, color, 3);
    painter.restore();
}

void DrawDistanceBearingLine(QPainter& painter, const std::string& mode, int xOffset, int yOffset,
                             int color, double zoomPercent)
{
    const auto& buttonDown = DistanceHooks().MarkPositionButtonDown;
    // The hook may be unset, and calling an empty one would throw; it then counts as a button that
    // is up.
    if (!buttonDown || !buttonDown()) return;
    int lineColor = core::clRed, crossColor = core::clBlue;
    // Gray replaces both thin-stroke colours; any other value of color leaves them red and blue.
    if (color == kGray) lineColor = crossColor = kGray;
    const bool imagePixels = mode == "print" || mode == "save";
    const bool hasPrevious = DistanceTool().PreviousDistanceOrigin.IsSet(),
               hasCurrent = DistanceTool().DistanceOrigin.IsSet();
    // Computed even for a position that is not set; the flags above keep such a point from being
    // drawn.
    const QPoint previous =
        ToolPixel(DistanceTool().PreviousDistanceOrigin, imagePixels, zoomPercent, xOffset, yOffset);
    const QPoint current = ToolPixel(DistanceTool().DistanceOrigin, imagePixels, zoomPercent, xOffset, yOffset);
    painter.save();
    if (hasPrevious && hasCurrent) {
        painter.setPen(QPen(ColorFromTColor(kSilver), 3));
        painter.drawLine(previous, current);
        painter.setPen(QPen(ColorFromTColor(lineColor), 1));
        painter.drawLine(previous, current);
        if (core::TheSettings().ShowLegDetails) {
            const std::string text =
                DistanceLabelText(DistanceTool().PreviousDistanceOrigin, DistanceTool().DistanceOrigin);
            QFont font("Arial");
            font.setBold(true);
            // The placement needs the text's width in pixels, measured in bold Arial, and may
            // decide that no label is drawn.
            const int width = QFontMetrics(font).horizontalAdvance(platform::ToQString(text));
            const LabelPlace place =
                DistanceLabelPlacement(previous.x(), previous.y(), current.x(), current.y(), width);
            if (place.draw) DrawRotatedLabel(painter, place.x, place.y, text, place.angle, zoomPercent);
        }
    }
    if (hasPrevious) {
        Cross(painter, previous, kNavy, 3);
        Cross(painter, previous, crossColor, 1);
    }
    if (hasCurrent) {
        // As the end of a leg this cross is maroon and red, to differ from the navy and blue
        // start. A lone position takes the start's colours.
        Cross(painter, current, hasPrevious ? kMaroon : kNavy, 3);
        Cross(painter, current, hasPrevious ? lineColor : crossColor, 1);
    }
    painter.restore();
}

}  // namespace mapview
