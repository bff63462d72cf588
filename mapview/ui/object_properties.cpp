#include "mapview/ui/object_properties.h"

namespace mapview {

ObjectPropertiesHooks& ObjectProperties()
{
    // No reset: seams only, which the test programs and shut-down empty
    static ObjectPropertiesHooks hooks;
    return hooks;
}

bool ShowObjectProperties(data::MapObjectKind kind, int slot)
{
    switch (kind) {
        case data::MapObjectKind::Waypoint: ObjectProperties().Waypoint(slot); return true;
        case data::MapObjectKind::Event: ObjectProperties().Event(slot); return true;
        default: return false;
    }
}

}  // namespace mapview
