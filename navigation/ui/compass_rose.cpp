// Drawing of the compass rose.
#include "navigation/ui/compass_rose.h"

#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "core/units.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"
#include "data/map_calibration.h"
#include "mapview/map_click_actions.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace navigation {

// Draws a graduated ring whose bearings are all shifted by one turn angle. DrawCompassRose takes
// sizes, widths and colours from the map session, works out the centre for the mode, settles the
// variation and then asks CompassRoseTurn for the turn. Ticks, labels and cross arms get their
// pixels from one local function of bearing and radius, so the turn is applied in a single place.
// CompassRoseTurn itself uses no drawing or session state.
double CompassRoseTurn(const std::string& direction, double course, double variation, double northAngle)
{
    // One of the list's choices, in English or in the language; otherwise the words looked
    // for in this order, each word found overriding the one before.
    const std::pair<const char*, double> choices[] = {{"True North", 0.0}, {"Magnetic North", variation}, {"Course", course}};
    for (const auto& [choice, value] : choices)
        if (core::IsUnit(direction, choice)) return value - northAngle;
    double turn = 0;
    const std::pair<std::string, double> words[] = {{core::ResourceString("True"), 0.0},
                                                    {core::ResourceString("Magnetic"), variation},
                                                    {core::ResourceString("Course"), course}};
    // No early exit: with course 90, variation 5 and northAngle 10, a text holding both "Magnetic"
    // and "Course" first gives -5 and ends at 80.
    for (const auto& [word, value] : words)
        if (direction.find(word) != std::string::npos) turn = value - northAngle;
    return turn;
}

void DrawCompassRose(QPainter& p, const CompassRosePlace& place)
{
    const core::TCompassRose& rose = core::TheMapSession().CompassRose;
    const int r = rose.Size;
    if (r <= 0) return;
    int fontSize = 8, lineWidth = rose.LineWidth, circleWidth = rose.CircleWidth;
    int cx = place.x, cy = place.y;
    if (place.mode == "print") {
        fontSize = 14;
        lineWidth *= 2;
        circleWidth *= 2;
        cx = place.x - place.offsetX;
        cy = place.y - place.offsetY;
    } else if (place.mode == "map") {
        // The zoom applies before the offset, which is in zoomed pixels: x 400 at 50 % with
        // offsetX 100 gives 200 - 100 = 100.
        cx = static_cast<int>(std::lround(place.x * place.zoomPercent / 100)) - place.offsetX;
        cy = static_cast<int>(std::lround(place.y * place.zoomPercent / 100)) - place.offsetY;
    }
    double variation = place.variation;
    // The fallback uses the cursor's position, not the place the rose is drawn at.
    if (variation == geodesy::kNoMagneticVariation)
        variation = geodesy::MagneticVariationAt(mapview::MapClicks().CursorLatitude,
                                                 mapview::MapClicks().CursorLongitude, data::ManualMagneticVariation());
    const double turn = CompassRoseTurn(rose.Direction, place.course, variation, place.northAngle);
    // Bearing 0 points up and y grows downwards, hence the minus before the cosine: with turn 0,
    // bearing 90 at distance 100 lies at (cx + 100, cy).
    const auto at = [&](int bearing, double d) {
        double t = bearing + turn;
        if (t < 0) t += 360;
        if (t > 360) t -= 360;
        t *= std::numbers::pi / 180.0;
        return QPoint(static_cast<int>(std::lround(cx + d * std::sin(t))),
                      static_cast<int>(std::lround(cy - d * std::cos(t))));
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    QFont font("Arial", fontSize);
    font.setBold(true);
    p.setFont(font);
    const QColor lineColour = core::ColorFromTColor(rose.LineColor);
    // Width 0 must skip the block, since a QPen of width 0 still draws a one-pixel line. The
    // labels go with the lines.
    if (lineWidth > 0) {
        p.setPen(QPen(lineColour, lineWidth));
        const QFontMetrics metrics(font);
        for (int b = 0; b < 360; b += 30) {
            p.drawLine(at(b, r - 30), at(b, r + 10));
            const QString text = QString::number(b);
            const QPoint c = at(b, r + 25);
            const int w = metrics.horizontalAdvance(text), h = metrics.height();
            p.drawText(QRect(c.x() - w / 2, c.y() - h / 2, w, h), Qt::AlignCenter, text);
        }
        for (int b = 0; b < 360; b += 10) p.drawLine(at(b, r - 10), at(b, r + 10));
        // One degree at radius 200 spans about 3.5 pixels; smaller rings get a tick every second
        // degree to keep them apart.
        const int step = r < 200 ? 2 : 1;
        for (int b = 0; b < 360; b += step) {
            p.drawLine(at(b, r - 10), at(b, r));
            // Both steps hit 0, 90, 180 and 270. The arms start 10 pixels out, leaving the centre
            // open.
            if (rose.CrossLength > 0 && b % 90 == 0) p.drawLine(at(b, 10), at(b, rose.CrossLength));
        }
    }
    if (circleWidth > 0) {
        p.setPen(QPen(core::ColorFromTColor(rose.CircleColor), circleWidth));
        p.drawEllipse(QPoint(cx, cy), r, r);
        p.drawEllipse(QPoint(cx, cy), r - 10, r - 10);
    }
    p.restore();
}

}  // namespace navigation
