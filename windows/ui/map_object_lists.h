// The map feature list "fmMfList" and the map comment list "fmMcList": the used slots of the
// loaded map's feature or comment table with their map test, position and texts; deleting
// (never a "Fixed" feature), selecting the objects off the map and editing them.
#pragma once

#include "platform/hook.h"
#include "windows/list_positions.h"
#include "windows/ui/held_row.h"

#include <QAbstractTableModel>
#include "core/ui/closing_dialog.h"

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QToolButton;
class QTreeView;

namespace core {
class TDpnComboBox;
}  // namespace core

namespace windows {

enum class MapObjectListKind { Features, Comments };

struct MapObjectListRow {
    int Slot = 0;
    bool Deleted = false;
    bool OnMap = false;
    double Lat = 0.0, Lon = 0.0;  // in the list datum
};

class MapObjectListModel final : public QAbstractTableModel {
public:
    explicit MapObjectListModel(MapObjectListKind kind, QObject* parent) : QAbstractTableModel(parent), kind_(kind) {}
    void Reset(std::vector<MapObjectListRow> rows, const ListOptions& options);
    std::vector<MapObjectListRow>& Rows() { return rows_; }
    void RowChanged(int row);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QString Text(int row, int column) const;

private:
    MapObjectListKind kind_;
    std::vector<MapObjectListRow> rows_;
    ListOptions options_;
};

class TfmMapObjectList : public core::ClosingDialog {
    Q_OBJECT
public:
    TfmMapObjectList(MapObjectListKind kind, QWidget* parent = nullptr);
    ~TfmMapObjectList() override;

    QTreeView* List = nullptr;  // mfList or mcList
    MapObjectListModel* Model = nullptr;
    core::TDpnComboBox* cDatum = nullptr;
    QPushButton *bDelete = nullptr, *bClose = nullptr, *bDeleteMap = nullptr, *bProperties = nullptr;
    QToolButton *bDeg = nullptr, *bAlternateGrid = nullptr, *bFindMap = nullptr, *bPlot = nullptr, *bMapDatum = nullptr,
                *bHelp = nullptr;
    ListOptions Options;
    // Opens a fixed feature's attachment by the program's attachment rules.
    static inline platform::Hook<void(const std::string& stored)> OpenAttachment{"TfmMapObjectList.OpenAttachment"};

    void RefreshList(bool keepSelection);
    std::vector<int> SelectedRows() const;  // rows not yet deleted
    void bDeleteClick();
    void bDeleteMapClick();
    void bPropertiesClick();
    void bFindMapClick();
    void bPlotClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void FormClose() override;

private:
    std::vector<HeldRow> HoldRows(const std::vector<int>& rows) const;
    void DeleteRows(const std::vector<HeldRow>& rows);
    void RefreshRow(int row);
    bool SelectedPosition(int& row, double& lat, double& lon) const;
    MapObjectListKind kind_;
    const char* section_;
    data::HeldChange changed_;
};

}  // namespace windows
