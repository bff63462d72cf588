// The questions offering to save unsaved data before it is dropped.
#pragma once

#include <functional>
#include <string>

namespace app {

// Save prompts: each asks (warning box, Yes/No) only when its data has unsaved changes.
void ConfirmSaveMapFile();
void ConfirmReplaceTrack(int track);
void ConfirmSavePointFile();
void ConfirmSaveWaypointFile();
void ConfirmSaveEventFile();
void ConfirmSaveRouteFile();
// Writer of point set files (set number, file name; empty = ask), installed by the point store.
void SetWritePointFileHook(std::function<void(int set, const std::string& fileName)> hook);

}  // namespace app
