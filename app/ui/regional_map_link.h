// How the regional map window follows the main window: the command that shows it, the
// map window's hook that hands it the position under the map's centre after every scroll
// and zoom (the map's double click calls it too).
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

// Nothing unless "fmRegMap" exists; (0, 0) stands for the position under the centre of
// the map window. The window centres on the position (working datum).
void UpdateRegMapForm(double lat, double lon);
// Registers "RegionalMap1Click" and installs the hooks in the map window.
void InstallRegionalMapLink(mapview::MapPane& pane);

}  // namespace app
