// Small shared steps of the import windows: keeping the window's place in its settings
// section and opening its help page.
#pragma once

#include <string>

class QComboBox;
class QSpinBox;
class QWidget;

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

// Moves the window to its stored place (default left and top 100).
void RestoreWindowPlace(QWidget* window, const std::string& section);
void SaveWindowPlace(const QWidget* window, const std::string& section);
// The program's help page of that name; nothing when no help viewer is installed.
void ShowHelpPage(const std::string& page);

}  // namespace windows
