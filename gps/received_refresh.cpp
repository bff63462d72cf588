// The refresh after received waypoints, shared by every make's downloads.
#include "gps/received_refresh.h"

#include "data/object_stores.h"

namespace gps {

void RefreshReceivedWaypoints()
{
    data::RefreshMapFeatureControls();
    data::StoreMapView().RepaintMap();
    data::StoreSimulator().SimGpsRefresh();
    data::StoreOverview().RefreshOverview();
    data::ShowWaypointCount();
}

}  // namespace gps
