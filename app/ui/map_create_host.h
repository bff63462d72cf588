// Ties the map-creation feature editor and the map-book finder to the main window: their
// windows by form name, the lock of the main window while a feature is edited, the cell
// outlines over the map, and the changed-data flags the stores and the close question read.
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

class TfmMainForm;

void InstallMapCreateHost(TfmMainForm& form, mapview::MapPane& pane);

}  // namespace app
