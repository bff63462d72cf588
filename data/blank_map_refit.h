// The refit of the fitted blank map so that every loaded object fits on it.
#pragma once

namespace data {

inline constexpr int BlankMapImageWidth = 2500;
inline constexpr int BlankMapImageHeight = 1395;

// The linear lat/lon calibration of the refitted blank map and its grid step.
struct BlankMapFit {
    double MapTopLatitude = 0.0;
    double MapLeftLongitude = 0.0;
    double LatitudePerPixel = 0.0;  // negative: latitude falls downwards
    double LongitudePerPixel = 0.0;
    double GridStep = 0.0;  // degrees; the grid takes the first interval at least this wide
};

// The fit for the objects loaded (waypoints and events up to their capacities, tracks
// and point sets 1..75); false when none has a position.
bool ComputeBlankMapFit(BlankMapFit& fit);
// Refits the blank map to the data; nothing unless the blank map is shown. The start-up
// world map (no image, not scrolling) is fitted by data::ScaleBlankMapToData; an
// already fitted map by this routine's own half-degree fit. Either way every object is
// placed anew on the new fit (data::ShowFittedBlankMap).
void RefitBlankMapToData();

}  // namespace data
