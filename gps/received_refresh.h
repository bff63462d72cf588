// What the windows show again after waypoints came from a receiver.
#pragma once

namespace gps {

// The map-feature controls, the map, the simulated GPS screen, the overview and the
// waypoint count.
void RefreshReceivedWaypoints();

}  // namespace gps
