// The point list window.
#include "windows/ui/point_list_window.h"
#include "windows/ui/list_controls.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/window_roller.h"
#include "data/object_stores.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/grid_dispatch.h"
#include "mapview/position_markers.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/list_hooks.h"
#include "windows/ui/object_list_support.h"
#include "windows/ui/point_property_dialogs.h"
#include "ui_fmPointList.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>


namespace windows {

namespace {

// Lists the points of one point set in a table and runs the commands on the selected rows. The
// window has the rows built from the set and hands them to the model, which keeps copies of the
// cell values and formats them, so a row can outlast its point. Commands turn row numbers back
// into records through rows_, and look again after a question or dialog, because the set can
// change while one is open. SetNumber chooses the set, Options the datum and position format; a
// change to either shows only after RefreshList.
constexpr const char* kPointListSection = "Point List";
// No reset: the window while it is open, which it clears when it closes
TfmPointList* liveList = nullptr;

void PointListWarn(const char* text)
{
    platform::MessageDlg(core::ResourceString(text), platform::MsgDlgType::Warning, platform::mbOK);
}

}  // namespace

// ---- model

void PointListModel::Reset(std::vector<PointListRow> rows, const ListOptions& options)
{
    // Views drop their selection and indexes on a model reset, so RefreshList has to remember the
    // place before it calls this. The header signal follows because two captions are made from
    // options_: a change from "DEG" to "Alt" renames columns First and Second as well as refilling
    // them.
    beginResetModel();
    rows_ = std::move(rows);
    options_ = options;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// Repaints one row in place, with selection and scroll position kept. The caller must have stored
// the new row in Rows() first.
void PointListModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }

// The list is flat: a valid parent is a row, and rows have no children. Answering the full count
// there would make the tree view see the whole list again below each row.
int PointListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int PointListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// The row must be in range; data() checks that before it calls. An unknown column gives an empty
// text.
QString PointListModel::Text(int r, int column) const
{
    const PointListRow& row = rows_[std::size_t(r)];
    if (column == PID) return QString::number(row.Number);
    // Holds() is asked first, because OnMap is a value from the time the row was made and says
    // nothing once the point is gone.
    if (column == Map)
        return !row.Point.Holds() ? Q(core::ResourceString("Deleted"))
               : row.OnMap        ? Q(core::ResourceString("Yes"))
                                  : Q(core::ResourceString("No"));
    // Both cells come from one conversion of the latitude and longitude pair, since in a grid
    // format neither half can be worked out alone.
    if (column == First || column == Second) {
        std::string first, second;
        PositionCells(row.Lat, row.Lon, options_, first, second);
        return Q(column == First ? first : second);
    }
    switch (column) {
        case Name:
            return Q(row.Name);
        case Aux1:
            return Q(row.Aux1);
        case Aux2:
            return Q(row.Aux2);
        case Aux3:
            return Q(row.Aux3);
        case Rotation:
            return QString::number(row.Rotation);
        default:
            return {};
    }
}

QVariant PointListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    if (role == Qt::DisplayRole) return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == Map) return int(Qt::AlignCenter);
    return {};
}

QVariant PointListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kCaptions[] = {"PID", "Map", "", "", "Name", "Aux1", "Aux2", "Aux3", "Rotation"};
    // The two position captions depend on datum and format, so their entries in kCaptions stay
    // blank. The part number passed on is 0 for First and 1 for Second.
    if (section == First || section == Second) return Q(PositionCaption(options_, section - First));
    if (section == Map && core::TheProgramFiles().LanguageCode == "ESP") return Q(core::ResourceString("On Map"));
    return section >= 0 && section < ColumnCount ? Q(core::ResourceString(kCaptions[section])) : QVariant();
}

// ---- window

TfmPointList::TfmPointList(QWidget* parent) : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmPointList>())
{
    ui->setupUi(this);
    auto* roller = new core::TWinRoller(this);
    roller->SetEnabled(true);
    // The roll-up button sits in the top right corner, beside the tool bar.
    QMargins room = ui->panelLayout->contentsMargins();
    room.setRight(room.right() + roller->Button()->width() + 4);
    ui->panelLayout->setContentsMargins(room);
    liveList = this;
    List1 = ui->List1;
    Model = new PointListModel(this);
    // The model has to be set before the selection signals are connected further down: setModel
    // gives the view a new selection model, and connections to an earlier one would hear nothing.
    List1->setModel(Model);
    rows_ = std::make_unique<HeldRows<PointListModel>>(*List1, *Model, [this](bool keep) { RefreshList(keep); });
    int c = 0;
    // One width for each column in the order of the Column enum, nine in all; a new column needs
    // its width at the same place here and its caption in kCaptions.
    for (int w : {37, 35, 84, 78, 120, 65, 65, 47, 60}) List1->setColumnWidth(c++, w);
    // The datum box is filled and set before its change signal is connected, so this start-up work
    // does not run RefreshList on a window that is still being built.
    FillDatumCombo(*ui->cDatum, kPointListSection);
    ShowDatumCombo(*ui->cDatum, Options);
    // The format last used comes back here; closeEvent writes it under the same key. At most six
    // characters are kept.
    Options.Mode = core::ReadIniString(kPointListSection, "Default Grid", "DEG").substr(0, 6);
    ui->bAlternateGrid->setToolTip(Q(geodesy::GridCodeToMenuCaption(core::TheMapSession().PositionFormat)));
    InstallSelectionMenu(*this, *ui->bSelections, *List1);
    // Both signals are needed. On a click Qt reports the new selection before it moves the current
    // row, so at the first signal List1Change may still find the old row current and no longer
    // selected; the second one comes when both agree.
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfmPointList::List1Change);
    connect(List1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmPointList::List1Change);
    connect(ui->cDatum, &QComboBox::currentTextChanged, this, [this] {
        ApplyDatumCombo(*ui->cDatum, kPointListSection, Options);
        RefreshList(true);
    });
    // The map's datum again, also when the box shows it already: the list is filled anew.
    connect(ui->bMapDatum, &QToolButton::clicked, this, [this] {
        {
            const QSignalBlocker quiet(ui->cDatum);
            ui->cDatum->setCurrentIndex(0);
        }
        ApplyDatumCombo(*ui->cDatum, kPointListSection, Options);
        RefreshList(true);
    });
    connect(ui->bDeg, &QToolButton::clicked, this, [this] {
        Options.Mode = "DEG";
        RefreshList(true);
    });
    connect(ui->bAlternateGrid, &QToolButton::clicked, this, [this] {
        Options.Mode = "Alt";
        RefreshList(true);
    });
    connect(ui->bDelete, &QPushButton::clicked, this, &TfmPointList::bDeleteClick);
    connect(ui->bDeleteMap, &QPushButton::clicked, this, &TfmPointList::bDeleteMapClick);
    connect(ui->bSave, &QToolButton::clicked, this, &TfmPointList::bSaveClick);
    connect(ui->bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->bProperties, &QPushButton::clicked, this, &TfmPointList::bPropertiesClick);
    connect(List1, &QTreeView::doubleClicked, this, &TfmPointList::List1DblClick);
    connect(ui->bFindMap, &QToolButton::clicked, this, &TfmPointList::bFindMapClick);
    connect(ui->bGoto, &QToolButton::clicked, this, &TfmPointList::bGotoClick);
    connect(ui->bHelp, &QToolButton::clicked, this, [] { core::ShowHelpTopic("h", "point_list.html", "", false); });
}

TfmPointList::~TfmPointList()
{
    // The test matters when a second list was built meanwhile: liveList then names that one and
    // must stay.
    if (liveList == this) liveList = nullptr;
}

TfmPointList* TfmPointList::Live() { return liveList; }

// Fills the list from the set as it is now. With keepSelection the place is found again by point
// number, not by row, so it still fits when rows have moved; without it an empty place is
// restored.
void TfmPointList::RefreshList(bool keepSelection)
{
    const ListFillCursor busy;
    setWindowTitle(Caption());
    const ListPlace place = keepSelection ? RememberListPlace(*List1, PointListModel::PID, 20) : ListPlace{};
    Model->Reset(FillPointListRows(SetNumber, Options), Options);
    RestoreListPlace(*List1, place, PointListModel::PID);
}

QString TfmPointList::Caption() const
{
    // The range test guards the table access, as SetNumber is a public property that can hold any
    // number. Outside 1 to PointSetCount the title shows the number with an empty name.
    const std::string name =
        SetNumber >= 1 && SetNumber <= data::PointSetCount ? data::PointSetTable[SetNumber].SetName : "";
    return tr("Point List") + " - [" + QString::number(SetNumber) + "] " + Q(name);
}

// Points freed, or their order changed, elsewhere: the rows no longer name them, so the
// list is filled anew without its selection (a point number may now name another point).
void TfmPointList::SetChanged(int set)
{
    if (set != SetNumber) return;
    // The test answers whether the list is out of step with its set: a different number of points,
    // or a title that no longer matches because the set was renamed.
    rows_->StoreChanged(*this, [this] {
        return rows_->LiveRowCount() != data::PointSetTable[SetNumber].PointCount || windowTitle() != Caption();
    });
}

void TfmPointList::bDeleteClick()
{
    if (rows_->SelectedLiveRows().empty()) return;
    if (platform::MessageDlg(core::ResourceString("Delete the Selected Points"), platform::MsgDlgType::Confirmation,
                             platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    // The rows are asked for again, not kept from the check above: points may have gone while the
    // question was open, and old row numbers could then mean other points.
    DeleteRows(rows_->SelectedLiveRows());
}

// The Delete key: the focused row, without a question.
void TfmPointList::List1KeyDown()
{
    if (const int r = rows_->FocusedLiveRow(); r >= 0) DeleteRows({r});
}

// Shared end of the Delete button and the Delete key. The records go first; the overview,
// simulator, the set's row in Point Control and the map are refreshed after that, so they see the
// set without them.
void TfmPointList::DeleteRows(const std::vector<int>& rows)
{
    if (rows.empty()) return;
    rows_->DeleteRows(rows, [this](data::PointRecord* point) { data::DeletePointSetPoint(SetNumber, point); });
    if (SetNumber == 1) data::SetPointFileSaved(false);
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::PointHooks().UpdateSetRow(SetNumber);
    data::StoreMapView().RepaintMap();
}

void TfmPointList::bFindMapClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return PointListWarn("There is no Point Selected");
    // With several rows selected the first one counts; Go To and Properties do the same.
    const data::PointRecord& p = *rows_->PointOf(rows.front());
    if (!windows::TheListHooks().FindMapFor("pt", p.Lat, p.Lon)) core::ShowNotAvailable("Find Map");
}

// Centres the map on the point without marking it (the marked position follows the
// selection while points are shown).
void TfmPointList::bGotoClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return PointListWarn("There is no Point Selected");
    // OnMap was worked out when the row was made, so this tests the map of that time.
    if (!Model->Rows()[std::size_t(rows.front())].OnMap) return PointListWarn("Point is not located on this Map");
    const data::PointRecord& p = *rows_->PointOf(rows.front());
    if (!windows::TheListHooks().CentreMapOn(p.Lat, p.Lon)) core::ShowNotAvailable("Go To");
}

void TfmPointList::bPropertiesClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return PointListWarn("There is no Point Selected");
    EditPoint(rows.front());
}

void TfmPointList::List1DblClick()
{
    const int r = rows_->FocusedLiveRow();
    if (r < 0) return PointListWarn("There is no Point Selected");
    EditPoint(r);
}

// Edits the point behind row r. The dialog writes straight into the record, so afterwards the
// row's copied values are old and only that row is made anew, which spares a full refill. The map
// is repainted here because the dialog's Save does not do it.
void TfmPointList::EditPoint(int r)
{
    TfmPtProperties dialog(this);
    dialog.Load(Model->Rows()[std::size_t(r)].Point);
    const bool saved = dialog.exec() == QDialog::Accepted;
    // The set may have lost points while the dialog was open.
    if (!rows_->StillCurrent() || !saved) return;
    data::PointRecord* point = rows_->PointOf(r);
    if (!point) return;
    Model->Rows()[std::size_t(r)] = MakePointListRow(SetNumber, *point, Options);
    Model->RowChanged(r);
    data::StoreMapView().RepaintMap();
}

// Deletes nothing, whatever its name says: it selects the live rows that are off the map, and the
// user can then press Delete.
void TfmPointList::bDeleteMapClick()
{
    if (platform::MessageDlg(
            core::ResourceString("Select all Points which do not plot within the boundaries of the current Map"),
            platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    SelectRows(*List1, [this](int r) { return rows_->PointOf(r) && !Model->Rows()[std::size_t(r)].OnMap; });
}

// The file is written from copies: the set may change while the file dialog is open.
void TfmPointList::bSaveClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return PointListWarn("There are no Points Selected");
    if (platform::MessageDlg(core::ResourceString("Save the Selected Points to File"),
                             platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    // The row numbers were taken before the question, so they hold only if the list is unchanged;
    // otherwise the save is dropped without a message.
    if (!rows_->StillCurrent()) return;
    std::vector<data::PointRecord> copies;
    copies.reserve(rows.size());
    for (int r : rows) {
        copies.push_back(*rows_->PointOf(r));
        // A copy must not lead back to the live set, so its on-map control and its chain
        // neighbours are cleared.
        copies.back().Control = nullptr;
        copies.back().Next = copies.back().Prev = nullptr;
    }
    // Pointers are taken only once all copies are in place, since a growing vector may move its
    // elements.
    std::vector<const data::PointRecord*> points;
    for (const data::PointRecord& p : copies) points.push_back(&p);
    data::WriteSelectedPointsFile(SetNumber, points);
}

// While points are shown, the selected point is marked on the map.
void TfmPointList::List1Change()
{
    const QModelIndex current = List1->currentIndex();
    // The current row can be unselected, for instance after Ctrl+click on it, and then marks
    // nothing.
    if (!current.isValid() || !List1->selectionModel()->isRowSelected(current.row())) return;
    if (!TheListHooks().MenuItemChecked("ShowPointsonMap1")) return;
    const data::PointRecord* p = rows_->PointOf(current.row());
    if (!p) return;
    mapview::SetPlottedPosition(p->Lat, p->Lon);
    data::StoreMapView().RepaintMap();
}

void TfmPointList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) return List1KeyDown();
    QWidget::keyPressEvent(event);
}

void TfmPointList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show fills the list anew, so a SetNumber given after construction but before the window
    // is shown takes effect here.
    RefreshList(false);
}

void TfmPointList::closeEvent(QCloseEvent* event)
{
    // The mark has to be forgotten before the repaint below, or the map would be drawn with it
    // once more.
    mapview::ForgetPlottedPosition();
    data::PointHooks().UpdateSetRow(SetNumber);
    data::StoreMapView().RepaintMap();
    QWidget::closeEvent(event);
    core::WriteIniString(kPointListSection, "Default Grid", Options.Mode);
}

}  // namespace windows
