// The Point Control window.
#include "windows/ui/point_control_window.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/ui/help.h"
#include "data/object_stores.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/object_symbols.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/point_control.h"
#include "windows/ui/point_list_window.h"
#include "windows/ui/tool_window_size.h"
#include "ui_fmPointControl.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace windows {

namespace {

constexpr const char* kPointControlSection = "Point Control";
constexpr int kPointCursor = 91;  // "POINTCURSOR"
constexpr int kWhite = 0xFFFFFF;

// The window on its own (no main window): points shown, nothing opens.
class NoPointControlHost final : public PointControlHost {
public:
    // The callers take 0 as no window opened or no set changed, and leave their rows alone.
    int OpenSetWindow(const std::string&, int, bool) override { return 0; }
    void ResetToolModes() override {}
    void EndOtherSelections() override {}
    void SetPointsShown(bool) override {}
    bool PointsShown() override { return true; }
    void SetCreatePointTool(bool) override {}
    void SetMapCursor(int) override {}
    void ApplyZoomPreset(int) override {}
    void WindowClosed() override {}
};
// No reset: an idle stand-in, which keeps no values
NoPointControlHost noHost;
PointControlHost* installedHost = nullptr;
// Asked for anew at each use, so a host installed or removed later takes effect at once and
// callers need no null check.
PointControlHost& Host() { return installedHost ? *installedHost : noHost; }

// 12 x 13 white; unless both colours are white, a black frame from (0, 1) to (12, 12) with
// the fore colour in columns 1..5 and the back colour in columns 6..10 of rows 2..10.
QIcon PointSetSwatch(int fore, int back)
{
    QPixmap swatch(12, 13);
    swatch.fill(Qt::white);
    if (fore != kWhite || back != kWhite) {
        QPainter p(&swatch);
        p.setPen(Qt::black);
        // A one-pixel pen draws one pixel more than the given size: 11 by 11 from (0, 1) covers
        // columns 0 to 11 and rows 1 to 12, the last row of the pixmap.
        p.drawRect(0, 1, 11, 11);
        p.fillRect(1, 2, 5, 9, mapview::ColorFromTColor(fore));
        p.fillRect(6, 2, 5, 9, mapview::ColorFromTColor(back));
    }
    return QIcon(swatch);
}

QIcon SetSwatch(int set)
{
    const data::TPointSet& s = data::PointSetTable[set];
    // A set without points is shown white whatever colours it has stored. A filled set with both
    // colours white looks the same.
    return s.PointCount != 0 ? PointSetSwatch(s.FontColor, s.FillColor) : PointSetSwatch(kWhite, kWhite);
}

}  // namespace

namespace {
const platform::HostWatch watchedPointControlHost{"InstallPointControlHost", installedHost};
}  // namespace
// The pointer is kept but not owned, so the host must stay alive until another one or null is
// installed; null brings back the idle host.
void InstallPointControlHost(PointControlHost* host) { installedHost = host; }

TfmPointControl::TfmPointControl(QWidget* parent)
    : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmPointControl>())
{
    ui->setupUi(this);
    TrackList = ui->TrackList;
    TrackList->setColumnWidth(1, 190);
    TrackList->setColumnWidth(2, 43);
    ui->SpeedButton2->setArrowType(Qt::UpArrow);
    ui->SpeedButton3->setArrowType(Qt::DownArrow);
    ui->bRoll->setArrowType(Qt::UpArrow);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(tr("Save Active Points to a File"), this, [] { data::WriteActivePointsFile(); });
    PopupMenu2->addAction(tr("Delete Active Points"), this, &TfmPointControl::bDeleteClick);
    connect(ui->bMoreActivePointOptions, &QToolButton::clicked, this, [this] {
        PopupMenu2->popup(ui->bMoreActivePointOptions->mapToGlobal(QPoint(0, ui->bMoreActivePointOptions->height())));
    });
    size_ = std::make_unique<ToolWindowSize>(*this, kPointControlSection);
    // Filled before the list's signals are connected, so building the rows does not run
    // TrackListChange.
    FillSetList();

    connect(TrackList, &QTreeWidget::itemDoubleClicked, this, [this] { TrackListDblClick(); });
    connect(TrackList, &QTreeWidget::currentItemChanged, this, [this] { TrackListChange(); });
    // These handlers hang on clicked, which setChecked does not emit. Code can therefore release a
    // tool button without running its command.
    const std::pair<QToolButton*, void (TfmPointControl::*)()> handlers[] = {
        {ui->SpeedButton2, &TfmPointControl::SpeedButton2Click},
        {ui->SpeedButton3, &TfmPointControl::SpeedButton3Click},
        {ui->bProperties, &TfmPointControl::TrackListDblClick},
        {ui->bAppend, &TfmPointControl::bAppendClick},
        {ui->bSavePointSet, &TfmPointControl::bSavePointSetClick},
        {ui->bTrackList, &TfmPointControl::bTrackListClick},
        {ui->bNoPoints, &TfmPointControl::bNoPointsClick},
        {ui->bDragPoints, &TfmPointControl::bDragPointsClick},
        {ui->bpcCreatePoint, &TfmPointControl::bpcCreatePointClick},
        {ui->bPcShowPoints, &TfmPointControl::bTcShowrackClick}};
    for (const auto& [button, handler] : handlers) connect(button, &QToolButton::clicked, this, handler);
    // The toggled signal follows every change of state, so the shared flag stays in step with the
    // button even when code changes it.
    connect(ui->bNewTpActive, &QToolButton::toggled, this, [](bool down) { PointControl().NewPointActive = down; });
    connect(ui->bOpenPointProp, &QToolButton::toggled, this, [](bool down) { PointControl().OpenPointProp = down; });
    connect(ui->bRoll, &QToolButton::clicked, this, [this] { size_->Roll(*ui->bRoll, *ui->bLarger, *ui->bSmaller); });
    connect(ui->bLarger, &QToolButton::clicked, this, [this] { size_->Larger(); });
    connect(ui->bSmaller, &QToolButton::clicked, this, [this] { size_->Smaller(); });
    connect(ui->bHelp, &QToolButton::clicked, this, [] { core::ShowHelpTopic("h", "points.html", "", false); });
}

// The tool modes and options in the shared point control state are reset together with the window
// whose buttons show them.
TfmPointControl::~TfmPointControl() { ResetPointControlState(); }

// ---- rows

void TfmPointControl::FillSetList()
{
    TrackList->clear();
    // All rows are made before the first update, because updating one row also refreshes the names
    // and icons of every row.
    for (int n = 1; n <= data::PointSetCount; ++n) new QTreeWidgetItem(TrackList);
    for (int n = 1; n <= data::PointSetCount; ++n) UpdateSetRow(n);
}

void TfmPointControl::UpdateSetRow(int set)
{
    // Sets count from 1 and rows from 0, so set n is in row n - 1; numbers outside the table are
    // ignored.
    if (set < 1 || set > data::PointSetCount) return;
    if (QTreeWidgetItem* item = TrackList->topLevelItem(set - 1)) {
        const PointSetRowCells cells = PointSetRow(set);
        item->setText(0, platform::ToQString(cells.Number));
        item->setText(2, platform::ToQString(cells.Points));
        item->setTextAlignment(2, Qt::AlignRight);
    }
    // Names and icons are refreshed for all sets, not just this one, so a caller that changed
    // several still sees them right.
    RefreshSetNames();
    // A point list that exists is told of the change, whichever set it is showing.
    if (TfmPointList* list = TfmPointList::Live()) list->SetChanged(set);
}

void TfmPointControl::RefreshSetNames()
{
    for (int n = 1; n <= data::PointSetCount; ++n)
        if (QTreeWidgetItem* item = TrackList->topLevelItem(n - 1)) {
            item->setText(1, platform::ToQString(PointSetRow(n).Description));
            item->setIcon(0, SetSwatch(n));
        }
}

void TfmPointControl::ClearAllSetRows()
{
    // Changes just the texts and icons shown; the set numbers in column 0 and the point sets
    // themselves stay.
    for (int n = 1; n <= data::PointSetCount; ++n)
        if (QTreeWidgetItem* item = TrackList->topLevelItem(n - 1)) {
            item->setText(1, QStringLiteral("- - - -"));
            item->setText(2, QString());
            item->setIcon(0, PointSetSwatch(kWhite, kWhite));
        }
}

int TfmPointControl::SelectedSet() const
{
    const QTreeWidgetItem* item = TrackList->currentItem();
    // Gives 0 when no row is current, so a result above 0 is a valid set number: row 0 is set 1.
    // The cast is there because the Qt call takes a non-const pointer.
    return item ? TrackList->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1 : 0;
}

bool TfmPointControl::CheckPointSetSelected() const
{
    if (SelectedSet() > 0) return true;
    platform::ShowMessage(core::ResourceString("Point Set is not selected in List"));
    return false;
}

void TfmPointControl::SelectRow(int row)
{
    // A row outside the list gives no item and changes nothing. A new current row runs
    // TrackListChange, so an open point list follows.
    if (QTreeWidgetItem* item = TrackList->topLevelItem(row)) {
        TrackList->setCurrentItem(item);
        TrackList->scrollToItem(item);
    }
}

// ---- set commands

void TfmPointControl::SpeedButton2Click()
{
    if (!CheckPointSetSelected()) return;
    // A row from 0, while the sets count from 1. With set 4 selected, r is 3: the selection goes
    // to row 2 and sets 4 and 3 are swapped, so the highlight stays with the set that moved up.
    const int r = SelectedSet() - 1;
    if (r <= 0) return;
    // The selection moves before the swap, so an open point list has already changed its set
    // number. The row updates after the swap then tell it that both sets have new contents.
    SelectRow(r - 1);
    data::SwapPointSets(r + 1, r);
    UpdateSetRow(r + 1);
    UpdateSetRow(r);
}

void TfmPointControl::SpeedButton3Click()
{
    if (!CheckPointSetSelected()) return;
    const int r = SelectedSet() - 1;
    // The last row is PointSetCount - 1 and has nothing below it. From any earlier row, r + 2 is
    // still a valid set number.
    if (r > data::PointSetCount - 2) return;
    SelectRow(r + 1);
    data::SwapPointSets(r + 1, r + 2);
    UpdateSetRow(r + 1);
    UpdateSetRow(r + 2);
}

void TfmPointControl::TrackListDblClick()
{
    if (!CheckPointSetSelected()) return;
    const int set = SelectedSet();
    // A zero result means there is nothing to show anew, so the row is left as it is.
    if (!Host().OpenSetWindow("fmPointproperties", set, true)) return;
    UpdateSetRow(set);
}

void TfmPointControl::bAppendClick()
{
    // With no row selected, the first set is offered.
    const int set = std::max(1, SelectedSet());
    const int result = Host().OpenSetWindow("fmAppendPoints", set, true);
    // The result is the number of the set that was filled, which need not be the selected one. It
    // is checked against the table range before it is used as an index.
    if (result < 1 || result > data::PointSetCount) return;
    // The receiving set is switched to shown, so that points added to a hidden set do not stay out
    // of sight.
    data::PointSetTable[result].SetShown = true;
    UpdateSetRow(result);
}

void TfmPointControl::bSavePointSetClick()
{
    if (!CheckPointSetSelected()) return;
    const int set = SelectedSet();
    // An empty set writes no file.
    if (data::PointSetTable[set].PointCount > 0) data::WritePointFile(set, "");
}

// An open point list follows the selected set.
void TfmPointControl::TrackListChange()
{
    const int set = SelectedSet();
    TfmPointList* list = TfmPointList::Live();
    // A hidden list is not followed; bTrackListClick gives it the set when it is opened. The
    // selection can also be empty, which gives set 0.
    if (!list || !list->isVisible() || set == 0) return;
    // Done before the number changes, so that the row of the set being left shows its latest
    // state.
    UpdateSetRow(list->SetNumber);
    if (list->SetNumber != set) {
        list->SetNumber = set;
        list->RefreshList(false);
    }
}

void TfmPointControl::bTrackListClick()
{
    const int set = std::max(1, SelectedSet());
    // A list already shown takes the set without a new show, so it is filled here.
    const bool shown = TfmPointList::Live() && TfmPointList::Live()->isVisible();
    if (!Host().OpenSetWindow("fmPointList", set, false)) return;
    if (shown) TfmPointList::Live()->RefreshList(false);
    UpdateSetRow(set);
    data::StoreMapView().RepaintMap();
}

void TfmPointControl::bDeleteClick()
{
    if (platform::MessageDlg(core::ResourceString("Delete all Points Marked as Active"),
                             platform::MsgDlgType::Confirmation, platform::mbYesNo) == platform::ModalResult::Yes)
        data::DeleteSelectedPoints();
}

// ---- tools

void TfmPointControl::ReleaseToolButtons()
{
    // Releases the tools without calling the host, so the map cursor is left to the caller.
    PointControl().PointBoxSelectMode = false;
    ui->bpcCreatePoint->setChecked(false);
    ui->bDragPoints->setChecked(false);
}

void TfmPointControl::bNoPointsClick()
{
    ui->bDragPoints->setChecked(false);
    PointControl().PointBoxSelectMode = false;
    Host().SetMapCursor(-1);
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->Objects().ShowPointControlsInArea(0, {});
    data::StoreMapView().RepaintMap();
}

void TfmPointControl::bDragPointsClick()
{
    // The button has already changed state when clicked arrives, so checked means that the tool
    // was just switched on.
    if (ui->bDragPoints->isChecked()) {
        ui->bNoPoints->setChecked(false);
        ui->bpcCreatePoint->setChecked(false);
        Host().SetCreatePointTool(false);
        Host().ResetToolModes();
        Host().EndOtherSelections();
        // Set after the host has ended the other tools, so that whatever those calls reset does
        // not switch this mode off again. The cursor comes last for the same reason.
        PointControl().PointBoxSelectMode = true;
        Host().SetMapCursor(mapview::crCross);
    } else {
        PointControl().PointBoxSelectMode = false;
        Host().SetMapCursor(mapview::crDefault);
    }
}

void TfmPointControl::bpcCreatePointClick()
{
    const bool down = ui->bpcCreatePoint->isChecked();
    // Told in both directions, so that releasing the button also ends the tool in the host.
    Host().SetCreatePointTool(down);
    if (down) {
        PointControl().PointBoxSelectMode = false;
        ui->bDragPoints->setChecked(false);
        // The main window's tool command has ended the other windows' tools; the distance
        // line stays, as it does for every click tool.
        Host().SetMapCursor(kPointCursor);
    } else {
        Host().SetMapCursor(mapview::crDefault);
    }
}

void TfmPointControl::bTcShowrackClick()
{
    // The host takes the button's state first; the map and the overview are then redrawn from it.
    Host().SetPointsShown(ui->bPcShowPoints->isChecked());
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// ---- window events

void TfmPointControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        // A stored size of 0 means rolled up. It is applied at the first show only, and not to a
        // window that is already rolled.
        if (core::ReadSetting(core::keys::TrackControlSize) == 0 && !size_->Rolled())
            size_->Roll(*ui->bRoll, *ui->bLarger, *ui->bSmaller);
        // The roll is handed these two buttons, so they are enabled after it and end up usable
        // either way.
        ui->bLarger->setEnabled(true);
        ui->bSmaller->setEnabled(true);
    }
    // Read at each show, because the host may have changed it while the window was hidden. Setting
    // it emits no clicked signal, so the host is not called back.
    ui->bPcShowPoints->setChecked(Host().PointsShown());
    RefreshSetNames();
}

void TfmPointControl::closeEvent(QCloseEvent* event)
{
    // The host hears of the close before the position is saved and the event is passed on.
    Host().WindowClosed();
    size_->SavePosition();
    QWidget::closeEvent(event);
}

void TfmPointControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() >= Qt::Key_F2 && event->key() <= Qt::Key_F12) {
        // The preset has the number of its key: F2 gives 2 and F12 gives 12. F1 and all other keys
        // go on to the base class.
        Host().ApplyZoomPreset(event->key() - Qt::Key_F1 + 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace windows
