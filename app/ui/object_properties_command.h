// "Properties" of the object under the popup menu: the property dialog of its kind; a
// "Fixed" map feature opens its attachment instead.
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

class TfmMainForm;

// The object is the pane's popup object: the one last right-clicked or double-clicked.
void RegisterObjectPropertiesCommand(TfmMainForm& form, mapview::MapPane& pane);

}  // namespace app
