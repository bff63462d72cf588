// The main window's side of calibration mode: the strip at its left that holds the
// calibration panel, and giving up its tools, tool bars, file buttons and menu meanwhile.
#pragma once

namespace app {

class TfmMainForm;

void InstallCalibrationStrip(TfmMainForm& form);
void UninstallCalibrationStrip();

}  // namespace app
