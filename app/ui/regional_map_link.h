// How the regional map window follows the main window: the command that shows it and the
// update that hands it the position under the map's centre (the map window calls it
// after every scroll and zoom, and its double click too).
#pragma once

namespace app {

// Nothing unless "fmRegMap" exists; (0, 0) stands for the position under the centre of
// the map window. The window centres on the position (working datum).
void UpdateRegMapForm(double lat, double lon);
// Registers "RegionalMap1Click".
void InstallRegionalMapLink();

}  // namespace app
