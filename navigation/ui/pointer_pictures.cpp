// Painting of the position pointer's outline, on the map and as pictures.
#include "navigation/ui/pointer_pictures.h"

#include "core/globals.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace navigation {

// Turns pointer outlines into drawings, either on a given painter or as a set of square pictures.
// PointerPictures reads the three user files, takes the shape of each kind and has it scaled,
// centred and drawn through this same function, so pictures and direct drawing share one look.
// Each point is shifted by (left, top), and drawPolygon closes the outline.
void DrawPointerPolygon(QPainter& p, const TPointerPolygon& polygon, int left, int top, const QColor& fill)
{
    QPolygon outline;
    for (const TPoint& pt : polygon) outline << QPoint(left + pt.x, top + pt.y);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawPolygon(outline);
}

namespace {

struct Extent {
    int left = 0, top = 0, right = 0, bottom = 0;  // the outline closes through the position
};

Extent ExtentOf(const auto& points)
{
    Extent e;
    for (const TPoint& pt : points) {
        e.left = std::min(e.left, pt.x);
        e.right = std::max(e.right, pt.x);
        e.top = std::min(e.top, pt.y);
        e.bottom = std::max(e.bottom, pt.y);
    }
    return e;
}

QPixmap PointerPicture(int kind, const std::vector<TPoint>& shape, int side, const QColor& fill)
{
    // Spans as doubles: a user file may hold any whole numbers.
    const Extent e = ExtentOf(shape);
    // At least 1, so that an empty or single-point shape does not divide by zero below. With side
    // 32 and span 60 the scale is 30 / 60 = 0.5.
    const double span = std::max({static_cast<double>(e.right) - e.left, static_cast<double>(e.bottom) - e.top, 1.0});
    const TPointerPolygon polygon = RotatedPointerPolygon(shape, kind, (side - 2) / span, 0, 0.0);
    const Extent drawn = ExtentOf(polygon);
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Centres the drawn extent: for side 32 and an extent of 0..20, left is (31 - 20) / 2 = 5.
    DrawPointerPolygon(p, polygon, (side - 1 - drawn.left - drawn.right) / 2, (side - 1 - drawn.top - drawn.bottom) / 2,
                       fill);
    return picture;
}

}  // namespace

QList<QPixmap> PointerPictures(int side, const QColor& fill)
{
    // Slot 0 stays empty so that the index equals the user file's number.
    std::array<TUserPointer, 4> users{};
    for (int n = 1; n <= 3; ++n)
        users[static_cast<std::size_t>(n)] = ReadUserPointerFile(core::TheProgramFiles().ProgramFolder, n);
    QList<QPixmap> pictures;
    for (int kind = 1; kind <= PointerKindCount; ++kind)
        pictures.push_back(PointerPicture(kind, PointerShape(kind, users), side, fill));
    return pictures;
}

}  // namespace navigation
