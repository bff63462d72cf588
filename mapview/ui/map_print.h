// A print run of the map: the image area of the chosen mode, fitted to pages or to a true
// 1:n scale, tiled over pages of one document, each page drawn in strips of at most
// 1000 x 1000 image pixels through the map renderer, with the point objects drawn on the
// printer's own canvas over the strips.
#pragma once

#include "mapview/map_print_layout.h"

#include <QPoint>

#include <functional>
#include <string>

class QPainter;

namespace images {
struct Bitmap;
}
namespace platform {
class PrintDevice;
}

namespace mapview {

class MapRenderer;

// The Print Map window's settings for one run.
struct MapPrintRequest {
    MapPrintMode mode = MapPrintMode::WindowFit;
    bool landscape = false;
    bool colourObjects = false;
    std::string scaleText;  // the 1:n denominator as typed ("50,000")
    bool noImage = false;
    double routeLineWidth = 0.4, trackLineWidth = 0.4;  // mm
    ImageRect selection;                                // left, top, right, bottom in image pixels
    int pagesWide = 1, pagesDeep = 1;
    double objectScale = 1.0;
    double gridLabelHeight = 3.0;  // mm
    int fromPage = 0, toPage = 0;  // the pages chosen in the print dialog, from 1; 0: from the first, to the last
};

// The map as it is loaded and shown.
struct MapPrintScene {
    std::string imageFileName, mapName;
    int imageWidth = 0, imageHeight = 0;  // full-resolution pixels
    double metresPerPixel = 0;
    WindowArea window;
    bool pluginLoaded = false, readsRegions = false;
    const images::Bitmap* mapBitmap = nullptr;
};

// Where a page's point objects go: the image pixel at the page's top-left prints at
// `margin` (printer pixels), `scale` printer pixels per image pixel.
struct PagePlacement {
    QPoint origin, margin;
    double scale = 1, pixelsPerMm = 1, objectScale = 1;
    bool colour = false;
    // Lets the event loop run between the kinds of objects; true stops the drawing.
    std::function<bool()> aborted;
};

// What the run needs of the program around it.
struct MapPrintHost {
    std::function<void(const std::string&)> Status;  // the first panel of the status bar
    // Lets the event loop run; true when Esc asked the run to stop.
    std::function<bool()> Aborted;
    // The point objects on the printer canvas (clipped to the page's printed rectangle);
    // unset: they are drawn into the strips as the screen draws them.
    std::function<void(QPainter&, const PagePlacement&)> PointObjectsOnPage;
};

// The whole run; returns the number of pages printed.
int PrintMapToScale(platform::PrintDevice& device, MapRenderer& renderer, const MapPrintRequest& request,
                    const MapPrintScene& scene, const MapPrintHost& host);

}  // namespace mapview
