// The commands of the object popup menu on the object under the mouse (hide, delete,
// snap to track 1, a feature or track point made at a waypoint, a waypoint made at a
// track point, a new track section), the popup's items by object kind, and the marking
// of the objects inside a box drawn in a selection mode.
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

class ToolHost;

void RegisterObjectCommands(mapview::MapPane& pane, ToolHost& host);

}  // namespace app
