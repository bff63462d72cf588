// The refreshes after received data, shared by every make's downloads.
#include "gps/received_refresh.h"

#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/transfer_frame.h"

#include <algorithm>

namespace gps {

void RefreshReceivedWaypoints()
{
    data::RefreshMapFeatureControls();
    data::StoreMapView().RepaintMap();
    data::StoreSimulator().SimGpsRefresh();
    data::StoreOverview().RefreshOverview();
    data::ShowWaypointCount();
}

void RefreshReceivedEvents()
{
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::UpdateEventFileButton(false);
}

void RefreshReceivedRoutes()
{
    data::StoreLists().RefreshRouteList(true, -1);
    data::StoreOverview().RefreshOverview();
    data::UpdateRouteFileButton(false);
}

// Returns a constant, so a download can show the message and end in one return statement.
RouteGet ShowRouteMissing()
{
    ShowTransferStatus(TransferText("The selected Route does not exist in the GPS"));
    return RouteGet::Missing;
}

// The route number indexes the table unchecked, so the caller must have tested its range.
bool EmptyReceivedRoute(int route, double now)
{
    data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(route)];
    bool held = r.RoutePointCount != 0;
    // Runs over every slot, not just the counted ones, so a point left beyond the count is cleared
    // too and still makes the answer true. Each point is examined before it is overwritten.
    for (int p = 1; p <= data::RoutePointSlots; ++p) {
        data::RouteWpRecord& point = r.Wprr[static_cast<std::size_t>(p)];
        held = held || point.WaypointNumber != 0 || !point.Name.empty();
        point = data::ClearedRoutePoint(now);
    }
    r.RoutePointCount = 0;
    // Reported even when the route was already empty; only the return value tells the two cases
    // apart.
    data::ObjectDeleted(data::ObjectStore::Routes, route);
    return held;
}

int RoutesHeld(int first, int last)
{
    int held = 0;
    // The limits are cut to the table, so -5..500 reads 0..MaxRouteNumber, and a first above last
    // gives 0. Each comparison adds 1 or 0.
    for (int r = std::max(first, 0); r <= std::min(last, data::MaxRouteNumber); ++r)
        held += data::RouteTable[static_cast<std::size_t>(r)].RoutePointCount > 0;
    return held;
}

void FinishReceivedTrack(int track)
{
    if (track < 1 || track > data::TrackCount) return;
    data::TTrackSlot& slot = data::TrackTable[static_cast<std::size_t>(track)];
    // Worked out before the row is updated below, since the row shows this cached length. It is
    // refreshed for an empty track as well.
    slot.TrackLengthCache = data::TrackLength(track);
    // A track that got no point is the emptied one it was: nothing to save.
    if (slot.PointCount > 0) data::MarkTrackChanged(track);
    data::TrackHooks().UpdateTrackRow(track);
}

}  // namespace gps
