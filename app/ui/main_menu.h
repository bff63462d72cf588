// The menu bar and the popup menus of the main window built from the command tables,
// with radio groups, mirror items following their tool buttons, and the application of
// run-time state changes to actions, buttons and panels by component name.
#pragma once

#include "core/menu_tables.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace app {

class TfmMainForm;

// Builds the menu bar and the four popup menus (object, map, Load, Save) into the form.
void BuildMainMenus(TfmMainForm& form);
// Makes a checkable item follow its tool button and lets a click on the item press or
// release the button and run the button's handler.
void ConnectMirrors(TfmMainForm& form);
// Sets visible, enabled or checked on whatever carries the name (action or widget).
void ApplyStates(QWidget& root, const core::StateChanges& changes);

}  // namespace app
