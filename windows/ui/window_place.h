// Small shared steps of the import windows: keeping the window's place in its settings
// section and opening its help page.
#pragma once

#include <string>

class QWidget;

namespace windows::ui {

// Moves the window to its stored place (default left and top 100).
void RestoreWindowPlace(QWidget* window, const std::string& section);
void SaveWindowPlace(const QWidget* window, const std::string& section);
// The program's help page of that name; nothing when no help viewer is installed.
void ShowHelpPage(const std::string& page);

}  // namespace windows::ui
