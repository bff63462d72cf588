// The property windows of the objects on the map, one handler per object kind: the map's
// popup "Properties" and the list windows open an object's window through here.
#pragma once

#include "data/map_object_control.h"

#include <functional>

namespace mapview {

using PropertiesHandler = std::function<void(int slot)>;
// Installs (or, with an empty handler, removes) the window of one kind.
void SetPropertiesHandler(data::MapObjectKind kind, PropertiesHandler handler);
// Opens the window of the object; false when its kind has none.
bool ShowObjectProperties(data::MapObjectKind kind, int slot);

}  // namespace mapview
