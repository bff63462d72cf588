// The main window's data-file commands (load, append and save of waypoints, events,
// tracks, routes and points), each calling its file routine with the menu's arguments,
// and the start-up and file-button hooks those routines fill.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace app {

// One command: the handler name the menus run and what it does.
struct DataFileCommand {
    const char* handler;
    void (*run)();
};
// Every data-file command of the Load and Save menus.
std::span<const DataFileCommand> DataFileCommands();

// Runs a load; when it changed the loaded objects the blank map is refitted to them.
void LoadAndRefit(const std::function<void()>& load);

// Fills the start-up and file-button hooks (the store initialisers, reading the command line's data files,
// saving from the file buttons, the save prompts of tracks and points) that nothing has
// filled yet with the data-file routines. Uninstall empties only what Install filled.
void InstallDataFileHooks();
void UninstallDataFileHooks();

}  // namespace app
