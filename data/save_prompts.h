// The questions offering to save unsaved data before it is dropped.
#pragma once


namespace data {

// Save prompts: each asks (warning box, Yes/No) only when its data has unsaved changes.
void ConfirmSaveMapFile();
void ConfirmReplaceTrack(int track);
void ConfirmSavePointFile();
void ConfirmSaveWaypointFile();
void ConfirmSaveEventFile();
void ConfirmSaveRouteFile();

}  // namespace data
