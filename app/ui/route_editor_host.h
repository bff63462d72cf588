// Ties the route editor to the main window: its host (route display, waypoint tool, map
// cursor, function keys), the "Show/Hide the Route editor" button, and the route refreshes
// that the route readers and transfers ask of the main window.
#pragma once

namespace app {

class TfmMainForm;

void InstallRouteEditorHost(TfmMainForm& form);
// The route list rebuilt (when the editor exists) with row selectIndex selected.
void RefreshRouteEditor(bool hideWhileFilling, int selectIndex);
// "Show Routes on Map" checked, the route buttons of both windows pressed, the map repainted.
void ShowRoutesOnMap(TfmMainForm& form);

}  // namespace app
