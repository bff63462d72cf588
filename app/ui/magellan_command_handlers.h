// The Magellan, MLR and NMEA-only ($GPWPL) commands of the main window's menus.
#pragma once

class QWidget;

namespace app {

// mainWindow: the parent of the $GPWPL download window.
void RegisterMagellanCommands(QWidget* mainWindow);

}  // namespace app
