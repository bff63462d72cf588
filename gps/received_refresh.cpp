// The refreshes after received data, shared by every make's downloads.
#include "gps/received_refresh.h"

#include "data/object_stores.h"
#include "data/track_store.h"

namespace gps {

void RefreshReceivedWaypoints()
{
    data::RefreshMapFeatureControls();
    data::StoreMapView().RepaintMap();
    data::StoreSimulator().SimGpsRefresh();
    data::StoreOverview().RefreshOverview();
    data::ShowWaypointCount();
}

void RefreshReceivedRoutes()
{
    data::StoreLists().RefreshRouteList(true, -1);
    data::StoreOverview().RefreshOverview();
    data::UpdateRouteFileButton(false);
}

void FinishReceivedTrack(int track)
{
    if (track < 1 || track > data::TrackCount) return;
    data::TrackTable[static_cast<std::size_t>(track)].TrackLengthCache = data::TrackLength(track);
    data::TrackHooks().UpdateTrackRow(track);
}

}  // namespace gps
