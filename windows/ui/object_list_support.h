// What the object list windows (track points, points) share: the list datum combo kept in
// the window's settings section, the selection popup, and selecting rows by a rule.
#pragma once

#include "windows/list_positions.h"

#include <functional>
#include <string>

class QToolButton;
class QTreeView;
class QWidget;

namespace app {
class TDpnComboBox;
}

namespace windows::ui {

// Fills the combo with "Datum of Loaded Map" and the datum table, showing the stored text.
void FillDatumCombo(app::TDpnComboBox& combo, const std::string& section);
// The combo's text stored and turned into the list datum; the hint names the source datum.
void ApplyDatumCombo(app::TDpnComboBox& combo, const std::string& section, ListOptions& options);
// Selects exactly the rows the rule picks.
void SelectRows(QTreeView& list, const std::function<bool(int row)>& chosen);
// "Select None", "Select All", "Invert Selection" under the button.
void InstallSelectionMenu(QWidget& owner, QToolButton& button, QTreeView& list);

}  // namespace windows::ui
