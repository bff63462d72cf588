// Whole-pixel moves of the loaded map's calibration points.
#include "mapmaking/move_calibration.h"

#include "core/string_helpers.h"
#include "data/calibration_engine.h"
#include "data/map_calibration_change.h"

namespace mapmaking {

namespace {

// Reads the text as a whole number, adds the shift and writes it back: "120" moved by -5 becomes
// "115". A shift of 0 returns early, so the text keeps its exact spelling.
void Shift(std::string& text, int delta)
{
    int value = 0;
    if (delta == 0 || core::IsBlank(text) || !core::TryStrToInt(core::TrimBlanks(text), value)) return;
    text = core::Truncated(std::to_string(value + delta), data::CalPointTextLength);
}

}  // namespace

// Keeps texts and not numbers, so blank or unreadable entries come back exactly as they were.
// Excluded points are saved too.
CalPixelBackup TakeCalPixelBackup()
{
    CalPixelBackup backup;
    for (int n = 1; n <= data::MaxCalPoints; ++n) {
        const data::TCalPoint& p = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
        backup[static_cast<std::size_t>(n)] = {p.x, p.y};
    }
    return backup;
}

void RestoreCalPixelBackup(const CalPixelBackup& backup)
{
    for (int n = 1; n <= data::MaxCalPoints; ++n) {
        data::TCalPoint& p = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
        std::tie(p.x, p.y) = backup[static_cast<std::size_t>(n)];
    }
    data::CalculateMapCalibration();
    data::MapCalibrationChanged();
}

void MoveCalibrationPixels(int dx, int dy)
{
    for (int n = 1; n <= data::MaxCalPoints; ++n) {
        data::TCalPoint& p = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
        if (!p.include) continue;
        Shift(p.x, dx);
        Shift(p.y, dy);
    }
    // The fit has to be recomputed before the change is announced, because the objects are placed
    // by the new fit.
    data::CalculateMapCalibration();
    data::MapCalibrationChanged();
}

}  // namespace mapmaking
