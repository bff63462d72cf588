// Storage of the loaded map's calibration state and its small reset helpers.
#include "data/map_calibration.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"

#include <algorithm>

namespace mapmaking {

namespace detail {
MapCalibration mapCalibration;
}

void ResetState()
{
    detail::mapCalibration = MapCalibration{};
    geodesy::ResetMapProjection();
}

double ManualMagneticVariation()
{
    const auto& text = Calibration().MapMagVariationText;
    if (app::IsBlank(text.degrees) && app::IsBlank(text.minutes)) return app::ParamUnset;
    double value = app::TextToFloat(text.degrees) + app::TextToFloat(text.minutes) / 60;
    if (text.hemisphere == app::ResourceString("W")) value = -value;
    return value;
}

void CopyMapUserGrid()
{
    const geodesy::MapProjectionParams& p = geodesy::MapProjection();
    app::TheMapSession().UserGridLat0 = p.ProjOriginLat;
    app::TheMapSession().UserGridLon0 = p.ProjCentralMeridian;
    app::TheMapSession().UserGridK0 = p.ProjScaleFactor;
    app::TheMapSession().UserGridX0 = p.ProjFalseEasting;
    app::TheMapSession().UserGridY0 = p.ProjFalseNorthing;
}

void ClearCalibrationPoints(int count)
{
    count = std::clamp(count, 0, MaxCalPoints);
    for (int i = 1; i <= count; ++i) Calibration().CalPoints[i] = TCalPoint{};
}

void ResetProjectionParams() { geodesy::ResetMapProjection(); }

}  // namespace mapmaking
