// Placement arithmetic of the on-map objects, free of any window: where a control and a
// waypoint caption go, the caption text and size, symbol scaling, the drag threshold, the
// image pixel an object is dropped on, the corner marks kept on the image, proximity
// radii and the place of the distance-bearing label.
#pragma once

#include <string>

namespace mapview {

inline constexpr int ParkedPosition = -32000;  // controls placed beyond +-32000 go here
inline constexpr int SymbolCells = 17;         // symbol images are 17 x 17 cells
inline constexpr int TransparentCell = -777;   // a symbol cell that is not drawn
inline constexpr int TransparentBackColor = 0xC8C7C6;  // "no background, no frame"

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

// Top-left corner of a control of the given size centred on map pixel (x, y), less the
// scroll position (pane pixels). With park, a corner outside -32000..32000 on either axis
// puts the control at (-32000, -32000) and sets parked.
struct Placement {
    int left = 0, top = 0;
    bool parked = false;
};
Placement CentreOnPixel(int x, int y, int width, int height, int scrollX, int scrollY, bool park);

// The waypoint caption's place beside its control (bounds in any one coordinate system).
// Formats 0-2 centre it on the control, 5 hides it at (-50, 0), 3, 4 and 6-255 put it
// above, below, right or left by the pointer direction (0..3), above 255 it stays where
// it is (current). Halves are truncated toward zero.
struct CaptionPlace {
    int left = 0, top = 0;
    bool visible = false;
};
CaptionPlace CaptionPosition(int displayFormat, int pointerDirection, bool captionShown,
                             const Box& control, int captionWidth, int captionHeight,
                             int currentLeft, int currentTop);

// Caption size from its text extent: width + 6 and height + 2, each made odd by adding 1
// when even; the width is at least 13.
void MeasureCaption(int textWidth, int textHeight, int& width, int& height);

// Caption text of waypoint number by display format: 0 and 5 the number, 2 number, "  :  ",
// name, 6 the first 40 characters of the description trimmed, others the trimmed name.
std::string WaypointCaptionText(int number, int displayFormat, const std::string& name,
                                const std::string& description);

// Source cell of a target pixel when a 17-cell symbol is drawn over size pixels.
inline int SymbolCell(int pixel, int size) { return size > 0 ? pixel * SymbolCells / size : 0; }
// Canvas drawing of a symbol of size pixels: cell Trunc(pixel / (size / 17)).
int CanvasSymbolCell(int pixel, int size);

// How a map feature's symbol bitmap of width x height fills the 17 x 17 control: bitmaps
// up to 18 pixels each way are drawn as they are; larger ones are scaled keeping their
// proportions and centred (halves to even), with fuchsia as the transparent colour.
struct SymbolFit {
    bool scaled = false;
    int left = 0, top = 0, width = 0, height = 0;
};
SymbolFit FeatureSymbolFit(int width, int height);

// A press followed by a move drags once the move exceeds 3 pixels on either axis.
bool DragThresholdPassed(int dx, int dy);

// Image pixel (100 %) of a map pixel at zoom: Round(100 / zoom x value), halves to even.
int MapToImagePixel(int mapPixel, double zoomPercent);

// Kinds of dropped object and the point of their dragged rectangle that gives the new
// position: comment top-left, waypoint, event and feature the centre, a track point 2
// pixels in, a point 4 pixels in.
enum class DropKind { Waypoint, Event, MapFeature, MapComment, TrackPoint, Point };
void DroppedImagePixel(DropKind kind, const Box& mapRect, double zoomPercent, int& x, int& y);

// A corner mark dropped with its rectangle at mapRect (map pixels): the image pixel under
// its centre (truncated), kept within 0..imageWidth and 0..imageHeight.
void DroppedCornerPixel(const Box& mapRect, double zoomPercent, int imageWidth,
                        int imageHeight, int& x, int& y);

// Proximity circle radius in pixels: metres / metresPerPixel, at the zoom on screen
// (truncated); 0 without a map scale.
int ProximityRadius(double metres, double metresPerPixel, double zoomPercent);
// A waypoint's proximity distance in metres: feet for the "Miles" and "Nautical Miles"
// distance units, metres otherwise.
double ProximityMetres(int distance, const std::string& distanceUnit);

// The distance-bearing label on the line from the previous pixel (xp, yp) to the current
// one: none for a vertical line; otherwise its start and the text angle in degrees.
struct LabelPlace {
    bool draw = false;
    int x = 0, y = 0;
    double angle = 0.0;
};
LabelPlace DistanceLabelPlacement(int xp, int yp, int xc, int yc, int textWidth);

// Font size of a rotated label at the zoom: Round(zoom x 0.32) within 5..10 (4..8 with
// large fonts).
int RotatedLabelFontSize(double zoomPercent, bool largeFonts);

}  // namespace mapview
