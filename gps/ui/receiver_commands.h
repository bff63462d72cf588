// The receiver commands of the main window's menus, by make (Garmin, Lowrance/Eagle,
// Magellan, MLR, Silva, NMEA-only $GPWPL, the simulated receiver screen), with the
// windows and views they show while a transfer runs.
#pragma once

namespace gps {

void RegisterReceiverCommands();

}  // namespace gps
