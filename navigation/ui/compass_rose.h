// The compass rose: a graduated bearing ring turned to true north, magnetic north or the
// course, drawn on the map window ("map"), on the printed map ("print") and round the
// moving-map position (any other mode) with the map session's CompassRose.
#pragma once

#include "geodesy/magnetic_variation.h"

#include <string>

class QPainter;

namespace navigation {

// The turn of the ring in degrees: a direction that is one of the list's choices ("True
// North", "Magnetic North", "Course", or the language's texts for them) decides; another
// text is searched for "True", "Magnetic" and "Course" in this order and the last word
// found decides, wherever it stands in the text; a text with none of them turns it by 0.
double CompassRoseTurn(const std::string& direction, double course, double variation, double northAngle);

struct CompassRosePlace {
    std::string mode;  // "map", "print" or another ("mm")
    int offsetX = 0, offsetY = 0;
    int x = 0, y = 0;  // image pixel at 100 % ("map", "print") or canvas pixel
    double course = 0;
    double variation = geodesy::kNoMagneticVariation;  // none given: the variation at the cursor's position
    double zoomPercent = 100;
    double northAngle = 0;  // map up against true north
};
void DrawCompassRose(QPainter& p, const CompassRosePlace& place);

}  // namespace navigation
