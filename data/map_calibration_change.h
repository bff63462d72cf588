// What follows every change of the loaded map's calibration (a map opened, the blank map
// refitted, a calibration saved or moved and moved back): whatever was placed on the map
// by the calibration before is placed anew, so that nothing stays where the old one put it.
#pragma once

namespace data {

// The cached pixels of every track forgotten, every on-map control placed again, the
// symbols of client programs placed anew (MapOpenShell::MapCalibrationChanged) and the
// map repainted.
void MapCalibrationChanged();

}  // namespace data
