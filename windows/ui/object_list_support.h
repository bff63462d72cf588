// What the object list windows (track points, points, map objects) share: the list datum
// combo kept in the window's settings section, the selection popup, selecting rows by a
// rule, and the row a refresh keeps in view.
#pragma once

#include "windows/list_positions.h"

#include <QString>

#include <functional>
#include <string>

class QToolButton;
class QTreeView;
class QWidget;

namespace core {
class TDpnComboBox;
}  // namespace core

namespace windows {

// Fills the combo with "Datum of Loaded Map" and the datum table, showing the stored text.
void FillDatumCombo(core::TDpnComboBox& combo, const std::string& section);
// The combo's text turned into the list datum; the hint names the source datum.
void ShowDatumCombo(core::TDpnComboBox& combo, ListOptions& options);
// The same, and the combo's text stored.
void ApplyDatumCombo(core::TDpnComboBox& combo, const std::string& section, ListOptions& options);
// Selects exactly the rows the rule picks.
void SelectRows(QTreeView& list, const std::function<bool(int row)>& chosen);
// The row a refresh keeps: the first selected row (else the top visible one) by the text
// of its key column, cut to keyLength characters when given, and whether it was selected.
struct ListPlace {
    QString key;
    bool selected = false;
};
ListPlace RememberListPlace(const QTreeView& list, int keyColumn, int keyLength = -1);
// After the refresh: the row whose key text equals the remembered one is scrolled into
// view and, when it was selected, made current and selected again.
void RestoreListPlace(QTreeView& list, const ListPlace& place, int keyColumn);
// The hourglass while a list is filled, taken away however the fill ends.
class ListFillCursor {
public:
    ListFillCursor();
    ~ListFillCursor();
    ListFillCursor(const ListFillCursor&) = delete;
    ListFillCursor& operator=(const ListFillCursor&) = delete;
};
// "Select None", "Select All", "Invert Selection" under the button.
void InstallSelectionMenu(QWidget& owner, QToolButton& button, QTreeView& list);

}  // namespace windows
