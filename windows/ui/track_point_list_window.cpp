// The track point list window.
#include "windows/ui/track_point_list_window.h"
#include "windows/ui/list_controls.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/window_roller.h"
#include "core/unknown_values.h"
#include "data/object_stores.h"
#include "data/track_dates.h"
#include "data/track_file.h"
#include "data/elevation_source.h"
#include "data/map_pixel.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/grid_dispatch.h"
#include "mapview/position_markers.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/list_hooks.h"
#include "windows/ui/object_list_support.h"
#include "windows/ui/point_property_dialogs.h"
#include "ui_fmTrackList.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace windows {

namespace {

// The settings section that holds this window's "Default Grid", read when the window is built and
// written when it closes. The datum box functions get the same section name.
constexpr const char* kTrackPointListSection = "Track List";
// No reset: the window while it is open, which it clears when it closes
TfmTrackList* liveList = nullptr;

void TrackPointListWarn(const char* text)
{
    platform::MessageDlg(core::ResourceString(text), platform::MsgDlgType::Warning, platform::mbOK);
}
// The singular text is for commands that work on one point, the plural one for commands that take
// the whole selection.
void ShowNoTrackPointSelected() { TrackPointListWarn("There is no Track Point Selected"); }
void ShowNoTrackPointsSelected() { TrackPointListWarn("There are no Track Points Selected"); }

// True only for the Yes button. Events are handled while the question is open, so a caller holding
// row numbers has to check them again afterwards.
bool Yes(const char* question)
{
    return platform::MessageDlg(core::ResourceString(question), platform::MsgDlgType::Confirmation,
                                platform::mbYesNo) == platform::ModalResult::Yes;
}

}  // namespace

// ---- model

void TrackListModel::Reset(std::vector<TrackListRow> rows, const ListOptions& options)
{
    // Rows and options are exchanged together between begin and end, so the view never pairs new
    // rows with old options. A reset makes the view drop its selection, which is why RefreshList
    // remembers the place beforehand.
    beginResetModel();
    rows_ = std::move(rows);
    options_ = options;
    endResetModel();
    // The captions of the two position columns depend on the options, so the header has to be read
    // again along with the cells.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// For a row already altered through Rows(): its cells are read again without a reset, so the
// selection and the scroll position stay.
void TrackListModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }

// The list is flat. A tree view also asks for the children of each row, and the answer there must
// be 0, or the rows would repeat beneath themselves.
int TrackListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int TrackListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// The row number is not checked here; data() has done so before calling.
QString TrackListModel::Text(int r, int column) const
{
    const TrackListRow& row = rows_[std::size_t(r)];
    switch (column) {
        case PID:
            return QString::number(row.Number);
        case Map:
            // The test for a vanished point comes first, because OnMap is only a stored result and
            // outlives the point it was worked out for.
            return !row.Point.Holds() ? Q(core::ResourceString("Deleted"))
                   : row.OnMap        ? Q(core::ResourceString("Yes"))
                                      : Q(core::ResourceString("No"));
        case Sect:
            return QString::number(row.Section);
        case First:
        case Second: {
            std::string first, second;
            // Both position texts are made in one call, and the column then picks its own. The
            // row's position is already in the list's datum.
            PositionCells(row.Lat, row.Lon, options_, first, second);
            return Q(column == First ? first : second);
        }
        case Alt:
            return Q(AltitudeText(row.Altitude));
        case Date:
            // A time of 0 means the point has none. Date and time test the same value, so both
            // cells show dashes together.
            return row.ShownTime != 0 ? Q(data::FormatTrackDate(row.ShownTime)) : QStringLiteral("-----");
        case Time:
            return row.ShownTime != 0 ? Q(data::FormatTrackTime(row.ShownTime)) : QStringLiteral("-----");
        case Dist:
            return Q(LegDistanceText(row));
        case Speed:
            return Q(LegSpeedText(row));
        case Hdg:
            return Q(LegHeadingText(row));
        default:
            return {};
    }
}

QVariant TrackListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    if (role == Qt::DisplayRole) return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == Map) return int(Qt::AlignCenter);
    return {};
}

QVariant TrackListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case PID:
            return Q(core::ResourceString("PID"));
        case Map:
            // With the language code ESP the caption is looked up under a different key from the
            // other languages.
            return core::TheProgramFiles().LanguageCode == "ESP" ? Q(core::ResourceString("On Map"))
                                                                : Q(core::ResourceString("Map"));
        case Sect:
            return Q(core::ResourceString("Sect"));
        case First:
            return Q(PositionCaption(options_, 0));
        case Second:
            return Q(PositionCaption(options_, 1));
        case Alt:
            return Q(AltitudeCaption());
        case Date:
            return Q(core::ResourceString("Date"));
        case Time:
            return Q(core::ResourceString("Time"));
        case Dist:
            return Q(DistanceCaption());
        case Speed:
            return Q(SpeedCaption());
        case Hdg:
            return Q(core::ResourceString("Hdg"));
        default:
            return {};
    }
}

// ---- window

TfmTrackList* TfmTrackList::Live() { return liveList; }

// The widest date and time texts fit whole in the list's font (the other widths are the
// designed ones).
void TfmTrackList::FitDateAndTimeColumns()
{
    const QFontMetrics metrics(List1->font());
    // The view keeps a focus-frame margin, plus one pixel, on both sides of the text.
    const int margins = 2 * (List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) + 1) + 2;
    int date = 0, time = 0;
    // Day 28 exists in every month, so one fixed day gives twelve valid dates. All twelve are
    // measured because the text's width may differ from month to month.
    for (int month = 1; month <= 12; ++month) {
        double day = 0;
        if (data::EncodeDayNumber(2028, month, 28, 20, 48, 58, day)) {
            date = std::max(date, metrics.horizontalAdvance(Q(data::FormatTrackDate(day))));
            time = std::max(time, metrics.horizontalAdvance(Q(data::FormatTrackTime(day))));
        }
    }
    // Columns only grow here. With a focus margin of 2 the margins are 2 * (2 + 1) + 2 = 8, so a
    // text 60 wide needs 68: a column of 65 becomes 68, one of 80 stays.
    for (auto [column, text] : {std::pair{int(TrackListModel::Date), date}, std::pair{int(TrackListModel::Time), time}})
        List1->setColumnWidth(column, std::max(List1->columnWidth(column), text + margins));
}

TfmTrackList::TfmTrackList(QWidget* parent) : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmTrackList>())
{
    ui->setupUi(this);
    auto* roller = new core::TWinRoller(this);
    roller->SetEnabled(true);
    // The roll-up button sits in the top right corner, beside the tool bar.
    QMargins room = ui->panelLayout->contentsMargins();
    room.setRight(room.right() + roller->Button()->width() + 4);
    ui->panelLayout->setContentsMargins(room);
    // The datum box's caption sits left of it, in room of its own.
    ui->panelLayout->insertSpacing(ui->panelLayout->indexOf(ui->cDatum), ui->cDatum->Caption().LeftRoom());
    // A window built later takes this place over; the destructor allows for that.
    liveList = this;
    List1 = ui->List1;
    Model = new TrackListModel(this);
    // The model must be set before the column widths and the selection connections below: the
    // columns come from it, and setModel gives the view a new selection model.
    List1->setModel(Model);
    // The held rows get a way to refill the list themselves; the flag says whether the selection
    // is kept.
    rows_ = std::make_unique<HeldRows<TrackListModel>>(*List1, *Model, [this](bool keep) { RefreshList(keep); });
    int c = 0;
    // The designed widths in column order. They have to be set before the date and time columns
    // are fitted, as the fitting starts from them.
    for (int w : {37, 35, 35, 84, 78, 45, 65, 54, 47, 43, 45}) List1->setColumnWidth(c++, w);
    FitDateAndTimeColumns();

    // The box is filled and set before its signal is connected further down, so this does not fill
    // the list while the window is still being built.
    FillDatumCombo(*ui->cDatum, kTrackPointListSection);
    ui->bAlternateGrid->setToolTip(Q(geodesy::GridCodeToMenuCaption(core::TheMapSession().PositionFormat)));
    // The mode stored at the last close, or degrees when there is none, cut to six characters.
    Options.Mode = core::ReadIniString(kTrackPointListSection, "Default Grid", "DEG").substr(0, 6);
    ShowDatumCombo(*ui->cDatum, Options);
    if (core::TheProgramFiles().LanguageCode == "ITA") {
        QFont narrow = ui->bDeleteMap->font();
        narrow.setFamily("Arial Narrow");
        ui->bDeleteMap->setFont(narrow);
    }

    InstallSelectionMenu(*this, *ui->bSelections, *List1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(tr("Add Altitude to Selected Track Points"), this,
                          &TfmTrackList::AddAltitudetoSelectedTrackpoints1Click);
    // Qt reports the selection and the current row separately, and either can change without the
    // other. List1Change needs both to agree, so it listens to both and may run twice for one
    // click.
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfmTrackList::List1Change);
    connect(List1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmTrackList::List1Change);
    connect(ui->bDelete, &QPushButton::clicked, this, &TfmTrackList::bDeleteClick);
    connect(ui->bDeleteMap, &QPushButton::clicked, this, &TfmTrackList::bDeleteMapClick);
    connect(ui->bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->bProperties, &QPushButton::clicked, this, &TfmTrackList::bPropertiesClick);
    connect(List1, &QTreeView::doubleClicked, this, &TfmTrackList::List1DblClick);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfmTrackList::SpeedButton1Click);
    connect(ui->bStats, &QToolButton::clicked, this, &TfmTrackList::bStatsClick);
    connect(ui->bSave, &QToolButton::clicked, this, &TfmTrackList::bSaveClick);
    connect(ui->bDeg, &QToolButton::clicked, this, &TfmTrackList::bDegClick);
    connect(ui->bAlternateGrid, &QToolButton::clicked, this, &TfmTrackList::bAlternateGridClick);
    // The choice has to reach Options before the refill, because the rows are computed from them.
    connect(ui->cDatum, &QComboBox::currentTextChanged, this, [this] {
        cDatumChange();
        RefreshList(true);
    });
    // The map's datum again, also when the box shows it already: the list is filled anew.
    connect(ui->bMapDatum, &QToolButton::clicked, this, [this] {
        {
            // Without the blocker a real change of the index would run the handler above and fill
            // the list twice. The inner block ends the blocking before the one refill below.
            const QSignalBlocker quiet(ui->cDatum);
            ui->cDatum->setCurrentIndex(0);
        }
        cDatumChange();
        RefreshList(true);
    });
    connect(ui->bFindMap, &QToolButton::clicked, this, &TfmTrackList::bFindMapClick);
    connect(ui->bGoto, &QToolButton::clicked, this, &TfmTrackList::bGotoClick);
    connect(ui->bMenu, &QToolButton::clicked, this, &TfmTrackList::bMenuClick);
    connect(ui->bHelp, &QToolButton::clicked, this, [] { core::ShowHelpTopic("h", "track_list.html", "", false); });
}

TfmTrackList::~TfmTrackList()
{
    // Cleared only when it still points here, so that destroying an older window does not hide a
    // newer one.
    if (liveList == this) liveList = nullptr;
}

void TfmTrackList::cDatumChange() { ApplyDatumCombo(*ui->cDatum, kTrackPointListSection, Options); }

void TfmTrackList::RefreshList(bool keepSelection)
{
    // Lives until the function returns, so it covers the filling and the restoring alike.
    const ListFillCursor busy;
    setWindowTitle(Caption());
    // Has to come before the reset, which loses the selection. Rows are recognised by their point
    // number, not by their place in the list.
    const ListPlace place = keepSelection ? RememberListPlace(*List1, TrackListModel::PID, 20) : ListPlace{};
    // The same options go to the rows and to the model: the positions are converted by them here
    // and formatted and captioned by them later.
    Model->Reset(FillTrackListRows(TrackNumber, Options), Options);
    RestoreListPlace(*List1, place, TrackListModel::PID);
}

QString TfmTrackList::Caption() const
{
    // Slots count from 1. A number outside the table gives a title with an empty name instead of
    // reading past the table.
    const std::string name =
        TrackNumber >= 1 && TrackNumber <= data::TrackCount ? data::TrackTable[TrackNumber].TrackName : "";
    // Track 3 named "Ridge" gives "Track List - [3] Ridge". TrackChanged compares this text with
    // the title to notice a new name.
    return tr("Track List") + " - [" + QString::number(TrackNumber) + "] " + Q(name);
}

// Points freed or moved to other slots elsewhere (a clear, a load, a split, a swap): the rows
// no longer name them, so the list is filled anew without its selection, as a point number
// may now name a point of another track. Points added or a new name: filled keeping it.
void TfmTrackList::TrackChanged(int track)
{
    if (track != TrackNumber) return;
    rows_->StoreChanged(*this, [this] {
        // With 120 live rows and 121 points in the slot, a point was added. The title still
        // carries the name of the last fill, so a difference means the track was renamed.
        return rows_->LiveRowCount() != data::TrackTable[TrackNumber].PointCount || windowTitle() != Caption();
    });
}

void TfmTrackList::SelectRows(const std::function<bool(int row)>& chosen) { windows::SelectRows(*List1, chosen); }

void TfmTrackList::bDeleteClick()
{
    std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return;
    // A single point is deleted without a question; from two on the user is asked.
    if (rows.size() >= 2) {
        if (!Yes("Delete the Selected Track Points")) return;
        rows = rows_->SelectedLiveRows();  // the track may have changed while the question was open
        if (rows.empty()) return;
    }
    rows_->DeleteRows(rows, [this](data::TTrackPointRec* point) { data::DeleteTrackPoint(TrackNumber, point, false); });
    data::TrackTable[TrackNumber].TrackSaved = false;
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    // Measured after the points are gone and stored before the track's row is updated, so that the
    // row does not meet the old length.
    data::TrackTable[TrackNumber].TrackLengthCache = data::TrackLength(TrackNumber);
    data::TrackHooks().UpdateTrackRow(TrackNumber);
    data::StoreMapView().RepaintMap();
}

void TfmTrackList::bDeleteMapClick()
{
    // Nothing is deleted here: the rows off the map are only selected, and deleting them is a
    // separate step for the user.
    if (!Yes("Select all Track Points which do not plot within the boundaries of the current Map")) return;
    // Rows whose point is gone are left out, although their stored OnMap may still be false.
    SelectRows([this](int r) { return rows_->PointOf(r) && !Model->Rows()[std::size_t(r)].OnMap; });
}

void TfmTrackList::SpeedButton1Click()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return ShowNoTrackPointSelected();
    // With several rows selected only the first one is changed.
    data::TTrackPointRec* p = rows_->PointOf(rows.front());
    // A 1 becomes 0, and any other value becomes 1.
    p->NewSegment = p->NewSegment == 1 ? 0 : 1;
    // A full refill, since a segment starting or ending here can change the section numbers of the
    // rows after it.
    RefreshList(true);
    data::TrackTable[TrackNumber].TrackSaved = false;
    data::StoreMapView().RepaintMap();
}

void TfmTrackList::bMenuClick() { PopupMenu2->popup(ui->bMenu->mapToGlobal(QPoint(0, ui->bMenu->height()))); }

// Every selected point's altitude becomes the ground elevation in feet (core::NoAltitude where no data
// set covers it).
void TfmTrackList::AddAltitudetoSelectedTrackpoints1Click()
{
    if (!core::TheSettings().ElevationSettings.UseElevation) {
        platform::ShowMessage(
            core::ResourceString("[Use Elevation Data] is turned off in Trovimapper3D Configuration."));
        return;
    }
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return ShowNoTrackPointsSelected();
    // May be null when no source is installed. The selected points then lose the altitude they had
    // and get NoAltitude.
    data::ElevationSource* source = data::InstalledElevationSource();
    for (int r : rows) {
        data::TTrackPointRec& p = *rows_->PointOf(r);
        // The point's own position is used, in the map's datum; the row's copy may have been
        // converted to another datum for the list.
        p.Altitude = source ? source->Elevation(p.Lat, p.Lon, core::TheMapSession().SourceDatumIndex, 'f').Elevation
                            : core::NoAltitude;
        // The row keeps its own copy of the altitude, so the point and the row both have to be
        // written.
        Model->Rows()[std::size_t(r)].Altitude = p.Altitude;
        Model->RowChanged(r);
    }
    data::TrackTable[TrackNumber].TrackSaved = false;
}

void TfmTrackList::bFindMapClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return ShowNoTrackPointSelected();
    // Taken from the point rather than the row, whose position is in the list's datum.
    const data::TTrackPointRec& p = *rows_->PointOf(rows.front());
    if (!windows::TheListHooks().FindMapFor("tp", p.Lat, p.Lon)) core::ShowNotAvailable("Find Map");
}

void TfmTrackList::bGotoClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return ShowNoTrackPointSelected();
    // The answer stored at the last fill or edit is used; the position is not tested again here.
    if (!Model->Rows()[std::size_t(rows.front())].OnMap)
        return TrackPointListWarn("Track Point is not located on this Map");
    const data::TTrackPointRec& p = *rows_->PointOf(rows.front());
    if (!windows::TheListHooks().CentreMapOn(p.Lat, p.Lon)) core::ShowNotAvailable("Go To");
}

void TfmTrackList::bPropertiesClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return ShowNoTrackPointSelected();
    EditTrackPoint(rows.front());
}

void TfmTrackList::List1DblClick()
{
    // The focused row, not the first selected one: with several rows selected, the one
    // double-clicked is opened.
    const int r = rows_->FocusedLiveRow();
    if (r < 0) return ShowNoTrackPointSelected();
    EditTrackPoint(r);
}

void TfmTrackList::EditTrackPoint(int r)
{
    TfmTpProperties dialog(this);
    dialog.Load(Model->Rows()[std::size_t(r)].Point);
    // The answer is kept first, because the rows must be checked whether or not the dialog was
    // saved.
    const bool saved = dialog.exec() == QDialog::Accepted;
    // The track may have lost points while the dialog was open.
    if (!rows_->StillCurrent() || !saved) return;
    // Looked up again after the dialog, since this one point may have been deleted meanwhile.
    const data::TTrackPointRec* p = rows_->PointOf(r);
    if (!p) return;
    // Only the map test, the position and the altitude follow the edit.
    TrackListRow& row = Model->Rows()[std::size_t(r)];
    row.Lat = p->Lat, row.Lon = p->Lon, row.Altitude = p->Altitude;
    // The map test needs the position in the map's datum, so it must run before the conversion
    // below changes the row's position in place.
    row.OnMap = data::PositionOnLoadedMap(row.Lat, row.Lon);
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, Options.ListDatum, row.Lat, row.Lon);
    Model->RowChanged(r);
    data::StoreMapView().RepaintMap();
}

void TfmTrackList::bStatsClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return ShowNoTrackPointsSelected();
    std::vector<const data::TTrackPointRec*> points;
    // Plain pointers are enough here: the summary text is finished before the message opens and
    // lets other events run.
    for (int r : rows) points.push_back(rows_->PointOf(r));
    platform::ShowMessage(TrackPointsSummary(points));
}

// The file is written from copies: the track may change while the file dialog is open.
void TfmTrackList::bSaveClick()
{
    const std::vector<int> rows = rows_->SelectedLiveRows();
    if (rows.empty()) return ShowNoTrackPointsSelected();
    if (!Yes("Save the Selected TrackPoints to File")) return;
    // The question may have outlasted the rows. Stopping here keeps the loop below from following
    // a point that no longer exists.
    if (!rows_->StillCurrent()) return;
    std::vector<data::TTrackPointRec> copies;
    copies.reserve(rows.size());
    for (int r : rows) {
        const data::TTrackPointRec& p = *rows_->PointOf(r);
        data::TTrackPointRec copy;
        // Only these fields, the number and the segment mark are carried over; the rest of the
        // copy keeps its defaults.
        copy.Lat = p.Lat, copy.Lon = p.Lon, copy.Date = p.Date, copy.Altitude = p.Altitude;
        copy.Number = p.Number;
        copy.NewSegment = p.NewSegment;
        copies.push_back(copy);
    }
    // Pointers into the copies are taken only once the vector is complete, because growing it
    // could move its elements.
    std::vector<const data::TTrackPointRec*> points;
    for (const data::TTrackPointRec& p : copies) points.push_back(&p);
    data::WriteTrackPointsFile(TrackNumber, points);
}

// While tracks are shown, the selected point is marked on the map.
void TfmTrackList::List1Change()
{
    const QModelIndex current = List1->currentIndex();
    // A row can be current without being selected, for example after Ctrl+click has deselected it;
    // such a row is not marked.
    if (!current.isValid() || !List1->selectionModel()->isRowSelected(current.row())) return;
    if (!TheListHooks().MenuItemChecked("MenuShowTrack")) return;
    const data::TTrackPointRec* p = rows_->PointOf(current.row());
    if (!p) return;
    mapview::SetPlottedPosition(p->Lat, p->Lon);
    data::StoreMapView().RepaintMap();
}

void TfmTrackList::bDegClick()
{
    Options.Mode = "DEG";
    RefreshList(true);
}

void TfmTrackList::bAlternateGridClick()
{
    // Stored at closing like "DEG", so the list opens with this grid the next time.
    Options.Mode = "Alt";
    RefreshList(true);
}

void TfmTrackList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The constructor reads no points, so TrackNumber must be set before the window is shown. The
    // selection is dropped, as the number may name another track than before.
    RefreshList(false);
}

void TfmTrackList::closeEvent(QCloseEvent* event)
{
    // Forgotten before the repaint below, so that the map is drawn without the mark.
    mapview::ForgetPlottedPosition();
    if (TrackNumber >= 1 && TrackNumber <= data::TrackCount) {
        data::TrackTable[TrackNumber].TrackLengthCache = data::TrackLength(TrackNumber);
        data::TrackHooks().UpdateTrackRow(TrackNumber);
    }
    data::StoreMapView().RepaintMap();
    QWidget::closeEvent(event);
    // The grid choice is saved only here; a window destroyed without being closed leaves the
    // stored one as it was.
    core::WriteIniString(kTrackPointListSection, "Default Grid", Options.Mode);
}

void TfmTrackList::keyPressEvent(QKeyEvent* event)
{
    // The key does the same as the Delete button, so one selected point goes without a question.
    // The event ends here; other keys go on to the base class.
    if (event->key() == Qt::Key_Delete) return bDeleteClick();
    QWidget::keyPressEvent(event);
}

}  // namespace windows
