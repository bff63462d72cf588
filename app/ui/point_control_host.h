// Ties Point Control to the main window: its host (windows of a set, tools, point display,
// zoom keys), the "Show/Hide Point Control" button, the sets' row refreshes, and the box
// selection of set 1's points on the map.
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

class TfmMainForm;

void InstallPointControlHost(TfmMainForm& form, mapview::MapPane& pane);

}  // namespace app
