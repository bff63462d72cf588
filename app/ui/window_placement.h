// The program's windows around the main window: owned by it so that a click on the map
// never hides them behind it, opened where they leave the map's read-outs in view, and
// large enough for their controls.
#pragma once

namespace app {

class TfmMainForm;

// Where a window opens: the dialogs and tool windows that belong in the middle of the
// screen open there; a window with a place of its own (kept in the settings) opens at it;
// any other window opens where it was when it last closed in this run, and the first time
// down the right-hand edge of the map, then the next column to the left, clear of the
// windows shown. A window larger than the map goes beside the main window, and where the
// screen has no room there, over the map's top right-hand corner: never over the tool bar
// or the read-outs. The main window also becomes the owner of the windows CreateForm makes.
void InstallFormPlacement(TfmMainForm& main);

}  // namespace app
