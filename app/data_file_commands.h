// The main window's data-file commands (load, append and save of waypoints, events,
// tracks, routes and points), each calling its file routine with the menu's arguments.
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

// Whether a track slot's points are saved, and the file it was read from; a slot out of
// range is saved and from no file.
bool TrackSaved(int track);
std::string TrackFileName(int track);

}  // namespace app
