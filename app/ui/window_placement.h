// The program's windows around the main window: owned by it so that a click on the map
// never hides them behind it, opened where they leave the map's read-outs in view, and
// large enough for their controls.
#pragma once

namespace app {

class TfmMainForm;

// The rule for windows without a saved place: down the right-hand edge of the map, then
// the next column to the left, clear of the windows shown and of the places given to
// other windows before; a window larger than the map goes beside the main window. The main
// window also becomes the owner of the windows CreateForm makes.
void InstallFormPlacement(TfmMainForm& main);

}  // namespace app
