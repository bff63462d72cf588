// What the object stores ask of the map window and of the overview: repaints, object
// controls as items of the pane, and the overview's symbols and guide box.
#pragma once

namespace mapview {

class MapPane;

// Installs the pane (and the overview) behind the stores' seams until the pane is freed.
void InstallPaneStoreViews(MapPane& pane);
// The overview's guide box follows the map window's view (while the overview shows).
void UpdateOverviewGuideBox();

}  // namespace mapview
