// The "Waypoint List" (fmWpView): every used waypoint as one row, where waypoints are
// added, edited, deleted, sorted, changed in bulk, sent, saved or appended as a
// selection, given altitudes, plotted and looked up on maps.
#pragma once

#include "core/ui/closing_dialog.h"
#include "windows/ui/held_row.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QTreeWidgetItem;

namespace Ui {
class fmWpView;
}

namespace windows {

class TfmAddEditWp;

class TfmWpView final : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmWpView(QWidget* parent = nullptr);  // FormCreate
    ~TfmWpView() override;

    void RefreshList(bool keepSelection);
    void SetPositionColumns(const std::string& mode, QTreeWidgetItem& row, double lon, double lat, int number);
    void SortByName();
    void ShowWaypointProperties(QTreeWidgetItem& row);

    std::unique_ptr<Ui::fmWpView> ui;
    QMenu* PopupMenu1 = nullptr;  // selection
    QMenu* PopupMenu2 = nullptr;  // bulk changes and Add Altitude
    QMenu* PopupMenu3 = nullptr;  // save and append
    TfmAddEditWp* AddEditWp = nullptr;
    data::HeldChange ListChanged{data::ObjectStore::Waypoints};
    int ListDatumIndex = 0;
    std::string DisplayMode = "DEG";

    // Commands, as the buttons and menus run them.
    void bAddClick();
    void bEditClick();
    void bDeleteClick();
    void bDeleteMapClick();
    void bGotoClick();
    void bFindMapClick();
    void bPropertiesClick();
    void bSendClick();
    void SaveSelectedClick(bool append);
    void AddAltitudeClick();
    void BulkChange(const char* form, int what);
    void cDatumChange();

protected:
    void showEvent(QShowEvent* event) override;    // FormShow
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitLanguage();
    QTreeWidgetItem* SelectedRow() const;
    std::vector<int> SelectedNumbers() const;
    void FillRow(QTreeWidgetItem& row, int number, const std::string& mode);
    void DeleteRow(QTreeWidgetItem& row);
    HeldRow Hold(QTreeWidgetItem& row) const;
    QTreeWidgetItem* RowAfter(const HeldRow& held) const;
    bool RunOnSelection(const char* question, const std::function<void()>& action);
};

}  // namespace windows
