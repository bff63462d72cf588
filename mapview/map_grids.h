// The two grid overlays of the map: the latitude/longitude grid and the "other" grid of the
// position format (UTM, MGRS, the national grids, the user TM grid), computed as pixel
// segments and placed labels. The same computation serves the screen, the printout and
// the saved image; the renderer's grid overlay paints what it returns.
// Lines are cut into ten straight pieces across the drawn area, so a pixel lies within a
// pixel of the projected curve wherever a tenth of the area is nearly straight.
#pragma once

#include "core/globals.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace mapview {

using core::TColor;

// What the picture is drawn for: the mode characters of the grid routines.
enum class DrawTarget : char { Screen = 's', Print = 'p', Image = 'b' };

inline constexpr int MaxGridClipPoints = 100;
inline constexpr int MaxScreenGridLabels = 50;             // per grid
inline constexpr int MaxGridLines = 200;                   // per family of lines
inline constexpr TColor GridDefaultLineColour = 0x00FF00;  // green

// The polygon the grids are clipped to (lat/lon in the grid datum, closed implicitly) and
// whether grids are computed in the display datum.
struct GridState {
    int GridClipCount = 0;
    std::array<double, MaxGridClipPoints> GridClipLat{};
    std::array<double, MaxGridClipPoints> GridClipLon{};
    bool GridDatumConversion = false;
};
GridState& Grids();
void ResetGridState();

// Rebuilds the clip polygon from the neat line (clipToNeatLine) or from 40 points along the
// image edges, and sets GridDatumConversion to convertDatum.
void BuildGridClipPolygon(bool clipToNeatLine, bool convertDatum);

// The part of the map a drawing covers. Pixels are view pixels at the current zoom in
// Screen mode, image pixels otherwise; offset is subtracted from every pixel drawn.
struct GridArea {
    DrawTarget mode = DrawTarget::Screen;
    int offsetX = 0, offsetY = 0;
    int left = 0, top = 0, width = 0, height = 0;                  // image pixels sampled for the extent
    int rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;  // edge-label rectangle
    double printScale = 1.0, labelHeight = 3.0;                    // Print mode only
};
// The visible part of a window scrolled to (h, v) at zoomPercent, showing
// min(client, range) pane pixels.
GridArea ScreenGridArea(int h, int v, int clientWidth, int clientHeight, int hRange, int vRange, double zoomPercent);
// An area of the image drawn at 100 %, its top-left pixel at the origin of the canvas.
GridArea ImageGridArea(DrawTarget mode, int left, int top, int width, int height);

struct GridSegment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // canvas pixels
    TColor colour = GridDefaultLineColour;
    int width = 1;
};
struct GridLabel {
    int x = 0, y = 0, width = 0, height = 0;  // canvas pixels of its box
    std::string text;
};
struct GridPicture {
    std::vector<GridSegment> segments;
    std::vector<GridLabel> labels;
    int fontSize = 8;  // points of "Arial"
    TColor textColour = core::clBlack, backColour = core::clWhite;
};

// Extent of a text on the canvas in a font size; supplied by the painting side.
class GridTextMeasure {
public:
    virtual ~GridTextMeasure() = default;
    virtual std::pair<int, int> Extent(const std::string& text, int fontSize) = 0;
};

// Nothing when the grid is off, has neither lines nor labels, or the calibration panel is
// open (calibrationPanelOpen).
GridPicture ComputeLatLonGrid(const GridArea& area, GridTextMeasure& measure, bool calibrationPanelOpen = false);
GridPicture ComputeProjectedGrid(const GridArea& area, GridTextMeasure& measure, bool calibrationPanelOpen = false);

// Everything the two pictures above depend on, apart from the text measure: the area, the
// grid settings and clip polygon, the zoom, the map's size, calibration and datums, the
// position formats. Equal keys give equal pictures, so a painter may keep the pictures of
// the last key.
std::string GridPicturesKey(const GridArea& area, bool calibrationPanelOpen);

// The label of the other grid's line at value metres, spaces around it.
std::string ProjectedGridLabelText(double value, const std::string& positionFormat, bool noMetres, bool last3Digits);

// The numeric line and label intervals from their texts (upper-cased) and the auto-scale
// flag; they depend on the zoom, so a zoom change parses them again.
void ParseGridIntervals(core::TLatLonGridSettings& grid);
void ParseGridIntervals(core::TOtherGridSettings& grid);

// value rounded to step is whole (to 0.00001).
bool IsGridMultiple(double value, double step);

// Easting and northing of a position in the other grid of positionFormat; zone fixes the UTM
// zone for "utm" and "mgrs". False (and 0, 0) for a format without a grid.
bool ProjectedGridForward(const std::string& positionFormat, const std::string& zone, double lat, double lon,
                          double& easting, double& northing, int datum);
bool ProjectedGridInverse(const std::string& positionFormat, const std::string& zone, double easting, double northing,
                          double& lat, double& lon, int datum);
// The zone text of a position: UTM zone and band, the BNG square letters, the Irish square
// letter; empty otherwise.
std::string ProjectedGridZone(const std::string& positionFormat, double lat, double lon, int datum);

}  // namespace mapview
