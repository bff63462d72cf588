// Ties Track Control to the main window: its host (windows of a track, tools, track
// display, zoom keys), the "Show/Hide Track Control" button, the store's row refreshes,
// and the map's side of its tools (box selection of track 1's points, the marked track).
#pragma once

namespace mapview {
class MapPane;
}

namespace app {

class TfmMainForm;

void InstallTrackControlHost(TfmMainForm& form, mapview::MapPane& pane);
// "Show tracks on Map", the main window's show-tracks button and the open Track Control's
// take the state, without running the buttons' click actions.
void ShowTracksState(TfmMainForm& form, bool shown);

}  // namespace app
