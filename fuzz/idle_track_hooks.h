// The track store tells the Track Control window and the map about changed tracks; the
// fuzz targets have no windows, so the slots are filled with nothing to do.
#pragma once

#include "data/track_store.h"

inline void FillIdleTrackHooks()
{
    data::TrackStoreHooks& hooks = data::TrackHooks();
    hooks.UpdateTrackRow = [](int) {};
    hooks.RefreshTrackList = [] {};
    hooks.ShowTracksOnMap = [] {};
    hooks.TurnOffActiveTrackPoints = [] {};
    hooks.MapCreateTrackChanged = [] {};
    hooks.RepositionTrackPointControls = [] {};
}
