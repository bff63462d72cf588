// Storage of the loaded map's projection parameters.
#include "geodesy/map_projection.h"

namespace geodesy::detail {
MapProjectionParams mapProjection;
}  // namespace geodesy::detail
