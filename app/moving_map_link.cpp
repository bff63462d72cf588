/*
 * Connects the moving map engine, then navigation, and installs two callbacks that carry position
 * texts to a 3D viewer. Each callback looks the viewer up anew, so no pointer to it is kept.
 * Leaving closes the input first, then disconnects in reverse order.
 */
#include "app/moving_map_link.h"

#include "elevation/map_3d_export.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/navigation.h"

namespace app {

void JoinMovingMapEngine()
{
    navigation::ConnectMovingMap();
    navigation::ConnectNavigation();
    // Position reports go to a running 3D viewer; none runs unless one installed its channel.
    navigation::Viewer3D().WantsPositions = [] {
        elevation::Viewer3DChannel* viewer = elevation::InstalledViewer3D();
        return viewer && viewer->ViewerPresent();
    };
    navigation::Viewer3D().SendTo3DViewer = [](const std::string& text) {
        if (elevation::Viewer3DChannel* viewer = elevation::InstalledViewer3D()) viewer->Send(100, text);
    };
}

void LeaveMovingMapEngine()
{
    navigation::CloseMovingMapInput();
    navigation::DisconnectNavigation();
    navigation::DisconnectMovingMap();
    navigation::Viewer3D() = {};
}

}  // namespace app
