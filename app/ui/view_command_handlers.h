// The map window's tool and view commands registered by handler name: the click tools,
// the box selection modes, the distance line, the drag lock, the position formats, night
// vision and intensity, the show/hide toggles of tracks, routes and points, the compass
// at the cursor and the copy of the map screen; also the object popup commands.
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

// Registers every handler and installs the hooks; once per installed pane.
void RegisterMapWindowCommands(mapview::MapPane& pane);

}  // namespace app
