// Storage of the loaded map's calibration state and its small reset helpers.
#include "data/map_calibration.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "platform/state_reset.h"

#include <algorithm>

namespace data {

namespace detail {
// Holds the one calibration that the program shares, with helpers that read, copy or clear parts
// of it. The projection parameters live in the geodesy module, so a full reset must clear both.
MapCalibration mapCalibration;
}

void ResetState()
{
    detail::mapCalibration = MapCalibration{};
    geodesy::ResetMapProjection();
}
const platform::StateReset mapCalibrationReset{"data/map_calibration", ResetState};

double ManualMagneticVariation()
{
    const auto& text = Calibration().MapMagVariationText;
    if (core::IsBlank(text.degrees) && core::IsBlank(text.minutes)) return core::ParamUnset;
    // Degrees 3 and minutes 30 give 3.5, or -3.5 for west. One blank text is enough to go on; only
    // two blank ones mean unset.
    double value = core::TextToFloat(text.degrees) + core::TextToFloat(text.minutes) / 60;
    if (core::EWKeyword(text.hemisphere) == "W") value = -value;
    return value;
}

void CopyMapUserGrid()
{
    const geodesy::MapProjectionParams& p = geodesy::MapProjection();
    core::TheMapSession().UserGridLat0 = p.ProjOriginLat;
    core::TheMapSession().UserGridLon0 = p.ProjCentralMeridian;
    core::TheMapSession().UserGridK0 = p.ProjScaleFactor;
    core::TheMapSession().UserGridX0 = p.ProjFalseEasting;
    core::TheMapSession().UserGridY0 = p.ProjFalseNorthing;
}

void ClearCalibrationPoints(int count)
{
    count = std::clamp(count, 0, MaxCalPoints);
    // Starts at 1 because entry 0 is unused; the clamp keeps the index inside the table.
    for (int i = 1; i <= count; ++i) Calibration().CalPoints[i] = TCalPoint{};
}

void ResetProjectionParams() { geodesy::ResetMapProjection(); }

}  // namespace data
