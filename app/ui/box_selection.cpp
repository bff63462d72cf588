#include "app/ui/box_selection.h"

#include "app/object_commands.h"
#include "mapview/ui/map_renderer.h"

namespace app {

BoxSelectionTools& BoxTools()
{
    static BoxSelectionTools tools;
    return tools;
}

void InstallBoxSelection(mapview::MapDisplayOptions& options)
{
    options.SelectionModeOn = [] {
        BoxSelectionTools& tools = BoxTools();
        return tools.PointToolOn() || tools.TrackToolOn() || tools.MarkingOn();
    };
    options.AreaSelected = [](const std::array<double, 10>& outline) {
        BoxSelectionTools& tools = BoxTools();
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
