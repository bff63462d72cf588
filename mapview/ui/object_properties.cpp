#include "mapview/ui/object_properties.h"

#include <map>

namespace mapview {
namespace {
std::map<data::MapObjectKind, PropertiesHandler>& Handlers()
{
    static std::map<data::MapObjectKind, PropertiesHandler> handlers;
    return handlers;
}
}  // namespace

void SetPropertiesHandler(data::MapObjectKind kind, PropertiesHandler handler)
{
    if (handler)
        Handlers()[kind] = std::move(handler);
    else
        Handlers().erase(kind);
}

bool ShowObjectProperties(data::MapObjectKind kind, int slot)
{
    const auto found = Handlers().find(kind);
    if (found == Handlers().end()) return false;
    found->second(slot);
    return true;
}

}  // namespace mapview
