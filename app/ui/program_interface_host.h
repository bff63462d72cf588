// The main window's side of the program interface commands and of vehicle tracking:
// window state, tool bar and buttons, the Find Map window, the vehicle window docked in
// the right-hand panel and the vehicle symbols on the map pane.
#pragma once

namespace app {

class TfmMainForm;

void InstallProgramInterfaceHost(TfmMainForm& form);
void UninstallProgramInterfaceHost();

}  // namespace app
