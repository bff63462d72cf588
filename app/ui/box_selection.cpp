/*
 * Joins the map's two selection callbacks to one shared set of hooks, which are looked up at each
 * call, so they can be filled after the install.
 */
#include "app/ui/box_selection.h"

#include "app/object_commands.h"
#include "mapview/ui/map_renderer.h"

namespace app {

BoxSelectionHooks& BoxSelection()
{
    // No reset: seams only, which the test programs and shut-down empty
    static BoxSelectionHooks hooks;
    return hooks;
}

void InstallBoxSelection(mapview::MapDisplayOptions& options)
{
    options.SelectionModeOn = [] {
        BoxSelectionHooks& tools = BoxSelection();
        return tools.PointToolOn() || tools.TrackToolOn() || tools.MarkingOn();
    };
    // The first tool that is on takes the box alone; MarkingBox is the fallback and gets it
    // without MarkingOn being asked.
    options.AreaSelected = [](const std::array<double, 10>& outline) {
        BoxSelectionHooks& tools = BoxSelection();
        const BoxArea area = BoxOutlineToArea(outline);
        if (tools.PointToolOn())
            tools.PointToolBox(area);
        else if (tools.TrackToolOn())
            tools.TrackToolBox(area);
        else
            tools.MarkingBox(area);
    };
}

}  // namespace app
