// The map's box selection, by the tool that is on. Each tool's owner fills its pair of
// hooks (is the tool on, take the box); one dispatcher asks them in a fixed order: Point
// Control's box tool, Track Control's box tools, then the Select menu's marking and the 3D
// section. No owner wraps another's filler, so the order in which they are installed does
// not matter, and a tool that nobody filled stops the selection by its name.
#pragma once

#include "data/polygons.h"
#include "platform/hook.h"

#include <array>

namespace mapview {
struct MapDisplayOptions;
}

namespace app {

using BoxArea = std::array<data::PolyPoint, 4>;

struct BoxSelectionHooks {
    // Point Control's box tool: set 1's points inside become active.
    platform::Hook<bool()> PointToolOn{"BoxSelectionHooks.PointToolOn"};
    platform::Hook<void(const BoxArea& area)> PointToolBox{"BoxSelectionHooks.PointToolBox"};
    // Track Control's box tools: track 1's points or its sections inside.
    platform::Hook<bool()> TrackToolOn{"BoxSelectionHooks.TrackToolOn"};
    platform::Hook<void(const BoxArea& area)> TrackToolBox{"BoxSelectionHooks.TrackToolBox"};
    // The Select menu's marking of waypoints, events or track points, and the 3D section's
    // box (drawn by the map's BoxDrawn).
    platform::Hook<bool()> MarkingOn{"BoxSelectionHooks.MarkingOn"};
    platform::Hook<void(const BoxArea& area)> MarkingBox{"BoxSelectionHooks.MarkingBox"};
};
BoxSelectionHooks& BoxSelection();

// Fills the map's selection options with the dispatcher.
void InstallBoxSelection(mapview::MapDisplayOptions& options);

}  // namespace app
