// Proximity circles and rotated labels (see object_canvas.h).
#include "mapview/ui/object_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/core/globals.h"
#include "app/map_commands.h"
#include "app/map_pixel.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "data/polygons.h"
#include "mapview/object_placement.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"

namespace mapview {

void DrawProximityCircles(QPainter& painter, const std::string& mode, int xOffset, int yOffset,
                          double zoomPercent)
{
    const double metresPerPixel = data::MapMetresPerPixelX;
    if (metresPerPixel == 0) return;
    const bool imagePixels = mode == "print" || mode == "save";
    const data::PolyPoint outline[4] = {
        {data::MapOutlineLon[0], data::MapOutlineLat[0]}, {data::MapOutlineLon[1], data::MapOutlineLat[1]},
        {data::MapOutlineLon[2], data::MapOutlineLat[2]}, {data::MapOutlineLon[3], data::MapOutlineLat[3]}};
    painter.save();
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(QBrush(Qt::blue, Qt::BDiagPattern));
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& wp = data::WaypointTable[n];
        if (wp.ProximityDistance <= 0 || !data::IsUsedSlot(wp)) continue;
        if (!data::PointInArea(4, outline, wp.Lon, wp.Lat)) continue;
        int x = app::LatLonToMapX(wp.Lat, wp.Lon), y = app::LatLonToMapY(wp.Lat, wp.Lon);
        if (imagePixels) x = MapToImagePixel(x, zoomPercent), y = MapToImagePixel(y, zoomPercent);
        x -= xOffset, y -= yOffset;
        if (std::abs(x) > 32000 || std::abs(y) > 32000) continue;
        const double metres = ProximityMetres(wp.ProximityDistance, app::DistanceUnit);
        const int r = ProximityRadius(metres, metresPerPixel, imagePixels ? 100.0 : zoomPercent);
        painter.drawEllipse(QRect(x - r + 1, y - r + 1, 2 * r - 2, 2 * r - 2));
    }
    painter.restore();
}

void DrawRotatedLabel(QPainter& painter, int x, int y, const std::string& text, double angle,
                      int backColor, double zoomPercent)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool large = screen && screen->logicalDotsPerInch() > 96;
    QFont font("Arial");
    font.setBold(true);
    font.setPointSize(RotatedLabelFontSize(zoomPercent, large));
    const bool dark = backColor == 0x800000 || backColor == 0x800080 || backColor == 0x000080 || backColor == 0;
    const QString label = platform::ToQString(text);
    const QFontMetrics metrics(font);
    painter.save();
    painter.translate(x, y);
    painter.rotate(-angle);
    const QRect box(0, 0, metrics.horizontalAdvance(label), metrics.height());
    if (!dark) painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(box, ColorFromTColor(backColor));
    painter.setFont(font);
    painter.setPen(dark ? Qt::white : Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
    painter.restore();
}

}  // namespace mapview
