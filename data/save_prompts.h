// The questions offering to save unsaved data before it is dropped, and the map's question
// whether its unsaved changes may be discarded.
#pragma once


namespace data {

// Save prompts: each asks (warning box, Yes/No) only when its data has unsaved changes.
// The map's: true when the map may be dropped (nothing unsaved, saved on Yes, or the user
// answered No); false when the save the user asked for failed or was refused (the user has
// been told why), and the caller keeps the map with its changes.
[[nodiscard]] bool ConfirmSaveMapFile();
// For one search that may try to open maps several times (a given-up image search leaves the
// loaded map for the next try): the map's question is asked at the first try only, and its
// answer holds for the rest of the search.
class MapSaveAskedOnce {
public:
    [[nodiscard]] bool MapMayGo()
    {
        if (!asked_) mayGo_ = ConfirmSaveMapFile(), asked_ = true;
        return mayGo_;
    }

private:
    bool asked_ = false, mayGo_ = false;
};
// The others ask until the data is saved or the user answers No. The track's is saved to its
// file, and after a failed save through the save dialog.
void ConfirmReplaceTrack(int track);
void ConfirmSavePointFile();
void ConfirmSaveWaypointFile();
void ConfirmSaveEventFile();
void ConfirmSaveRouteFile();

// The check before a command replaces a map with unsaved changes without offering to save
// them (warning box, Yes/No). True when nothing is unsaved or the user agrees to discard
// the changes. It never saves.
[[nodiscard]] bool ConfirmDiscardMapChanges();

}  // namespace data
