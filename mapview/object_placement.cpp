// Placement arithmetic of the on-map objects (see object_placement.h).
#include "mapview/object_placement.h"

#include <algorithm>
#include <cmath>

#include "core/string_helpers.h"
#include "core/units.h"

namespace mapview {

// Pixel arithmetic for objects drawn over the map: where they sit, how captions and symbols are
// sized, and which image pixel a dropped object marks. Positions on the zoomed map become image
// pixels by dividing by the zoom, and distances in metres become screen pixels by multiplying with
// it. The functions keep no state; results come back as values or through reference parameters.
Placement CentreOnPixel(int x, int y, int width, int height, int scrollX, int scrollY, bool park)
{
    Placement p;
    p.left = x - width / 2 - scrollX;
    p.top = y - height / 2 - scrollY;
    // Without park, far positions are returned as computed.
    if (park && (p.left < -32000 || p.left > 32000 || p.top < -32000 || p.top > 32000)) {
        p.left = p.top = ParkedPosition;
        p.parked = true;
    }
    return p;
}

CaptionPlace CaptionPosition(int displayFormat, int pointerDirection, bool captionShown,
                             const Box& c, int w, int h, int currentLeft, int currentTop)
{
    // Starts from the current position, which stays when no case below applies, such as an unknown
    // pointer direction.
    CaptionPlace p{currentLeft, currentTop, captionShown && displayFormat != 5};
    const int centredLeft = c.left + c.width / 2 - w / 2;
    const int centredTop = c.top - (h - c.height) / 2;
    if (displayFormat >= 0 && displayFormat <= 2) {
        p.left = centredLeft;
        p.top = centredTop;
    } else if (displayFormat == 5) {
        // Format 5 hides the caption and also moves it left of the visible area.
        p.left = -50;
        p.top = 0;
    } else if (displayFormat >= 0 && displayFormat <= 255) {
        switch (pointerDirection) {
        // Directions 0 to 3 put the caption above, below, right and left of the object, touching
        // its box.
        case 0: p.left = centredLeft, p.top = c.top - h; break;
        case 1: p.left = centredLeft, p.top = c.top + c.height; break;
        case 2: p.left = c.left + c.width, p.top = centredTop; break;
        case 3: p.left = c.left - w, p.top = centredTop; break;
        default: break;
        }
    }
    return p;
}

void MeasureCaption(int textWidth, int textHeight, int& width, int& height)
{
    width = textWidth + 6;
    // Odd sizes have a middle pixel to centre on: a text width of 20 gives 26, then 27. The
    // minimum of 13 is odd too, so it can be applied last.
    if (width % 2 == 0) ++width;
    height = textHeight + 2;
    if (height % 2 == 0) ++height;
    width = std::max(width, 13);
}

std::string WaypointCaptionText(int number, int displayFormat, const std::string& name,
                                const std::string& description)
{
    switch (displayFormat) {
    case 0:
    case 5: return std::to_string(number);
    case 2: return std::to_string(number) + "  :  " + name;
    // Trimmed after the cut, so a blank left at character 40 goes too.
    case 6: return core::TrimBlanks(description.substr(0, 40));
    default: return core::TrimBlanks(name);
    }
}

int CanvasSymbolCell(int pixel, int size)
{
    // Also keeps the division below from dividing by zero.
    if (size <= 0) return 0;
    const double f = size / static_cast<double>(SymbolCells);
    return static_cast<int>(std::trunc(pixel / f));
}

SymbolFit FeatureSymbolFit(int width, int height)
{
    SymbolFit fit;
    if (width <= 18 && height <= 18) {
        fit.width = fit.height = SymbolCells;
        return fit;
    }
    fit.scaled = true;
    const double r = width / static_cast<double>(height);
    // The longer side fills the grid and the other keeps the proportion: 40 x 20 takes the full
    // width and half the height. The rest is split to centre it.
    if (r > 1) {
        fit.width = SymbolCells;
        fit.height = core::RoundHalfEven(SymbolCells / r);
    } else {
        fit.width = core::RoundHalfEven(SymbolCells * r);
        fit.height = SymbolCells;
    }
    fit.left = (SymbolCells - fit.width) / 2;
    fit.top = (SymbolCells - fit.height) / 2;
    return fit;
}

// A move of 3 pixels is not yet a drag, 4 in either direction is.
bool DragThresholdPassed(int dx, int dy) { return std::abs(dx) > 3 || std::abs(dy) > 3; }

int MapToImagePixel(int mapPixel, double zoomPercent)
{
    return core::RoundHalfEven(100.0 / zoomPercent * mapPixel);
}

void DroppedImagePixel(DropKind kind, const Box& r, double zoomPercent, int& x, int& y)
{
    // Distance from the box corner to the point the object marks: the corner itself for a comment,
    // fixed offsets for points, the middle for other kinds.
    int dx = 0, dy = 0;
    switch (kind) {
    case DropKind::MapComment: break;
    case DropKind::TrackPoint: dx = dy = 2; break;
    case DropKind::Point: dx = dy = 4; break;
    default: dx = r.width / 2, dy = r.height / 2; break;
    }
    x = MapToImagePixel(r.left + dx, zoomPercent);
    y = MapToImagePixel(r.top + dy, zoomPercent);
}

void DroppedCornerPixel(const Box& r, double zoomPercent, int imageWidth, int imageHeight,
                        int& x, int& y)
{
    x = static_cast<int>(std::trunc(100.0 / zoomPercent * (r.left + r.width / 2)));
    y = static_cast<int>(std::trunc(100.0 / zoomPercent * (r.top + r.height / 2)));
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
    x = std::clamp(x, 0, std::max(imageWidth, 0));
    y = std::clamp(y, 0, std::max(imageHeight, 0));
}

int ProximityRadius(double metres, double metresPerPixel, double zoomPercent)
{
    if (metresPerPixel == 0) return 0;
    // 100 m at 5 m per pixel are 20 image pixels, or 10 on screen at 50 percent.
    return static_cast<int>(std::trunc(metres / metresPerPixel * zoomPercent * 0.01));
}

double ProximityMetres(int distance, const std::string& distanceUnit)
{
    // With mile units the distance is in feet: 100 gives 30.48 m.
    if (core::IsUnit(distanceUnit, "Miles") || core::IsUnit(distanceUnit, "Nautical Miles")) return distance * 0.3048;
    return distance;
}

LabelPlace DistanceLabelPlacement(int xp, int yp, int xc, int yc, int textWidth)
{
    LabelPlace p;
    const int dx = xc - xp, dy = yc - yp;
    // A vertical line has no slope to divide by, so the default place is returned.
    if (dx == 0) return p;
    p.draw = true;
    const int mx = (xc + xp) / 2, my = (yc + yp) / 2;
    double t = std::atan(static_cast<double>(dy) / dx) * 180.0 / M_PI;
    const double rad = t * M_PI / 180.0;
    // Steps back half the text length along the line from its midpoint, which centres the label.
    // atan stays between -90 and 90 degrees, so the text is not upside down.
    p.x = core::RoundHalfEven(mx - std::cos(rad) * textWidth / 2.0);
    p.y = core::RoundHalfEven(my - std::sin(rad) * textWidth / 2.0);
    // Screen y grows downwards, so the sign is turned: dx 10, dy 10 gives 315 degrees, and dx 10,
    // dy -10 gives 45.
    if (dy >= 0) t = 360 - t;
    else t = -t;
    // Shifts the label off the line to its lower side, whichever way the line slopes.
    p.x += (dx > 0) == (dy >= 0) ? -5 : 5;
    p.y += 5;
    p.angle = t;
    return p;
}

int RotatedLabelFontSize(double zoomPercent, bool largeFonts)
{
    // At 20 percent this is 6; at 100 percent 32 is cut to 10, or to 8 with large fonts.
    const int size = core::RoundHalfEven(zoomPercent * 0.01 * 32);
    return largeFonts ? std::clamp(size, 4, 8) : std::clamp(size, 5, 10);
}

}  // namespace mapview
