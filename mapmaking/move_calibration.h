// Moving the loaded map's calibration by whole image pixels, so that the image slides
// under the objects drawn over it, with the backup that Cancel returns to.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "data/map_calibration.h"

namespace mapmaking {

// The pixel texts x and y of calibration points 1..30 (entry 0 unused).
using CalPixelBackup = std::array<std::pair<std::string, std::string>, data::MaxCalPoints + 1>;
CalPixelBackup TakeCalPixelBackup();
// The texts back, the fit recomputed and every object placed by it anew.
void RestoreCalPixelBackup(const CalPixelBackup& backup);

// Adds (dx, dy) to the pixel texts of every included point whose text is not blank,
// recomputes the fit and places every object by it anew. A text that is no whole number is
// left as it is.
void MoveCalibrationPixels(int dx, int dy);

}  // namespace mapmaking
