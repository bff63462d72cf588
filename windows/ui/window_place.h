// Small shared steps of the import windows: the track boxes kept in the window's settings
// section, and opening its help page.
#pragma once

#include <string>

class QComboBox;
class QSpinBox;

namespace windows {

// The track number, width and colour boxes of a track import window.
struct TrackImportBoxes {
    QSpinBox* number;
    QSpinBox* width;
    QComboBox* colour;
};
// Fills the colour box and shows the values kept in the section (track 1, width 1, red).
void RestoreTrackImportBoxes(const TrackImportBoxes& boxes, const std::string& section);
void SaveTrackImportBoxes(const TrackImportBoxes& boxes, const std::string& section);

// The program's help page of that name; nothing when no help viewer is installed.
void ShowHelpPage(const std::string& page);

}  // namespace windows
