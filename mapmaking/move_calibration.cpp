// Whole-pixel moves of the loaded map's calibration points.
#include "mapmaking/move_calibration.h"

#include "core/string_helpers.h"
#include "data/calibration_engine.h"

namespace mapmaking {

namespace {

void Shift(std::string& text, int delta)
{
    int value = 0;
    if (delta == 0 || app::IsBlank(text) || !app::TryStrToInt(app::TrimBlanks(text), value)) return;
    text = app::Truncated(std::to_string(value + delta), CalPointTextLength);
}

}  // namespace

CalPixelBackup TakeCalPixelBackup()
{
    CalPixelBackup backup;
    for (int n = 1; n <= MaxCalPoints; ++n) {
        const TCalPoint& p = Calibration().CalPoints[static_cast<std::size_t>(n)];
        backup[static_cast<std::size_t>(n)] = {p.x, p.y};
    }
    return backup;
}

void RestoreCalPixelBackup(const CalPixelBackup& backup)
{
    for (int n = 1; n <= MaxCalPoints; ++n) {
        TCalPoint& p = Calibration().CalPoints[static_cast<std::size_t>(n)];
        std::tie(p.x, p.y) = backup[static_cast<std::size_t>(n)];
    }
    CalculateMapCalibration();
}

void MoveCalibrationPixels(int dx, int dy)
{
    for (int n = 1; n <= MaxCalPoints; ++n) {
        TCalPoint& p = Calibration().CalPoints[static_cast<std::size_t>(n)];
        if (!p.include) continue;
        Shift(p.x, dx);
        Shift(p.y, dy);
    }
    CalculateMapCalibration();
}

}  // namespace mapmaking
