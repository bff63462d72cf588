// The point list window.
#include "windows/ui/point_list_window.h"
#include "windows/ui/list_controls.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "data/object_stores.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "geodesy/datum_conversion.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/list_hooks.h"
#include "windows/ui/object_list_support.h"
#include "windows/ui/point_property_dialogs.h"
#include "ui_fmPointList.h"

#include <QCloseEvent>
#include <QTreeView>

namespace windows {

namespace {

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
    beginResetModel();
    rows_ = std::move(rows);
    options_ = options;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void PointListModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }
int PointListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int PointListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString PointListModel::Text(int r, int column) const
{
    const PointListRow& row = rows_[std::size_t(r)];
    if (column == PID) return QString::number(row.Number);
    if (column == Map)
        return !row.Point ? QStringLiteral("Deleted") : row.OnMap ? QStringLiteral("Yes") : QStringLiteral("No");
    if (column == First || column == Second) {
        std::string first, second;
        PositionCells(row.Lat, row.Lon, options_, first, second);
        return Q(column == First ? first : second);
    }
    if (!row.Point) return {};
    switch (column) {
        case Name:
            return Q(row.Point->Name);
        case Aux1:
            return Q(row.Point->Aux1);
        case Aux2:
            return Q(row.Point->Aux2);
        case Aux3:
            return Q(row.Point->Aux3);
        case Rotation:
            return QString::number(row.Point->Rotation);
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
    if (section == First || section == Second) return Q(PositionCaption(options_, section - First));
    if (section == Map && core::TheProgramFiles().LanguageCode == "ESP") return Q(core::ResourceString("On Map"));
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kCaptions[section]) : QVariant();
}

// ---- window

TfmPointList::TfmPointList(QWidget* parent) : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmPointList>())
{
    ui->setupUi(this);
    liveList = this;
    List1 = ui->List1;
    Model = new PointListModel(this);
    List1->setModel(Model);
    int c = 0;
    for (int w : {37, 35, 84, 78, 120, 65, 65, 47, 60}) List1->setColumnWidth(c++, w);
    FillDatumCombo(*ui->cDatum, kPointListSection);
    ApplyDatumCombo(*ui->cDatum, kPointListSection, Options);
    Options.Mode = core::ReadIniString(kPointListSection, "Default Grid", "DEG").substr(0, 6);
    ui->bAlternateGrid->setToolTip(Q(core::TheMapSession().PositionFormat));
    InstallSelectionMenu(*this, *ui->bSelections, *List1);
    connect(ui->cDatum, &QComboBox::currentTextChanged, this, [this] {
        ApplyDatumCombo(*ui->cDatum, kPointListSection, Options);
        RefreshList(true);
    });
    connect(ui->bMapDatum, &QToolButton::clicked, this, [this] { ui->cDatum->setCurrentIndex(0); });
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
    connect(List1, &QTreeView::doubleClicked, this, &TfmPointList::bPropertiesClick);
    connect(ui->bFindMap, &QToolButton::clicked, this, &TfmPointList::bFindMapClick);
    connect(ui->bGoto, &QToolButton::clicked, this, &TfmPointList::bGotoClick);
    connect(ui->bHelp, &QToolButton::clicked, this, [] { core::ShowHelpTopic("h", "point_list.html", "", false); });
}

TfmPointList::~TfmPointList()
{
    if (liveList == this) liveList = nullptr;
}

TfmPointList* TfmPointList::Live() { return liveList; }

void TfmPointList::RefreshList(bool keepSelection)
{
    data::StoreStatus().SetBusyCursor(true);
    const std::string name =
        SetNumber >= 1 && SetNumber <= data::PointSetCount ? data::PointSetTable[SetNumber].SetName : "";
    setWindowTitle(tr("Point List") + " - [" + QString::number(SetNumber) + "] " + Q(name));
    const ListPlace place = keepSelection ? RememberListPlace(*List1, PointListModel::PID, 20) : ListPlace{};
    Model->Reset(FillPointListRows(SetNumber, Options), Options);
    RestoreListPlace(*List1, place, PointListModel::PID);
    data::StoreStatus().SetBusyCursor(false);
}

std::vector<int> TfmPointList::SelectedLiveRows() const
{
    std::vector<int> rows;
    const auto live = LivePoints(SetNumber);
    for (int r = 0; r < Model->rowCount(); ++r) {
        const data::PointRecord* p = Model->Rows()[std::size_t(r)].Point;
        if (p && live.count(p) && List1->selectionModel()->isRowSelected(r)) rows.push_back(r);
    }
    return rows;
}

void TfmPointList::bDeleteClick()
{
    const std::vector<int> rows = SelectedLiveRows();
    if (rows.empty()) return;
    if (platform::MessageDlg(core::ResourceString("Delete the Selected Points"), platform::MsgDlgType::Confirmation,
                             platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    for (int r : rows) {
        PointListRow& row = Model->Rows()[std::size_t(r)];
        data::DeletePointSetPoint(SetNumber, row.Point);
        row.Point = nullptr;
        Model->RowChanged(r);
    }
    if (SetNumber == 1) data::SetPointFileSaved(false);
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::PointHooks().UpdateSetRow(SetNumber);
    data::StoreMapView().RepaintMap();
}

void TfmPointList::bFindMapClick()
{
    const std::vector<int> rows = SelectedLiveRows();
    if (rows.empty()) return PointListWarn("There is no Point Selected");
    const data::PointRecord& p = *Model->Rows()[std::size_t(rows.front())].Point;
    if (!windows::TheListHooks().FindMapFor("pt", p.Lat, p.Lon)) core::ShowNotAvailable("Find Map");
}

// Centres the map on the point without marking it (the marked position is for waypoints,
// events and map objects).
void TfmPointList::bGotoClick()
{
    const std::vector<int> rows = SelectedLiveRows();
    if (rows.empty()) return PointListWarn("There is no Point Selected");
    const PointListRow& row = Model->Rows()[std::size_t(rows.front())];
    if (!row.OnMap) return PointListWarn("Point is not located on this Map");
    if (!windows::TheListHooks().CentreMapOn(row.Point->Lat, row.Point->Lon)) core::ShowNotAvailable("Go To");
}

void TfmPointList::bPropertiesClick()
{
    const std::vector<int> rows = SelectedLiveRows();
    if (rows.empty()) {
        platform::MessageDlg(core::ResourceString("There is no Point Selected"), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return;
    }
    const int r = rows.front();
    PointListRow& row = Model->Rows()[std::size_t(r)];
    TfmPtProperties dialog(this);
    dialog.Load(row.Point);
    if (dialog.exec() != QDialog::Accepted) return;
    row.OnMap = PositionOnMap(row.Point->Lat, row.Point->Lon);
    row.Lat = row.Point->Lat, row.Lon = row.Point->Lon;
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, Options.ListDatum, row.Lat, row.Lon);
    Model->RowChanged(r);
    data::StoreMapView().RepaintMap();
}

void TfmPointList::bDeleteMapClick()
{
    if (platform::MessageDlg(
            core::ResourceString("Select all Points which do not plot within the boundaries of the current Map"),
            platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    SelectRows(*List1, [this](int r) {
        const PointListRow& row = Model->Rows()[std::size_t(r)];
        return row.Point && !row.OnMap;
    });
}

void TfmPointList::bSaveClick()
{
    const std::vector<int> rows = SelectedLiveRows();
    if (rows.empty()) {
        platform::MessageDlg(core::ResourceString("There are no Points Selected"), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return;
    }
    if (platform::MessageDlg(core::ResourceString("Save the Selected Points to File"),
                             platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    std::vector<const data::PointRecord*> points;
    for (int r : rows) points.push_back(Model->Rows()[std::size_t(r)].Point);
    data::WriteSelectedPointsFile(SetNumber, points);
}

void TfmPointList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RefreshList(false);
}

void TfmPointList::closeEvent(QCloseEvent* event)
{
    core::WriteIniString(kPointListSection, "Default Grid", Options.Mode);
    data::PointHooks().UpdateSetRow(SetNumber);
    data::StoreMapView().RepaintMap();
    QWidget::closeEvent(event);
}

}  // namespace windows
