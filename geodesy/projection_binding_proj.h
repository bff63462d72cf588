// The rows of the projection table that PROJ computes (and the Mercator forward in closed
// form), for projection_binding.cpp; everyone else calls ProjectForward / ProjectInverse.
#pragma once

#include "geodesy/projection_binding.h"

namespace geodesy::detail {

using ProjectionForwardFn = bool (*)(int datum, const ProjectionArgs& args, double lat, double lon, double& x,
                                     double& y);
using ProjectionInverseFn = bool (*)(int datum, const ProjectionArgs& args, double x, double y, double& lat,
                                     double& lon);

// The PROJ definitions the projections are computed by.
enum class ProjKind { Sinusoidal, Mercator, Polyconic, Bonne };

// Sinusoidal, Polyconic (inverse) and Bonne, around the central meridian they take.
template <ProjKind Kind>
bool ProjMeridianForward(int datum, const ProjectionArgs& args, double lat, double lon, double& x, double& y);
template <ProjKind Kind>
bool ProjMeridianInverse(int datum, const ProjectionArgs& args, double x, double y, double& lat, double& lon);

// Mercator takes no parameters; its forward is computed in closed form.
bool ProjMercatorForward(int datum, const ProjectionArgs& args, double lat, double lon, double& x, double& y);
bool ProjMercatorInverse(int datum, const ProjectionArgs& args, double x, double y, double& lat, double& lon);

}  // namespace geodesy::detail
