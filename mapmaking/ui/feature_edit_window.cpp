// The feature edit window (see the header).
#include "mapmaking/ui/feature_edit_window.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "core/unknown_values.h"

#include "ui_fmMapCreate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QShowEvent>

#include <cmath>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "data/line_clipping.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/lowrance_mercator.h"
#include "mapmaking/cell_clipping.h"
#include "mapmaking/feature_edit.h"
#include "mapmaking/mapcreate_settings.h"
#include "mapmaking/ui/mapcreate_settings_windows.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {

// Lists the map features around the centre of the view and lets one be edited while others are
// viewed. Control runs from the list to the engine through the shared FeatureEdit() state, and
// back through the notifications the constructor installs. Data sits in numbered slots: 1 holds
// the edited feature, 7 to 9 are scratch tracks for the check and the backgrounds, and row + 10
// holds a viewed row. An edit starts in bEditClick and must end in EndFeatureEditing, which
// releases the controls. The saved flags in the state decide whether cancelling asks first.
QString FeatureEditTr(const char* text) { return platform::ToQString(core::ResourceString(text)); }
constexpr const char* kPlaceSection = "KivMC";
// The order must match the texts written by BuildFeatureList and the fields filled by RowAt. The
// last three columns have no heading, but they carry the data needed to open a row.
enum Column { FeatureColumn, LayerColumn, StatusColumn, LibraryColumn, RegionColumn, SuffixColumn };

// Adapts a painter to the canvas that the line clipping draws on. QPainter keeps no pen position,
// so the last point is remembered here; a LineTo without an earlier MoveTo would start at 0,0.
class PainterCanvas final : public data::LineCanvas {
public:
    explicit PainterCanvas(QPainter& painter) : painter_(painter) {}
    void MoveTo(int x, int y) override { at_ = {x, y}; }
    void LineTo(int x, int y) override
    {
        painter_.drawLine(at_, QPoint(x, y));
        at_ = {x, y};
    }

private:
    QPainter& painter_;
    QPoint at_;
};

}  // namespace

void PaintTileGrid(QPainter& painter, const mapview::OverlayContext& context)
{
    const auto outlines = TileGridOutlines(FeatureEdit());
    if (outlines.empty()) return;
    // The visible map area in the pane's pixels, which have the scroll position taken off.
    const mapview::PaneView& view = context.view;
    int left = 0, top = 0, right = 0, bottom = 0;
    data::GetVisibleMapArea({0, 0, view.hRange, view.vRange, view.clientWidth, view.clientHeight}, left, top, right,
                            bottom);
    PainterCanvas canvas(painter);
    painter.save();
    // The cell outlines are dotted over a white ground, so they stay visible on dark maps.
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    for (const CellOutline& outline : outlines) {
        painter.setPen(outline.region ? QPen(Qt::blue, 3) : QPen(Qt::red, 1, Qt::DotLine));
        QPoint corners[4];
        bool placed = true;
        // One corner that cannot be placed drops the whole outline, not just the sides that touch
        // it. The failure test uses x and y as returned, because taking the scroll position off
        // would hide the failure value.
        for (int i = 0; i < 4 && placed; ++i) {
            int x = 0, y = 0;
            data::LatLonToMapPixel(x, y, outline.lat[i], outline.lon[i]);
            placed = x != data::kPixelFailed && y != data::kPixelFailed;
            corners[i] = {x - context.scrollX, y - context.scrollY};
        }
        // The modulo closes the ring: the sides run 0-1, 1-2, 2-3 and 3-0. Each side is clipped on
        // its own, so a cell larger than the pane still shows the parts that cross it.
        for (int i = 0; placed && i < 4; ++i) {
            const QPoint a = corners[i], b = corners[(i + 1) % 4];
            data::DrawClippedLine(a.x(), a.y(), b.x(), b.y(), left, top, right, bottom, canvas);
        }
    }
    painter.restore();
}

void PaintOverviewTile(QPainter& painter, double scaleX, double scaleY)
{
    CellOutline outline;
    // The scales are divisors below, so zero or negative ones are turned away before anything else
    // is done.
    if (scaleX <= 0 || scaleY <= 0 || !CurrentCellOutline(FeatureEdit(), outline)) return;
    QPolygon ring;
    for (int i = 0; i < 4; ++i) {
        int x = 0, y = 0;
        data::LatLonToImagePixel(x, y, outline.lat[i], outline.lon[i]);
        if (x == data::kPixelFailed || y == data::kPixelFailed) return;
        // Image pixels are divided down to thumbnail pixels and rounded, with halves going to the
        // even number in the default rounding mode: at a scale of 8, 1000 gives 125, while 1004
        // (125.5) and 1012 (126.5) both give 126.
        ring << QPoint(int(std::nearbyint(x / scaleX)), int(std::nearbyint(y / scaleY)));
    }
    painter.save();
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(ring);
    painter.restore();
}

TfmMapCreate::TfmMapCreate(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::fmMapCreate>())
{
    ui->setupUi(this);
    setObjectName("fmMapCreate");
    setWindowTitle(FeatureEditTr("KivMC Feature Edit - Beta Version 1.25"));
    ui->MapGrid->setHorizontalHeaderLabels(
        {FeatureEditTr("Feature"), FeatureEditTr("Layer"), FeatureEditTr("Status"), "", "", "", ""});
    constexpr int kWidths[] = {150, 60, 120, 100};
    for (int c = 0; c < 4; ++c) ui->MapGrid->setColumnWidth(c, kWidths[c]);
    ui->MapGrid->verticalHeader()->hide();

    connect(ui->bEdit, &QPushButton::clicked, this, &TfmMapCreate::bEditClick);
    connect(ui->bSave, &QPushButton::clicked, this, &TfmMapCreate::bSaveClick);
    connect(ui->bCancelEdit, &QPushButton::clicked, this, &TfmMapCreate::bCancelEditClick);
    connect(ui->bHide, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->bRefresh, &QPushButton::clicked, this, &TfmMapCreate::RefreshFeatureList);
    connect(ui->bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "kivmc.html", "", true); });
    connect(ui->bAdjust, &QPushButton::clicked, this, &TfmMapCreate::bAdjustClick);
    connect(ui->bCheck, &QToolButton::clicked, this, &TfmMapCreate::bCheckClick);
    connect(ui->bBackGround, &QToolButton::clicked, this, &TfmMapCreate::bBackGroundClick);
    connect(ui->bSmartMapBg, &QToolButton::clicked, this, &TfmMapCreate::bSmartMapBgClick);
    connect(ui->bRefreshViews, &QPushButton::clicked, this, &TfmMapCreate::bRefreshViewsClick);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfmMapCreate::SpeedButton1Click);
    connect(ui->bSaveAllPolygons, &QToolButton::clicked, this, &TfmMapCreate::bSaveAllPolygonsClick);
    for (QRadioButton* b : {ui->MapType0, ui->MapType1, ui->MapType2})
        connect(b, &QRadioButton::clicked, this, &TfmMapCreate::MapTypesClick);
    // Qt counts rows from 0 and the list from 1, so a double click on the top row arrives as row
    // 1.
    connect(ui->MapGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { MapGridDblClick(row + 1); });
    connect(ui->sNumX2Edit, &QSpinBox::valueChanged, this, [](int v) { FeatureEdit().NeighbourCols = v; });
    connect(ui->sNumY2Edit, &QSpinBox::valueChanged, this, [](int v) { FeatureEdit().NeighbourRows = v; });

    core::RestoreFormPlace(*this, kPlaceSection, 100, 100);
    // A stored page other than 1 or 2 falls back to the first map type. setChecked does not send
    // clicked, so MapTypesClick does not run while the window is being built.
    const int page = ReadMapTypePage();
    (page == 1 ? ui->MapType1 : page == 2 ? ui->MapType2 : ui->MapType0)->setChecked(true);
    int cols = 1, rows = 1;
    ReadNeighbourCounts(cols, rows);
    // The state is set directly as well as through the spin boxes, since setValue sends no signal
    // when the box already shows that value.
    FeatureEdit().NeighbourCols = cols;
    FeatureEdit().NeighbourRows = rows;
    ui->sNumX2Edit->setValue(cols);
    ui->sNumY2Edit->setValue(rows);

    // Installed only now that the widgets exist, because the callbacks write to the grid and the
    // labels.
    InstallFeatureEditNotifications(this);
    RefreshFeatureList();
}

TfmMapCreate::~TfmMapCreate()
{
    // Another window may have been installed since, and its notifications must not be taken away
    // by this one going.
    if (&FeatureEditWindow() == this) InstallFeatureEditNotifications(nullptr);
}

int TfmMapCreate::MapTypeIndex() const { return ui->MapType1->isChecked() ? 1 : ui->MapType2->isChecked() ? 2 : 0; }

void TfmMapCreate::BuildFeatureList(int mapType, double north, double east)
{
    // The namespace is spelled out because the member function of the same name would otherwise
    // hide the engine's function.
    const auto rows = mapmaking::BuildFeatureList(FeatureEdit(), mapType, north, east);
    QTableWidget* grid = ui->MapGrid;
    // Old items have to go first: setRowCount alone would leave the former top row in place when
    // the new list is empty.
    grid->clearContents();
    // An empty list still gets one row without items. RowAt reads it as empty strings, and the
    // blank library file then stops it from being edited or viewed.
    grid->setRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < int(rows.size()); ++r) {
        const FeatureListRow& row = rows[std::size_t(r)];
        const std::string texts[] = {row.featureName, row.layerCode,  row.status,
                                     row.libraryFile, row.regionName, row.layerSuffix};
        for (int c = 0; c < 6; ++c) grid->setItem(r, c, new QTableWidgetItem(platform::ToQString(texts[c])));
    }
}

// Without a usable centre, north and east stay 0 and the list is still rebuilt, for that point.
void TfmMapCreate::RefreshFeatureList()
{
    double lat = 0, lon = 0;
    double north = 0, east = 0;
    if (ViewCentre(lat, lon)) {
        north = geodesy::LatToLowranceMercator(lat);
        east = geodesy::LonToLowranceMercator(lon);
    }
    BuildFeatureList(MapTypeIndex(), north, east);
}

// Turns Qt's row into the list's: -1 (no current row) becomes 0, and 0 becomes 1.
int TfmMapCreate::SelectedRow() const
{
    const int row = ui->MapGrid->currentRow();
    return row < 0 ? 0 : row + 1;
}

// The grid itself is the store of the list, so a row is rebuilt from its cell texts. A missing
// cell gives an empty string, and row 0 gives an entirely empty row, which lets bEditClick call
// this before it tests the row.
FeatureListRow TfmMapCreate::RowAt(int row) const
{
    auto text = [this, row](int column) {
        const QTableWidgetItem* item = ui->MapGrid->item(row - 1, column);
        return item ? platform::FromQString(item->text()) : std::string();
    };
    return {text(FeatureColumn), text(LayerColumn),  text(StatusColumn),
            text(LibraryColumn), text(RegionColumn), text(SuffixColumn)};
}

// Returns false and leaves the four values untouched when no map pane is active.
bool TfmMapCreate::ViewScroll(int& h, int& v, int& clientWidth, int& clientHeight)
{
    mapview::MapPane* pane = mapview::ActiveMapPane();
    if (!pane) return false;
    const mapview::PaneView view = pane->View();
    h = view.h, v = view.v, clientWidth = view.clientWidth, clientHeight = view.clientHeight;
    return true;
}

// On false the two values may already hold NoPosition, so a caller must test the result before
// using them.
bool TfmMapCreate::ViewCentre(double& lat, double& lon)
{
    int x = 0, y = 0;
    if (!ViewCentrePixel(x, y)) return false;
    lat = data::MapPixelToLat(x, y);
    lon = data::MapPixelToLon(x, y);
    return lat != core::NoPosition && lon != core::NoPosition;
}

void TfmMapCreate::SetRowStatus(int row, const std::string& status)
{
    // Calls for a row outside the list are dropped. This also covers row 0, which stands for no
    // row.
    if (row < 1 || row > ui->MapGrid->rowCount()) return;
    ui->MapGrid->setItem(row - 1, StatusColumn, new QTableWidgetItem(platform::ToQString(status)));
}

void TfmMapCreate::ShowFeatureLabels(const std::string& feature, const std::string& cell)
{
    ui->Label1->setText(platform::ToQString(feature));
    ui->Label2->setText(platform::ToQString(cell));
}

void TfmMapCreate::PressShowTracks()
{
    ShowTracksOnMap();
}

// The button is looked up by object name among the open top-level windows, so nothing happens when
// that window does not exist. setChecked sends toggled, not clicked, and sends nothing if the
// button is already down.
void TfmMapCreate::PressOpenPointProperties()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "fmPointControl")
            if (auto* b = top->findChild<QAbstractButton*>("bOpenPointProp")) b->setChecked(true);
}

void TfmMapCreate::RepaintOverlay()
{
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// The two groups of controls are opposites, and the main window is locked along with them. Each
// call with true needs a later one with false, or the main window stays locked.
void TfmMapCreate::SetEditingControls(bool editing)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->bCancelEdit, ui->bSave, ui->bCheck}) w->setEnabled(editing);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->bEdit, ui->bRefresh, ui->bAdjust, ui->MapTypes,
                                                      ui->sNumX2Edit, ui->sNumY2Edit})
        w->setEnabled(!editing);
    ui->MapGrid->setSelectionMode(editing ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
    LockMainWindow(editing);
}

void TfmMapCreate::bEditClick()
{
    const int row = SelectedRow();
    FeatureListRow feature = RowAt(row);
    if (row == 0 || core::IsBlank(feature.libraryFile)) return;
    // A row being viewed is toggled off before it is edited. The local copy still holds the old
    // status after that, so it is cleared before the row is handed on.
    if (feature.status.find(platform::FromQString(FeatureEditTr("Viewing"))) != std::string::npos) {
        ToggleFeatureView(FeatureEdit(), row, feature);
        feature.status.clear();
    }
    SetRowStatus(row, CompilingStatus());
    // Lets the new status appear before the opening starts, since both happen within one click
    // handler.
    data::StoreStatus().ProcessMessages();
    FeatureEdit().FeatureEditActive = true;
    editRow_ = row;
    SetEditingControls(true);
    PressShowTracks();
    // The lock, the flag and the row are set before opening, so a failure has to go through
    // EndFeatureEditing to undo all of them.
    if (OpenFeatureForEdit(FeatureEdit(), row, feature)) {
        RepaintOverlay();
        data::StoreStatus().ProcessMessages();
    } else {
        EndFeatureEditing();
    }
}

void TfmMapCreate::EndFeatureEditing()
{
    if (editRow_ > 0) SetRowStatus(editRow_, "");
    editRow_ = 0;
    FeatureEdit().FeatureTrackSaved = true;
    FeatureEdit().FeatureEditActive = false;
    SetEditingControls(false);
}

void TfmMapCreate::bSaveClick() { SaveEditedFeature(); }

bool TfmMapCreate::SaveEditedFeature()
{
    FeatureEditState& state = FeatureEdit();
    if (!SaveFeature(state)) return false;  // the user has been told; the changes stay unsaved
    state.FeatureTrackSaved = state.FeaturePointsSaved = true;
    if (editRow_ > 0 && !core::IsBlank(RowAt(editRow_).status)) {
        // The count comes from whichever slot 1 holds the feature: the point set for a name
        // feature, the track for other kinds.
        const int points =
            state.FeatureKind == kNameKind ? data::PointSetTable[1].PointCount : data::TrackTable[1].PointCount;
        SetRowStatus(editRow_, EditingStatus(points));
    }
    return true;
}

// Asks only when something is unsaved. Yes saves and goes on, No drops the changes, and Cancel or
// a dismissed message leaves the edit as it was. bRefreshViewsClick tells the last case by
// FeatureEditActive still being set.
void TfmMapCreate::bCancelEditClick()
{
    FeatureEditState& state = FeatureEdit();
    if (!state.FeatureTrackSaved || !state.FeaturePointsSaved) {
        const std::string text = core::ResourceString("The Feature changes have not been Saved") + "\n\n" +
                                 core::ResourceString("Press Yes to save") + "\n\n" +
                                 core::ResourceString("Press No to continue without Saving") + "\n\n" +
                                 core::ResourceString("Press Cancel to return");
        const auto answer = platform::MessageDlg(text, platform::MsgDlgType::Confirmation, platform::mbYesNoCancel);
        if (answer == platform::ModalResult::Cancel || answer == platform::ModalResult::None) return;
        // A save that fails keeps the feature open rather than dropping the changes.
        if (answer == platform::ModalResult::Yes && !SaveEditedFeature()) return;
    }
    EndFeatureEditing();
    // EndFeatureEditing leaves FeatureKind alone, so it still tells which slot 1 has to be
    // emptied.
    if (state.FeatureKind == kNameKind)
        data::ClearPointSet(1, true);
    else
        data::ClearTrack(1, true);
    RepaintOverlay();
}

void TfmMapCreate::bCheckClick()
{
    FeatureEditState& state = FeatureEdit();
    if (ui->bCheck->isChecked()) {
        // Only the current cell is written: changes in the neighbours stay unsaved, and so do
        // all of them when the cell could not be saved (the user has been told why).
        if (SaveFeatureCurrentCell(state) && FeatureLoadedFromCurrentCellOnly(state)) state.FeatureTrackSaved = true;
        // Track 7 is emptied and filled only if it can be claimed; the encoded cell then shows
        // what was written beside the edited track.
        if (ClaimScratchTrack(state, 7)) {
            data::ClearTrack(7, false);
            ShowEncodedCell(state, 7, state.FeatureRow, state.FeatureCol);
            // The length and the shown flag are set before UpdateTrackRow, so the row is updated
            // from the finished track.
            data::TrackTable[7].TrackLengthCache = data::TrackLength(7);
            data::TrackTable[7].TrackShown = true;
            data::TrackHooks().UpdateTrackRow(7);
        }
    } else if (state.EditorTracks[7]) {
        data::ClearTrack(7, true);
    }
    RepaintOverlay();
    data::StoreStatus().ProcessMessages();
}

void TfmMapCreate::ToggleBackground(QAbstractButton* button, int track, int colour, void (*show)(FeatureEditState&))
{
    FeatureEditState& state = FeatureEdit();
    // The slot is claimed for switching off as well as on. If that is refused, the button is put
    // back up; setChecked sends no clicked, so this does not call the handler again.
    if (!ClaimScratchTrack(state, track)) {
        button->setChecked(false);
        return;
    }
    // Cleared in both directions: switching off needs nothing more, and switching on starts from
    // an empty track.
    data::ClearTrack(track, true);
    if (button->isChecked()) {
        data::TTrackSlot& slot = data::TrackTable[std::size_t(track)];
        slot.TrackColor = colour;
        slot.TrackWidth = 2;
        show(state);
        slot.TrackShown = true;
        data::TrackHooks().UpdateTrackRow(track);
        PressShowTracks();
    }
    RepaintOverlay();
}

void TfmMapCreate::bBackGroundClick() { ToggleBackground(ui->bBackGround, 8, 0xD1721B, ShowBackgroundData); }

void TfmMapCreate::bSmartMapBgClick() { ToggleBackground(ui->bSmartMapBg, 9, 0x864811, ShowSmartMapBackground); }

void TfmMapCreate::bAdjustClick()
{
    TfmMCadjust adjust(this);
    core::TheFormOwner().Adopt(&adjust);
    // Set before exec(), which blocks until the window closes; the callback therefore never
    // outlives the local window. The star on the button marks an active adjustment.
    adjust.AdjustChanged = [this](bool active) { ui->bAdjust->setText(active ? tr("Adjust *") : tr("Adjust")); };
    adjust.exec();
}

// Viewed slots are numbered by row, so they must be emptied before the list is rebuilt and the
// rows come to mean other features.
void TfmMapCreate::MapTypesClick()
{
    for (int row = 1; row <= ui->MapGrid->rowCount(); ++row) {
        const FeatureListRow feature = RowAt(row);
        if (feature.status.find(platform::FromQString(FeatureEditTr("Viewing"))) == std::string::npos) continue;
        SetRowStatus(row, "");
        // Slots end at 75: row 65 uses slot 75, while row 66 would need slot 76 and only has its
        // status cleared.
        if (row + 10 > 75) continue;
        if (feature.IsNameFeature())
            data::ClearPointSet(row + 10, true);
        else
            data::ClearTrack(row + 10, true);
    }
    RepaintOverlay();
    WriteMapTypePage(MapTypeIndex());
    RefreshFeatureList();
}

// Reloads whatever is open without rebuilding the list, so row numbers hold throughout the loop.
// An edited row is cancelled and opened again; a viewed row is toggled off and on.
void TfmMapCreate::bRefreshViewsClick()
{
    const std::string editing = platform::FromQString(FeatureEditTr("Editing")),
                      viewing = platform::FromQString(FeatureEditTr("Viewing"));
    for (int row = 1; row <= ui->MapGrid->rowCount(); ++row) {
        FeatureListRow feature = RowAt(row);
        if (feature.status.find(editing) != std::string::npos) {
            bCancelEditClick();
            if (FeatureEdit().FeatureEditActive) return;  // the user kept the edit open
            // bEditClick works on the current row, so the row just closed is made current first.
            ui->MapGrid->setCurrentCell(row - 1, 0);
            bEditClick();
        } else if (feature.status.find(viewing) != std::string::npos) {
            ToggleFeatureView(FeatureEdit(), row, feature);
            // The second toggle must see a row that is no longer viewed, and this copy was read
            // before the first one.
            feature.status.clear();
            ToggleFeatureView(FeatureEdit(), row, feature);
        }
    }
}

void TfmMapCreate::SpeedButton1Click()
{
    FeatureEditState& state = FeatureEdit();
    ClipTrackToCell(state, 1, true, state.Grid(), state.FeatureRow, state.FeatureCol);
    RepaintOverlay();
}

void TfmMapCreate::bSaveAllPolygonsClick()
{
    const int row = SelectedRow();
    if (row > 0) ProcessAllCells(FeatureEdit(), row, RowAt(row));
}

void TfmMapCreate::MapGridDblClick(int row)
{
    if (row < 1 || core::IsBlank(RowAt(row).libraryFile)) return;
    ToggleFeatureView(FeatureEdit(), row, RowAt(row));
}

void TfmMapCreate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A list of one or two rows, such as the single empty one, is rebuilt when the window appears.
    // A longer list is kept, so viewed rows keep their slots.
    if (ui->MapGrid->rowCount() < 3) RefreshFeatureList();
}

// The event is ignored after hiding, so the window object, its list and an open edit all survive
// until it is shown again. The place and the neighbour counts are saved at each close.
void TfmMapCreate::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
    core::SaveFormPlace(*this, kPlaceSection);
    WriteNeighbourCounts(FeatureEdit().NeighbourCols, FeatureEdit().NeighbourRows);
}

}  // namespace mapmaking
