// The main map's keys pressed in a tool window: the tool windows keep the keyboard while the
// user works the map, so they hand its keys on to the map pane of the main window.
#pragma once

#include <Qt>

namespace mapview {

// Page Up and Page Down zoom the main map one step in and out; F2..F12 run their presets.
// True when the key was taken.
bool ZoomKeyDown(int key);

// Every map key: unless the main window's name-search panel shows, Shift+Enter clicks the map
// with its tool at the mouse cursor, Shift+arrows move the mouse cursor by a pixel, arrows
// scroll the map (also while the calibration panel shows) and Page Up/Down zoom it; then
// (panel or not) F2..F12 run their presets. True when the key was taken.
bool MapKeyDown(int key, Qt::KeyboardModifiers modifiers);

}  // namespace mapview
