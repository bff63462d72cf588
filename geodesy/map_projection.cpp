// Storage of the loaded map's projection parameters.
#include "geodesy/map_projection.h"
#include "platform/state_reset.h"

namespace geodesy::detail {
MapProjectionParams mapProjection;
const platform::StateReset mapProjectionReset{"geodesy/map_projection", ResetMapProjection};
}  // namespace geodesy::detail
