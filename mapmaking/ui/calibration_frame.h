// What calibration mode needs of the main window: its calibration strip, and giving up
// and getting back its tools, tool bars, file buttons and menu items. The main window
// installs it; without one the panel stays a window of its own.
#pragma once

class QWidget;

namespace mapmaking {

class CalibrationFrame {
public:
    virtual ~CalibrationFrame() = default;
    // The map tools go up, the file buttons "Map", "Event", "Waypoint", "Track" and
    // "Route" are disabled, tool bar and tool panel hidden, the first 16 menu items and the
    // items the panel disables turned off; content is shown in the calibration strip.
    virtual void ShowCalibrationStrip(QWidget& content, int width) = 0;
    // The reverse; content is handed back to its owner (not deleted).
    virtual void HideCalibrationStrip() = 0;
    // Presses a tool button of the main window ("bMapView", "bZoomWindow") and runs its
    // command, as a click on it would.
    virtual void PressToolButton(const char* name) = 0;
};

CalibrationFrame* InstalledCalibrationFrame();
void InstallCalibrationFrame(CalibrationFrame* frame);  // not owned; nullptr: none

}  // namespace mapmaking
