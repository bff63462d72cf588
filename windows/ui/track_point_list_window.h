// The track point list "fmTrackList": every point of one track with its map test, section,
// position, altitude, time and leg, in a model/view list that holds 100,000 rows; deleting,
// selecting, splitting or joining sections, the summary and the saving of selected points.
#pragma once

#include "windows/track_point_list.h"
#include "windows/ui/held_rows.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QTreeView;

namespace Ui {
class fmTrackList;
}

namespace windows {

class TrackListModel final : public QAbstractTableModel {
public:
    enum Column { PID, Map, Sect, First, Second, Alt, Date, Time, Dist, Speed, Hdg, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(std::vector<TrackListRow> rows, const ListOptions& options);
    std::vector<TrackListRow>& Rows() { return rows_; }
    void RowChanged(int row);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The cell text as the list shows it.
    QString Text(int row, int column) const;

private:
    std::vector<TrackListRow> rows_;
    ListOptions options_;
};

class TfmTrackList : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int TrackNumber MEMBER TrackNumber)
public:
    explicit TfmTrackList(QWidget* parent = nullptr);
    ~TfmTrackList() override;
    // The one list window, when it exists.
    static TfmTrackList* Live();

    std::unique_ptr<Ui::fmTrackList> ui;
    QTreeView* List1 = nullptr;
    TrackListModel* Model = nullptr;
    int TrackNumber = 1;
    ListOptions Options;

    QMenu* PopupMenu2 = nullptr;

    void RefreshList(bool keepSelection);
    // The track's points changed elsewhere: the list follows once the change is over.
    void TrackChanged(int track);
    HeldRows<TrackListModel>& Rows() { return *rows_; }
    void SelectRows(const std::function<bool(int row)>& chosen);

    void bDeleteClick();
    void bDeleteMapClick();
    void SpeedButton1Click();
    void AddAltitudetoSelectedTrackpoints1Click();
    void bFindMapClick();
    void bGotoClick();
    void bPropertiesClick();
    void List1DblClick();
    void List1Change();
    void bMenuClick();
    void bStatsClick();
    void bSaveClick();
    void bDegClick();
    void bAlternateGridClick();
    void cDatumChange();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitDateAndTimeColumns();
    QString Caption() const;
    void EditTrackPoint(int row);

    std::unique_ptr<HeldRows<TrackListModel>> rows_;
};

}  // namespace windows
