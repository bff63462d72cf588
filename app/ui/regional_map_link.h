// How the regional map window follows the main window: the command that shows it, the
// map window's hook that hands it the position under the map's centre after every scroll
// and zoom, and the double click on the map.
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

class TfmMainForm;

// Nothing unless "fmRegMap" exists; (0, 0) stands for the position under the centre of
// the map window. The window centres on the position (working datum).
void UpdateRegMapForm(double lat, double lon);
// Map3DblClick: the map centres on the position and the regional map window follows.
void Map3DblClick(TfmMainForm& form, double lat, double lon);
// Registers "RegionalMap1Click" and installs the hooks in the map window.
void InstallRegionalMapLink(TfmMainForm& form, mapview::MapPane& pane);

}  // namespace app
