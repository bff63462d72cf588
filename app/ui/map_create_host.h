// Ties the map-creation feature editor to the main window: its window by form name, which
// locks the main window's menus and file panel while a feature is edited, the cell
// outlines over the map, and the changed-data flags the stores and the close question read.
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

class TfmMainForm;

void InstallMapCreateHost(TfmMainForm& form, mapview::MapPane& pane);

}  // namespace app
