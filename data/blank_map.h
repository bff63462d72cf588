// The blank maps: the start-up world map ("newblank", 2500 x 1250) and the blank map
// fitted to the loaded objects (2500 x 1395), both calibrated as plain latitude/longitude.
#pragma once

namespace data {

inline constexpr int StartupBlankWidth = 2500, StartupBlankHeight = 1250;
inline constexpr int FittedBlankWidth = 2500, FittedBlankHeight = 1395;

// Map state of the start-up blank map (OpenMap of "newblank"); its image comes from
// the image dispatch (images::CreateBlankMapBitmap).
void InitBlankMapState();
// File > New Blank Map: default grids, the start-up blank map, then the fit to the data.
void CreateBlankMap(bool clearObjects);
// Fits the blank map to the waypoints, events, tracks and point sets loaded; nothing
// unless a blank map is shown and some object has a position. This fit turns the
// start-up world map into the fitted one; data::RefitBlankMapToData refits a fitted one.
void ScaleBlankMapToData();

// ---- shared by both blank-map fits
struct LatLonBox {
    double minLat = 1000, maxLat = -1000, minLon = 1000, maxLon = -1000;
};
// The box around the waypoints and events up to their capacities and the points of
// tracks and point sets 1..75, skipping positions at exactly 0, 0; false when none is left.
bool LoadedObjectsBox(LatLonBox& box);
// The lat/lon grid's line and label interval become the first grid step of at least
// `step` degrees; unchanged when step is 0 or above every grid step.
void SetBlankMapGridStep(double step);
// Calibrates the fitted blank map from its corners (0, 0) and (2500, 1395), makes its
// white image, recomputes scale, outline and grid clip polygon, and places every object
// anew (data::MapCalibrationChanged).
void ShowFittedBlankMap(double topLat, double leftLon, double bottomLat, double rightLon);

// Lat/lon calibration of the blank maps: points 1 (0, 0) and 2 (w, h) at the positions
// given, in the projection "Latitude/Longitude", then the calibration engine.
void SetBlankMapCalibration(int w, int h, double topLat, double leftLon, double bottomLat, double rightLon);
// The grid set-ups of a new blank map (lat/lon every 10 degrees, labels every 30).
void SetBlankMapGrids();

}  // namespace data
