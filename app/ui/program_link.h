// The program interface's link to client programs: the local server, started with the
// main window, behind the transport side of navigation::ProgramInterface() (replies,
// notifications, the client, the clipboard), and the click notifications 160, 162 and 164.
//
// The clipboard that clients set and read (frames 5 and 6) and that click notifications
// fall back on is the application's Qt clipboard, the one the desktop shares; offscreen it
// is held by the program itself.
#pragma once

#include <string>

namespace mapview {
class MapPane;
}

namespace app {

class TfmMainForm;

// Starts the server at socketPath (the default place when empty) and installs the
// transport hooks; false, logged, when the program runs without the interface. Commands
// are answered with result 0 while StartingUp is set.
bool StartProgramLink(const std::string& socketPath = {});
// Closes the server and empties the transport hooks.
void StopProgramLink();

// The notifications of map clicks and object clicks on the pane.
void InstallClickNotifications(mapview::MapPane& pane);

// A click notification: to the client, else onto the clipboard (cleared first). A map
// click (160) leaves a "map_dblclick" text on the clipboard alone, so that the double
// click is not overwritten by the click that ends it.
void SendClickNotification(int code, const std::string& text);

// The main window's double click on the map (image pixel at zoom 100): nothing while a
// manual track-point or point tool is down or the mark tool is on; else notification 162
// when switched on, and the map is centred on the position.
void Map3DblClick(TfmMainForm& form, int imageX, int imageY);

}  // namespace app
