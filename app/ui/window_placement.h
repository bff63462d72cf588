// The program's windows around the main window: owned by it so that a click on the map
// never hides them behind it, opened where they leave the map's read-outs in view, and
// large enough for their controls.
#pragma once

class QWidget;

namespace app {

class TfmMainForm;

// Makes a window that CreateForm made a tool window of the main window (kept above it), and
// at its first show at least as large as its controls need, inside the screen.
void AdoptFormWindow(QWidget* form);

// The rule for windows without a saved place: down the right-hand edge of the map, then
// the next column to the left, clear of the windows shown and of the places given to
// other windows before.
void InstallFormPlacement(TfmMainForm& main);

}  // namespace app
