// The track and point stores tell the Track Control and Point Control windows and the map
// about changed data; the fuzz targets have no windows, so the slots are filled with
// nothing to do.
#pragma once

#include "data/point_sets.h"
#include "data/track_store.h"

inline void FillIdleStoreHooks()
{
    data::TrackStoreHooks& tracks = data::TrackHooks();
    tracks.UpdateTrackRow = [](int) {};
    tracks.RefreshTrackList = [] {};
    tracks.ShowTracksOnMap = [] {};
    tracks.TurnOffActiveTrackPoints = [] {};
    tracks.MapCreateTrackChanged = [] {};
    tracks.RepositionTrackPointControls = [] {};
    data::PointSetHooks& points = data::PointHooks();
    points.UpdateSetRow = [](int) {};
    points.RefreshSetList = [] {};
    points.ShowPointsOnMap = [] {};
}
