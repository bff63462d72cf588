/*
 * Assigns the map view's handlers for events and waypoints, so that each opens its dialog for the
 * given slot over whichever window is active at that moment.
 */
#include "windows/ui/object_list_windows.h"

#include "mapview/ui/object_properties.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/waypoint_properties_window.h"

#include <QApplication>

namespace windows {

void InstallObjectPropertyWindows()
{
    mapview::ObjectProperties().Event = [](int slot) { ShowEventPropertiesDialog(slot, QApplication::activeWindow()); };
    mapview::ObjectProperties().Waypoint = [](int slot) {
        ShowWaypointPropertiesDialog(slot, QApplication::activeWindow());
    };
}

}  // namespace windows
