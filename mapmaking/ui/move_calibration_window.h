// TfmMoveCal ("Move Map Calibration"): arrow buttons that slide the loaded map's
// calibration by whole pixels; Save writes the map file, every close returns to the
// calibration of the opening or of the last Save.
#pragma once

#include <QWidget>

#include "mapmaking/move_calibration.h"

class QSpinBox;
class QToolButton;

namespace mapmaking {

class TfmMoveCal : public QWidget {
public:
    explicit TfmMoveCal(QWidget* parent = nullptr);  // FormCreate

    QSpinBox* spDpixel = nullptr;         // "Move Units"
    QToolButton* SpeedButton1 = nullptr;  // up
    QToolButton* SpeedButton2 = nullptr;  // down
    QToolButton* SpeedButton8 = nullptr;  // left
    QToolButton* SpeedButton5 = nullptr;  // right

    // A move by n = "Move Units" pixels: x or y of the points, and the map view's scroll.
    void Move(int dx, int dy);
    void bSave1Click();

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose

private:
    CalPixelBackup backup_;
    bool savedAtOpening_ = true;  // the map file button's state when the window opened
};

// Closes the window when it is open (Cancel: the calibration of its opening comes back),
// before the loaded map gives way to another or is recalibrated.
void CloseMoveCalibrationWindow();

}  // namespace mapmaking
