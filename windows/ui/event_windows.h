// The "Event List" (fmEvView) and the "Event Properties" dialog (fmEvProperties): events
// listed, deleted, changed in bulk, plotted and looked up on maps, and one event's symbol,
// colours, size and position edited.
#pragma once

#include "core/ui/closing_dialog.h"
#include "data/held_slot.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPushButton;
class QTreeWidgetItem;

namespace Ui {
class fmEvView;
}
namespace core {
class TImageComboBoxLabel;
class TFnpComboColorLabel;
class TRxSpinEditLabel;
}  // namespace core

namespace windows {

class TfmEvView final : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmEvView(QWidget* parent = nullptr);
    ~TfmEvView() override;

    void RefreshList();
    void ShowEventProperties(QTreeWidgetItem& row);

    std::unique_ptr<Ui::fmEvView> ui;
    QMenu* PopupMenu2 = nullptr;
    data::HeldChange ListChanged{data::ObjectStore::Events};
    int ListDatumIndex = 0;
    std::string DisplayMode = "DEG";

    void bDeleteClick();
    void bDeleteMapClick();
    void bPlotClick();
    void bFindMapClick();
    void BulkChange(const char* form, int what);
    void cDatumChange();

protected:
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* SelectedRow() const;
    void FillRow(QTreeWidgetItem& row, int number);
    void DeleteRow(QTreeWidgetItem& row);
};

class TfmEvProperties final : public QDialog {
    Q_OBJECT
public:
    explicit TfmEvProperties(QWidget* parent = nullptr);

    // Fills the dialog from event n; Save writes it back.
    void Fill(int n);

    core::TImageComboBoxLabel* EvIcon = nullptr;
    core::TFnpComboColorLabel* evForeColor = nullptr;
    core::TFnpComboColorLabel* evBackColor = nullptr;
    core::TRxSpinEditLabel* evSymbolSize = nullptr;
    QPushButton *bSave = nullptr, *bCancel = nullptr, *bEditPosition = nullptr, *bDefault = nullptr, *bHelp = nullptr;
    double Lat = 0, Lon = 0;  // the dialog's copy of the position

    void bSaveClick();
    void bDefaultClick();

private:
    data::HeldSlot event_;
};

// The property command of an event on the map: the dialog shown modally for event n.
void ShowEventPropertiesDialog(int n, QWidget* parent);

}  // namespace windows
