// The blank maps: the start-up world map ("newblank", 2500 x 1250) and the blank map
// fitted to the loaded objects (2500 x 1395), both calibrated as plain latitude/longitude.
#pragma once

namespace mapmaking {

inline constexpr int StartupBlankWidth = 2500, StartupBlankHeight = 1250;
inline constexpr int FittedBlankWidth = 2500, FittedBlankHeight = 1395;

// Map state of the start-up blank map (OpenMap of "newblank"); its image comes from
// the image dispatch (images::CreateBlankMapBitmap).
void InitBlankMapState();
// File > New Blank Map: default grids, the start-up blank map, then the fit to the data.
void CreateBlankMap(bool clearObjects);
// Fits the blank map to the waypoints, events, tracks and point sets loaded; nothing
// unless a blank map is shown and some object has a position.
void ScaleBlankMapToData();

// Lat/lon calibration of the blank maps: points 1 (0, 0) and 2 (w, h) at the positions
// given, in the projection "Latitude/Longitude", then the calibration engine.
void SetBlankMapCalibration(int w, int h, double topLat, double leftLon, double bottomLat, double rightLon);
// The grid set-ups of a new blank map (lat/lon every 10 degrees, labels every 30).
void SetBlankMapGrids();

}  // namespace mapmaking
