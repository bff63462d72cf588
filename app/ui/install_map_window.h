// Puts the map pane into the main window: its scroll, paint, mouse and key handlers, the
// zoom box, the links the pane follows, the hooks of map opening and of the image loader, and
// the map commands (zoom steps, click tools) by handler name.
#pragma once

#include <string>

namespace mapview {
class MapPane;
}

namespace app {
class TfmMainForm;

// The main window that holds the pane (the program's one map frame).
TfmMainForm& MainFormOf(mapview::MapPane& pane);
// Picks the zoom of the text in the zoom box; before the pane has its zoom list the box
// shows the text as it is.
void SelectMapZoomText(const std::string& text);

// Installs the pane once; later calls give the same pane.
mapview::MapPane& InstallMapWindow(TfmMainForm& form);

// The demo map shipped with the program: "demo/demo.map" beside the program (the build and
// the install put it there); empty when there is none.
std::string FindDemoMap();

// The cursor of each click tool mode (0 the normal cursor).
int MapToolCursor(int mode);

}  // namespace app
