#include "mapview/ui/position_marker_painter.h"

#include "core/ui/color_combo.h"
#include "core/unknown_values.h"
#include "data/map_file.h"
#include "data/place_names.h"
#include "mapview/position_markers.h"

#include <QPainter>

namespace mapview {
namespace {

// White ring, then the crosshair with three rings in the marker's colour.
void DrawCrosshair(QPainter& painter, int x, int y, core::TColor color)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(QRect(QPoint(x - 13, y - 13), QPoint(x + 13, y + 13)));
    painter.setPen(QPen(core::ColorFromTColor(color), 1));
    painter.drawLine(x - 17, y, x + 17, y);
    painter.drawLine(x, y - 17, x, y + 17);
    for (int r : {6, 12, 15}) painter.drawEllipse(QRect(QPoint(x - r, y - r), QPoint(x + r, y + r)));
}

}  // namespace

void DrawPlottedPositionMarkers(QPainter& painter, int x0, int y0)
{
    PositionMarkers& m = ThePositionMarkers();
    painter.save();
    int x = 0, y = 0;
    // (-1, -1) is "none": a position on 1 S or 1 W alone is still one.
    if (!(m.PlottedLat == -1 && m.PlottedLon == -1)) {
        if (MarkerPixel(m.PlottedLat, m.PlottedLon, x, y))
            DrawCrosshair(painter, x - x0, y - y0, m.PlottedPositionColor);
        else
            ForgetPlottedPosition();
    }
    // The place the name search found last.
    if (const data::NameSearchMark& found = data::NameSearchMarkState(); found.Lat != core::NoPosition)
        if (MarkerPixel(found.Lat, found.Lon, x, y)) DrawCrosshair(painter, x - x0, y - y0, m.PlottedPositionColor);
    data::SearchCircle& circle = data::SearchCircleState();
    if (!(circle.Lat == -1 && circle.Lon == -1)) {
        if (MarkerPixel(circle.Lat, circle.Lon, x, y)) {
            x -= x0;
            y -= y0;
            const int d = SearchRadiusPixels(circle.RadiusMetres, data::MapFile().MapMetresPerPixelX,
                                             core::TheMapSession().ZoomPercent);
            if (circle.Draw && d > 0) {
                painter.setPen(QPen(Qt::red, 3));
                painter.setBrush(circle.Hatch ? QBrush(Qt::blue, Qt::FDiagPattern) : QBrush(Qt::NoBrush));
                // The ellipse from (x - d + 1, y - d + 1) to (x + d, y + d), right and bottom excluded.
                painter.drawEllipse(QRect(QPoint(x - d + 1, y - d + 1), QPoint(x + d - 1, y + d - 1)));
            }
            DrawCrosshair(painter, x, y, m.SearchCentreColor);
        } else {
            circle.Lat = circle.Lon = -1;
        }
    }
    painter.restore();
}

}  // namespace mapview
