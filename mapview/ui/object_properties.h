// The property windows of the waypoints and events on the map, which their list windows
// open too: the map's popup "Properties" opens an object's window through here.
#pragma once

#include "data/map_object_control.h"
#include "platform/hook.h"

namespace mapview {

// The windows of the kinds that have one here, each opened on the object's slot.
struct ObjectPropertiesHooks {
    platform::Hook<void(int slot)> Waypoint{"ObjectPropertiesHooks.Waypoint"};
    platform::Hook<void(int slot)> Event{"ObjectPropertiesHooks.Event"};
};
ObjectPropertiesHooks& ObjectProperties();
// Opens the window of the object; false when its kind has none here.
bool ShowObjectProperties(data::MapObjectKind kind, int slot);

}  // namespace mapview
