// The seams' single instances.
#include "navigation/moving_map_seams.h"
#include "platform/state_reset.h"

namespace navigation {

// Holds one function-local static of each hook struct and hands it out by reference, so whoever
// installs a hook and whoever calls it share the same object. The two registered resets differ in
// reach: the first restores only the program interface's switches and odometers, the second
// assigns fresh structs and so drops installed hooks too.
MapChangeHooks& MapChange()
{
    static MapChangeHooks hooks;
    return hooks;
}

NavigationHooks& Navigation()
{
    static NavigationHooks hooks;
    return hooks;
}

ProgramInterfaceHooks& ProgramInterface()
{
    static ProgramInterfaceHooks hooks;
    return hooks;
}

Viewer3DHooks& Viewer3D()
{
    static Viewer3DHooks hooks;
    return hooks;
}

RegionalMapHooks& RegionalMap()
{
    static RegionalMapHooks hooks;
    return hooks;
}

void ResetProgramInterfaceState()
{
    ProgramInterfaceHooks& api = ProgramInterface();
    api.MapClickNotify = api.MapDoubleClickNotify = api.ObjectClickReports = api.PositionReportsOn = false;
    api.Odometers = {};
}
const platform::StateReset movingMapSeamsReset{"navigation/moving_map_seams", ResetProgramInterfaceState};

void ResetSeams()
{
    MapChange() = {};
    Navigation() = {};
    ProgramInterface() = {};
    Viewer3D() = {};
    RegionalMap() = {};
}
const platform::StateReset seamsReset{"navigation/moving_map_seams hooks", ResetSeams};

}  // namespace navigation
