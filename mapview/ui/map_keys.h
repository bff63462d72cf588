// The main map's keys pressed in a tool window: the tool windows keep the keyboard while the
// user works the map, so they hand its keys on to the map pane of the main window.
#pragma once

#include <Qt>

namespace mapview {

// Page Up and Page Down zoom the main map one step in and out; F2..F12 run their presets.
// True when the key was taken.
bool ZoomKeyDown(int key);

// What leaves the map only its function keys: the main window's docked name search (for the
// main window and most tool windows), or night vision (for the elevation window).
enum class MapKeysOff { WhileNamePanelShows, WhileNightVision };

// Every map key: unless `off` holds, Shift+Enter clicks the map with its tool at the mouse
// cursor, Shift+arrows move the mouse cursor by a pixel, arrows scroll the map (also while
// the calibration panel shows) and Page Up/Down zoom it; then (or else) F2..F12 run their
// presets. True when the key was taken.
bool MapKeyDown(int key, Qt::KeyboardModifiers modifiers, MapKeysOff off = MapKeysOff::WhileNamePanelShows);

}  // namespace mapview
