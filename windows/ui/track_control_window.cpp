// The Track Control window.
#include "windows/ui/track_control_window.h"
#include "platform/hook.h"
#include "windows/ui/list_controls.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "data/object_stores.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/object_symbols.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/track_control.h"
#include "windows/ui/tool_window_size.h"
#include "windows/ui/track_point_list_window.h"
#include "ui_fmTrackControl.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>

namespace windows {

namespace {

constexpr const char* kTrackControlSection = "Track Control";
constexpr int kTrackPointCursor = 80;  // "TRACKCURSOR"

// The window on its own (no main window): tracks shown, the tool free, nothing opens.
class NoTrackControlHost final : public TrackControlHost {
public:
    // False tells the callers that no window opened: TrackListDblClick and bTrackListClick then
    // return before they update a row or use the track list window.
    bool OpenTrackWindow(const std::string&, int, bool) override { return false; }
    void ResetToolModes() override {}
    void EndOtherSelections() override {}
    void SetTracksShown(bool) override {}
    bool TracksShown() override { return true; }
    void SetTrackPointTool(bool) override {}
    bool TrackPointToolDown() override { return false; }
    bool TrackPointToolEnabled() override { return true; }
    void SetMapCursor(int) override {}
    void ApplyZoomPreset(int) override {}
    void WindowHidden() override {}
};
// No reset: an idle stand-in, which keeps no values
NoTrackControlHost noHost;
TrackControlHost* installedHost = nullptr;
// Falls back to the idle host, so the calls in this file need no null check.
TrackControlHost& Host() { return installedHost ? *installedHost : noHost; }


// 12 x 13 white; a track with points gets a black outline from (0, 1) to (12, 12) around
// its colour.
QIcon TrackColorSwatch(int track)
{
    QPixmap swatch(12, 13);
    swatch.fill(Qt::white);
    const data::TTrackSlot& s = data::TrackTable[track];
    if (s.PointCount > 0) {
        // The painter lives only inside this block, so it has let go of the pixmap before the icon
        // is made from it. The colour fills 10 x 9 pixels inside the 12 x 11 black ones, which
        // leaves an outline of one pixel; rows 0 and 12 stay white.
        QPainter p(&swatch);
        p.fillRect(0, 1, 12, 11, Qt::black);
        p.fillRect(1, 2, 10, 9, mapview::ColorFromTColor(s.TrackColor));
    }
    return QIcon(swatch);
}

}  // namespace

namespace {
const platform::HostWatch watchedTrackControlHost{"InstallTrackControlHost", installedHost};
}  // namespace
void InstallTrackControlHost(TrackControlHost* host) { installedHost = host; }

// Builds the two menus, restores size, place and the hint setting, fills the list and only then
// connects the controls. The shared choices go into TrackControl(), and what concerns the main
// window goes through Host().
TfmTrackControl::TfmTrackControl(QWidget* parent)
    : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmTrackControl>())
{
    ui->setupUi(this);
    TrackList = ui->TrackList;
    int c = 0;
    for (int w : {35, 155, 43, 55}) TrackList->setColumnWidth(c++, w);
    ui->SpeedButton2->setArrowType(Qt::UpArrow);
    ui->SpeedButton3->setArrowType(Qt::DownArrow);
    ui->bRoll->setArrowType(Qt::UpArrow);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(tr("Move Selected Track to track 1"), this,
                          &TfmTrackControl::MoveSelectedTracktotrack11Click);
    PopupMenu1->addAction(tr("Sort List by Description"), this, &TfmTrackControl::SortTracksByName);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(tr("Track Replay"), this, [] { Host().OpenTrackWindow("fmTrackReplay", 0, false); });
    PopupMenu1->addAction(tr("Track Profile"), this, [] { Host().OpenTrackWindow("fmTrackGraph", 0, false); });
    PopupMenu1->addAction(tr("Track Filter Control"), this, [] { Host().OpenTrackWindow("fmTrackFilter", 0, false); });
    PopupMenu1->addAction(tr("Track Move Control"), this, [] { Host().OpenTrackWindow("fmTrackMove", 0, false); });
    PopupMenu1->addAction(tr("Track Reverse"), this, &TfmTrackControl::TrackReverse1Click);
    PopupMenu1->addAction(tr("Add Date/Time to Track Points"), this, &TfmTrackControl::AddDateTimetoTrackPoints1Click);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(tr("Save Active Track Points to a File"), this, &TfmTrackControl::SaveActivePointsClick);
    PopupMenu2->addAction(tr("Delete Active Track Points"), this, &TfmTrackControl::DeleteActivePointsClick);
    // Opens the menu with its top left corner at the button's bottom left corner, in screen
    // coordinates.
    auto popUnder = [this](QToolButton* button, QMenu* menu) {
        connect(button, &QToolButton::clicked, this,
                [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    };
    popUnder(ui->SpeedButton1, PopupMenu1);
    popUnder(ui->bMoreActivePointOptions, PopupMenu2);

    size_ = std::make_unique<ToolWindowSize>(*this, kTrackControlSection);
    TrackControl().ShowTrackPointHints = core::ReadIniBool(kTrackControlSection, "Show Hints", false);
    // The hints are rebuilt here only when the setting is on. The flag is set first, as in
    // bTrackHintClick.
    if (TrackControl().ShowTrackPointHints) {
        ui->bTrackHint->setChecked(true);
        data::RefreshAllObjectHints();
    }
    FillTrackList();

    connect(TrackList, &QTreeWidget::currentItemChanged, this, [this] { TrackListChange(); });
    connect(TrackList, &QTreeWidget::itemDoubleClicked, this, [this] { TrackListDblClick(); });
    const std::pair<QToolButton*, void (TfmTrackControl::*)()> handlers[] = {
        {ui->SpeedButton2, &TfmTrackControl::SpeedButton2Click},
        {ui->SpeedButton3, &TfmTrackControl::SpeedButton3Click},
        {ui->bProperties, &TfmTrackControl::TrackListDblClick},
        {ui->bSplit, &TfmTrackControl::bSplitClick},
        {ui->bTrackList, &TfmTrackControl::bTrackListClick},
        {ui->bSaveTrack, &TfmTrackControl::bSaveTrackClick},
        {ui->bTrackPoint, &TfmTrackControl::bTrackPointClick},
        {ui->bTrackHint, &TfmTrackControl::bTrackHintClick},
        {ui->bTcShowTrack, &TfmTrackControl::bTcShowrackClick},
        {ui->bRoll, &TfmTrackControl::bRollClick},
        {ui->bLarger, &TfmTrackControl::bLargerClick},
        {ui->bSmaller, &TfmTrackControl::bSmallerClick}};
    // These handlers hang on `clicked`, which a user's click emits but setChecked does not. Code
    // that releases a button must therefore also reset the matching field of TrackControl()
    // itself.
    for (const auto& [button, handler] : handlers) connect(button, &QToolButton::clicked, this, handler);
    connect(ui->bDragPoints, &QToolButton::clicked, this, [this] { BoxToolClick(1); });
    connect(ui->bFindSection, &QToolButton::clicked, this, [this] { BoxToolClick(2); });
    connect(ui->bNoPoints, &QToolButton::clicked, this, [this] { bNoPointsClick(0); });
    connect(ui->bFixedPoints, &QToolButton::clicked, this, [this] { bNoPointsClick(2); });
    connect(ui->bInsertTrackPoint, &QToolButton::clicked, this, [this] {
        TrackControl().InsertTrackPoint = ui->bInsertTrackPoint->isChecked();
        Host().ResetToolModes();
    });
    // This one and the next use `toggled`, so the flag follows the button even when the program
    // sets it.
    connect(ui->bNewTpActive, &QToolButton::toggled, this, [](bool down) { TrackControl().NewTpActive = down; });
    connect(ui->bOpenTrackProp, &QToolButton::toggled, this, [](bool down) { TrackControl().OpenTrackProp = down; });
    connect(ui->bHelp, &QToolButton::clicked, this, [] { core::ShowHelpTopic("h", "track_control.html", "", false); });
}

TfmTrackControl::~TfmTrackControl() { ResetTrackControlState(); }

// ---- rows

void TfmTrackControl::FillTrackList()
{
    // Clearing and refilling changes the current item; with signals on, TrackListChange would run
    // on a half-filled list.
    const QSignalBlocker quiet(TrackList);
    TrackList->clear();
    // Row t - 1 holds track t, and the methods below count on it. The rows are all made before any
    // is filled, because UpdateTrackRow also writes the names of the others.
    for (int t = 1; t <= data::TrackCount; ++t) new QTreeWidgetItem(TrackList);
    for (int t = 1; t <= data::TrackCount; ++t) UpdateTrackRow(t);
}

// Rewrites number, points and distance of one track, then the names and swatches of all rows, and
// passes the change to the track list window if there is one. A number outside 1 to TrackCount is
// ignored. The distance comes from TrackRow, so callers that recompute TrackLengthCache do so
// before this call.
void TfmTrackControl::UpdateTrackRow(int track)
{
    if (track < 1 || track > data::TrackCount) return;
    if (QTreeWidgetItem* item = TrackList->topLevelItem(track - 1)) {
        const TrackRowCells cells = TrackRow(track);
        item->setText(0, Q(cells.Number));
        item->setText(2, Q(cells.Points));
        item->setText(3, Q(cells.Distance));
        item->setTextAlignment(2, Qt::AlignRight);
        item->setTextAlignment(3, Qt::AlignRight);
    }
    RefreshTrackNames();
    if (TfmTrackList* list = TfmTrackList::Live()) list->TrackChanged(track);
}

void TfmTrackControl::RefreshTrackNames()
{
    for (int t = 1; t <= data::TrackCount; ++t)
        if (QTreeWidgetItem* item = TrackList->topLevelItem(t - 1)) {
            item->setText(1, Q(TrackRow(t).Description));
            item->setIcon(0, TrackColorSwatch(t));
        }
}

// Blanks the cells only and leaves the track table as it is. A later UpdateTrackRow brings back
// every name and swatch but the points and distance of its own track alone, so each row needs its
// own call.
void TfmTrackControl::ClearAllTrackRows()
{
    for (int t = 1; t <= data::TrackCount; ++t)
        if (QTreeWidgetItem* item = TrackList->topLevelItem(t - 1)) {
            item->setText(1, QStringLiteral("- - - -"));
            item->setText(2, QString());
            item->setText(3, QString());
            // Slot 0 lies outside the listed tracks, which start at 1.
            item->setIcon(0, TrackColorSwatch(0));
        }
}

// Gives the track number, counted from 1, or 0 when no row is current. The cast is needed because
// indexOfTopLevelItem takes a non-const item; it only looks the item up.
int TfmTrackControl::SelectedTrack() const
{
    const QTreeWidgetItem* item = TrackList->currentItem();
    return item ? TrackList->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1 : 0;
}

// Shows the warning itself when nothing is selected, so a caller just returns on false.
bool TfmTrackControl::CheckTrackSelected() const
{
    if (SelectedTrack() > 0) return true;
    platform::MessageDlg(core::ResourceString("Track is not selected in List"), platform::MsgDlgType::Warning,
                         platform::mbOK);
    return false;
}

// Takes a row counted from 0, not a track number; a row that does not exist is ignored. A change
// of the current item runs TrackListChange before this returns, with its repaint and its reload of
// the track list window.
void TfmTrackControl::SelectRow(int row)
{
    if (QTreeWidgetItem* item = TrackList->topLevelItem(row)) {
        TrackList->setCurrentItem(item);
        TrackList->scrollToItem(item);
    }
}

void TfmTrackControl::Repaint() const
{
    if (Host().TracksShown()) data::StoreMapView().RepaintMap();
}

// Lets the track list window and the map follow the selection. With the list window open, the
// track it is leaving first gets its length recomputed and its row rewritten, since its points may
// have been edited there; only then does the window move on to the new track.
void TfmTrackControl::TrackListChange()
{
    const int t = SelectedTrack();
    if (TfmTrackList* list = TfmTrackList::Live(); list && list->isVisible() && t > 0) {
        data::TrackTable[list->TrackNumber].TrackLengthCache = data::TrackLength(list->TrackNumber);
        UpdateTrackRow(list->TrackNumber);
        // The same track again needs no reload.
        if (list->TrackNumber != t) {
            list->TrackNumber = t;
            list->RefreshList(false);
        }
    }
    // While the window is hidden no track counts as selected; showEvent publishes the number
    // again.
    TrackControl().SelectedTrack = isVisible() ? t : 0;
    Repaint();
}

// ---- moving and sorting

void TfmTrackControl::FreeActivePointControls(int mode)
{
    // The mode is passed on unchanged and the area is left empty. Without an active map pane
    // nothing happens.
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->Objects().ShowTrackPointControlsInArea(mode, {});
}

// Moves the selected track one place up by exchanging it with its neighbour; track 1 stays where
// it is.
void TfmTrackControl::SpeedButton2Click()
{
    if (!CheckTrackSelected()) return;
    const int t = SelectedTrack();
    if (t == 1) return;
    // While bDragPoints is down, any move frees the point controls first. With bFindSection it
    // happens only when track 1 takes part, which going up means t == 2.
    if (ui->bDragPoints->isChecked() || (ui->bFindSection->isChecked() && t == 2)) FreeActivePointControls(0);
    data::SwapTracks(t, t - 1);
    // The selection goes with the track: track 3 becomes track 2, which is row 1. The swap comes
    // first, so that TrackListChange already finds the track under its new number.
    SelectRow(t - 2);
    UpdateTrackRow(t);
    UpdateTrackRow(t - 1);
}

// The counterpart of SpeedButton2Click: the last track stays, and track 1 takes part when t == 1.
void TfmTrackControl::SpeedButton3Click()
{
    if (!CheckTrackSelected()) return;
    const int t = SelectedTrack();
    if (t == data::TrackCount) return;
    if (ui->bDragPoints->isChecked() || (ui->bFindSection->isChecked() && t == 1)) FreeActivePointControls(0);
    data::SwapTracks(t, t + 1);
    // Track t + 1 sits in row t, so after moving track 3 down, row 3 is selected.
    SelectRow(t);
    UpdateTrackRow(t);
    UpdateTrackRow(t + 1);
}

// An exchange, not a shift of the tracks between: track 5 becomes track 1 and the former track 1
// becomes track 5. Track 1 is always involved, so either tool frees the point controls.
void TfmTrackControl::MoveSelectedTracktotrack11Click()
{
    if (!CheckTrackSelected()) return;
    const int t = SelectedTrack();
    if (ui->bDragPoints->isChecked() || ui->bFindSection->isChecked()) FreeActivePointControls(0);
    SelectRow(0);
    data::SwapTracks(t, 1);
    UpdateTrackRow(t);
    UpdateTrackRow(1);
}

void TfmTrackControl::SortTracksByName()
{
    data::StoreStatus().SetBusyCursor(true);
    // The qualifier is needed: without it the name finds this method, which would call itself
    // without end.
    windows::SortTracksByName();
    // Sorting can move any track, so every row is rewritten.
    for (int t = 1; t <= data::TrackCount; ++t) UpdateTrackRow(t);
    data::StoreStatus().SetBusyCursor(false);
    Repaint();
}

// Only Yes splits: the split overwrites tracks 2 onwards, so closing the box must not.
void TfmTrackControl::bSplitClick()
{
    const std::string text = core::ResourceString("This will Split Track 1 into its sections") + "\r\n" +
                             core::ResourceString("A new Track will be created for each section") + "\r\n" +
                             core::ResourceString("Tracks from Number 2 onwards may be overwritten") + "\r\n\r\n" +
                             core::ResourceString("Do you want to Continue");
    if (platform::MessageDlg(text, platform::MsgDlgType::Information, platform::mbYes | platform::mbAbort) !=
        platform::ModalResult::Yes)
        return;
    data::SplitTrackAtBreaks();
    Repaint();
}

// ---- windows of a track

void TfmTrackControl::TrackListDblClick()
{
    if (!CheckTrackSelected()) return;
    const int t = SelectedTrack();
    if (!Host().OpenTrackWindow("fmTrackprop", t, true)) return;
    UpdateTrackRow(t);
}

void TfmTrackControl::bTrackListClick()
{
    // Without a selection this opens track 1 instead of warning, as the time and reverse commands
    // do.
    const int t = std::max(1, SelectedTrack());
    // A list already shown takes the track without a new show, so it is filled here.
    const bool shown = TfmTrackList::Live() && TfmTrackList::Live()->isVisible();
    // `shown` has to be taken before this call, which can itself bring the window up.
    if (!Host().OpenTrackWindow("fmTrackList", t, false)) return;
    if (shown) TfmTrackList::Live()->RefreshList(false);
    // The cached length is renewed before the row that shows it.
    data::TrackTable[t].TrackLengthCache = data::TrackLength(t);
    UpdateTrackRow(t);
    Repaint();
}

void TfmTrackControl::AddDateTimetoTrackPoints1Click()
{
    Host().OpenTrackWindow("fmTrackTime", std::max(1, SelectedTrack()), true);
}

void TfmTrackControl::TrackReverse1Click()
{
    Host().OpenTrackWindow("fmTrackReverse", std::max(1, SelectedTrack()), true);
}

void TfmTrackControl::bSaveTrackClick()
{
    if (!CheckTrackSelected()) return;
    const int t = SelectedTrack();
    // A track without points writes no file and gives no message.
    if (data::TrackTable[t].PointCount > 0) data::WriteTrackFile(t, "");
}

void TfmTrackControl::SaveActivePointsClick() { data::WriteActiveTrackPointsFile(); }

void TfmTrackControl::DeleteActivePointsClick()
{
    if (platform::MessageDlg(core::ResourceString("Delete all Track Points Marked as Active"),
                             platform::MsgDlgType::Confirmation, platform::mbYesNo) == platform::ModalResult::Yes)
        data::DeleteSelectedTrackPoints();
}

// ---- map tools

void TfmTrackControl::ReleaseToolButtons()
{
    // The field and both buttons go together, as setChecked does not run BoxToolClick.
    TrackControl().BoxTool = 0;
    ui->bDragPoints->setChecked(false);
    ui->bFindSection->setChecked(false);
}

// Tool 1 belongs to bDragPoints and tool 2 to bFindSection. The button has already changed when
// this runs, so "checked" means the tool was just switched on; a second click on the same button
// ends it.
void TfmTrackControl::BoxToolClick(int tool)
{
    QToolButton* button = tool == 1 ? ui->bDragPoints : ui->bFindSection;
    if (button->isChecked()) {
        (tool == 1 ? ui->bFindSection : ui->bDragPoints)->setChecked(false);
        ui->bNoPoints->setChecked(false);
        ui->bFixedPoints->setChecked(false);
        TrackControl().FixedPoints = false;
        Host().ResetToolModes();
        Host().EndOtherSelections();
        // Set after the host has reset the other tools, so that the new tool and its cross cursor
        // are what remains.
        TrackControl().BoxTool = tool;
        Host().SetMapCursor(mapview::crCross);
    } else {
        TrackControl().BoxTool = 0;
        Host().SetMapCursor(mapview::crDefault);
    }
}

// Serves bNoPoints with mode 0 and bFixedPoints with mode 2. Both end dragging, section finding
// and inserting, release each other, and pass the mode on to the point controls.
void TfmTrackControl::bNoPointsClick(int mode)
{
    ui->bDragPoints->setChecked(false);
    ui->bFindSection->setChecked(false);
    ui->bInsertTrackPoint->setChecked(false);
    (mode == 0 ? ui->bFixedPoints : ui->bNoPoints)->setChecked(false);
    TrackControl().BoxTool = 0;
    TrackControl().InsertTrackPoint = false;
    // Read from the button, not from the mode: a second click on bFixedPoints releases it and so
    // gives false.
    TrackControl().FixedPoints = ui->bFixedPoints->isChecked();
    Host().SetMapCursor(-1);
    FreeActivePointControls(mode);
    data::StoreMapView().RepaintMap();
}

void TfmTrackControl::TurnOffActivePoints()
{
    ui->bNoPoints->setChecked(true);
    // setChecked does not emit `clicked`, so the handler is called directly.
    bNoPointsClick(0);
}

void TfmTrackControl::bTrackPointClick()
{
    const bool down = ui->bTrackPoint->isChecked();
    Host().SetTrackPointTool(down);
    if (down) {
        // Ends this window's own box tools, which would otherwise still claim the mouse through
        // BoxTool.
        ReleaseToolButtons();
        // The main window's tool command has ended the other windows' tools; the distance
        // line stays, as it does for every click tool.
        Host().SetMapCursor(kTrackPointCursor);
    } else {
        Host().SetMapCursor(mapview::crDefault);
    }
}

// Brings the buttons into line with the tool state the host reports. When the tool is not
// available, inserting is switched off in both the button and the flag, because a disabled button
// could no longer be released by the user.
void TfmTrackControl::ShowTrackPointTools()
{
    const bool enabled = Host().TrackPointToolEnabled();
    ui->bTrackPoint->setChecked(Host().TrackPointToolDown());
    ui->bTrackPoint->setEnabled(enabled);
    if (!enabled) {
        ui->bInsertTrackPoint->setChecked(false);
        TrackControl().InsertTrackPoint = false;
    }
    ui->bInsertTrackPoint->setEnabled(enabled);
}

void TfmTrackControl::bTrackHintClick()
{
    // The flag changes before the hints are rebuilt, and it is saved at once rather than on
    // closing.
    TrackControl().ShowTrackPointHints = ui->bTrackHint->isChecked();
    data::RefreshAllObjectHints();
    core::WriteIniBool(kTrackControlSection, "Show Hints", TrackControl().ShowTrackPointHints);
}

void TfmTrackControl::bTcShowrackClick()
{
    Host().SetTracksShown(ui->bTcShowTrack->isChecked());
    // Called directly because Repaint() does nothing while tracks are hidden; after switching them
    // off, the old picture would stay on the map.
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// ---- size

void TfmTrackControl::bRollClick() { size_->Roll(*ui->bRoll, *ui->bLarger, *ui->bSmaller); }
void TfmTrackControl::bLargerClick() { size_->Larger(); }
void TfmTrackControl::bSmallerClick() { size_->Smaller(); }

// ---- window events

void TfmTrackControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The host's tools and the track names can change while the window is hidden, so both are read
    // again at each show.
    ShowTrackPointTools();
    ui->bTcShowTrack->setChecked(Host().TracksShown());
    RefreshTrackNames();
    TrackControl().SelectedTrack = SelectedTrack();
    Repaint();
}

void TfmTrackControl::hideEvent(QHideEvent* event)
{
    // Cleared before the repaint, so that the map is drawn with no selected track.
    TrackControl().SelectedTrack = 0;
    Host().WindowHidden();
    Repaint();
    QWidget::hideEvent(event);
}

void TfmTrackControl::closeEvent(QCloseEvent* event)
{
    // The height needs no extra step here, as each Larger or Smaller has already stored it.
    size_->SavePosition();
    QWidget::closeEvent(event);
}

void TfmTrackControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() >= Qt::Key_F2 && event->key() <= Qt::Key_F12) {
        // F2 gives preset 2 and F12 gives 12; F1 falls outside the range and goes to the base
        // class like other keys.
        Host().ApplyZoomPreset(event->key() - Qt::Key_F1 + 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace windows
