// The moving map's engine side as the receiver link joins it: the fixes to the moving map
// and its map change, navigation's checks, and the positions to a running 3D viewer. The
// windows' side (the hosts, the regional map window) is the receiver link's own
// (app/ui/gps_link.h). Tests of the moving map join it here, as the program does.
#pragma once

namespace app {

void JoinMovingMapEngine();
// Takes the joins down again, the moving map's input closed first.
void LeaveMovingMapEngine();

}  // namespace app
