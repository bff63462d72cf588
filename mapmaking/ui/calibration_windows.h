// The window side of calibration mode: the panel in the main window's strip, the marks
// of the calibration points on the map, the pick of a point by a click on the image, and
// the two menu commands that start the mode.
#pragma once

class QPainter;

namespace mapview {
struct OverlayContext;
}

namespace mapmaking {

class TfmCalpanel;

// Installs the windows for the mode and the map click pick, and registers
// "LoadBitmap1Click" and "CheckCalibration1Click".
void RegisterCalibrationCommands();
// The panel while the mode lasts, else nullptr.
TfmCalpanel* CalibrationPanel();

// In calibration mode: rings and numbers of the calibration points with both pixel texts
// (points 1..9 from the panel, 10..30 from the map), and the corner markers when shown.
// Outside it, with the "showcalpoints.dat" marker: the map's points with position labels.
void PaintCalibrationMarks(QPainter& painter, const mapview::OverlayContext& context);
// The calibration points on the overview's thumbnail (scaleX x scaleY image pixels a
// pixel) while the calibration panel is up: filled dots of radius 2 with their numbers, red
// when included, navy otherwise.
void PaintOverviewCalibrationPoints(QPainter& painter, double scaleX, double scaleY);

}  // namespace mapmaking
