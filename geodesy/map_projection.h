// The projection parameters of the loaded map, as its map file gives them. The "user"
// grid and the map projections read them; map opening and calibration set them.
// core::ParamUnset in any of them means "not set".
#pragma once

#include "core/unknown_values.h"

#include <cstdint>

namespace geodesy {
inline constexpr double UtmCentralMeridianUnset = 7777.0;
// core::ParamUnset for the two whole-number parameters, satellite and path.
inline constexpr std::int32_t ProjIntParamUnset = static_cast<std::int32_t>(core::ParamUnset);

struct MapProjectionParams {
    double ProjOriginLat = core::ParamUnset;
    double ProjCentralMeridian = core::ParamUnset;
    double ProjScaleFactor = core::ParamUnset;
    double ProjFalseEasting = core::ParamUnset;
    double ProjFalseNorthing = core::ParamUnset;
    double ProjStdParallel1 = core::ParamUnset;
    double ProjStdParallel2 = core::ParamUnset;
    double ProjHeight = core::ParamUnset;
    std::int32_t ProjSatellite = ProjIntParamUnset;
    std::int32_t ProjPath = ProjIntParamUnset;
    // Central meridian the "(UTM)" projection uses for this map; 7777 = not fixed.
    double MapUtmCentralMeridian = UtmCentralMeridianUnset;
};

namespace detail {
extern MapProjectionParams mapProjection;
}

// The one loaded map's parameters.
inline MapProjectionParams& MapProjection() { return detail::mapProjection; }

// Every parameter back to "not set" and the UTM meridian to "not fixed".
inline void ResetMapProjection() { detail::mapProjection = MapProjectionParams{}; }

}  // namespace geodesy
