// The main map's keys from the tool windows.
#include "mapview/ui/map_keys.h"

#include "core/ui/function_keys.h"
#include "mapview/ui/map_pane.h"

namespace mapview {

// Offers keys pressed in tool windows to the active map pane first and passes whatever the pane
// does not take to the shared function-key handler; with no active pane, both functions go
// straight to that handler.
bool ZoomKeyDown(int key)
{
    MapPane* pane = ActiveMapPane();
    if (pane && key == Qt::Key_PageUp) {
        pane->ZoomInStep();
        return true;
    }
    if (pane && key == Qt::Key_PageDown) {
        pane->ZoomOutStep();
        return true;
    }
    return core::HandleZoomFunctionKey(key);
}

bool MapKeyDown(int key, Qt::KeyboardModifiers modifiers, MapKeysOff off)
{
    MapPane* pane = ActiveMapPane();
    if (pane && pane->FormKeyDown(key, modifiers, MapPane::KeySource::ToolWindow, off)) return true;
    return core::HandleZoomFunctionKey(key);
}

}  // namespace mapview
