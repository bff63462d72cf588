// The follow-ups of a change of the loaded map's calibration.
#include "data/map_calibration_change.h"

#include "data/map_open_hooks.h"
#include "data/object_stores.h"
#include "data/track_store.h"

namespace data {

void MapCalibrationChanged()
{
    ResetTrackPixelCache();
    MapViewHooks().RepositionKeptObjectControls();
    MapShellHooks().MapCalibrationChanged();
    StoreMapView().RepaintMap();
}

}  // namespace data
