// The refresh after received waypoints, shared by every make's downloads.
#include "gps/received_refresh.h"

#include "data/object_stores.h"

namespace gps {

void RefreshReceivedWaypoints()
{
    app::RefreshMapFeatureControls();
    app::StoreMapView().RepaintMap();
    app::StoreSimulator().SimGpsRefresh();
    app::StoreOverview().RefreshOverview();
    app::ShowWaypointCount();
}

}  // namespace gps
