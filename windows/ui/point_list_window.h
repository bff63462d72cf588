// The point list "fmPointList": the points of one point set with their map test, position
// and texts, in a model/view list; deleting, selecting and saving the selected points.
#pragma once

#include "windows/point_list.h"
#include "windows/ui/held_rows.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <memory>
#include <vector>

class QTreeView;

namespace Ui {
class fmPointList;
}

namespace windows {

class PointListModel final : public QAbstractTableModel {
public:
    enum Column { PID, Map, First, Second, Name, Aux1, Aux2, Aux3, Rotation, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(std::vector<PointListRow> rows, const ListOptions& options);
    std::vector<PointListRow>& Rows() { return rows_; }
    void RowChanged(int row);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QString Text(int row, int column) const;

private:
    std::vector<PointListRow> rows_;
    ListOptions options_;
};

class TfmPointList : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int SetNumber MEMBER SetNumber)
public:
    explicit TfmPointList(QWidget* parent = nullptr);
    ~TfmPointList() override;
    // The one point list, when it exists.
    static TfmPointList* Live();

    std::unique_ptr<Ui::fmPointList> ui;
    QTreeView* List1 = nullptr;
    PointListModel* Model = nullptr;
    int SetNumber = 1;
    ListOptions Options;

    void RefreshList(bool keepSelection);
    // The set's points changed elsewhere: the list follows once the change is over.
    void SetChanged(int set);
    HeldRows<PointListModel>& Rows() { return *rows_; }
    void bDeleteClick();
    void bDeleteMapClick();
    void bFindMapClick();
    void bGotoClick();
    void bPropertiesClick();
    void bSaveClick();
    void List1Change();
    void List1DblClick();
    void List1KeyDown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString Caption() const;
    void DeleteRows(const std::vector<int>& rows);
    void EditPoint(int row);

    std::unique_ptr<HeldRows<PointListModel>> rows_;
};

}  // namespace windows
