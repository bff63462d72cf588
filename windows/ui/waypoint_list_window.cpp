// The waypoint list window.
#include "windows/ui/waypoint_list_window.h"
#include "core/string_helpers.h"

#include "core/command_registry.h"
#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/ui/shown_items.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/map_object_control.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/symbols.h"
#include "data/waypoint_file.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "mapview/position_markers.h"
#include "platform/dialogs.h"
#include "windows/bulk_changes.h"
#include "windows/list_hooks.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/list_controls.h"
#include "windows/waypoint_list.h"

#include <QCloseEvent>
#include <QMenu>
#include <QToolButton>

#include <vector>

#include "ui_fmWpView.h"

namespace windows {
namespace {

// Lists the used waypoint slots in a tree view and lets the user edit, delete, sort, send, save or
// bulk-change them. Column cNumber holds the slot number as text, and NumberOf reads it back to
// reach data::WaypointTable, so a row's place in the list is never taken for its slot. DisplayMode
// and ListDatumIndex decide how positions are written, and RefreshList rebuilds the rows when
// either changes. Dialogs and questions may let the waypoints be replaced, so actions take a hold
// on the row or the store beforehand and check it afterwards. ListChanged gathers changes until
// FormClose reports them.
enum Column { cNumber, cOnMap, cName, cFirst, cSecond, cAlt, cDescription };

// True only for Yes; any other way out of the box counts as a refusal.
bool Ask(const std::string& question)
{
    return platform::MessageDlg(core::ResourceString(question), platform::MsgDlgType::Confirmation,
                                platform::mbYesNo) == platform::ModalResult::Yes;
}

void WaypointListWarn(const std::string& text)
{
    platform::MessageDlg(core::ResourceString(text), platform::MsgDlgType::Warning, platform::mbOK);
}

// Relies on FillRow having written a plain number into the column. Text that is no number would
// give 0, which lies below the listed slots, as they start at 1.
int NumberOf(const QTreeWidgetItem& row) { return row.text(cNumber).toInt(); }

// A setting that cannot be kept is shown; the list works on, and closes.
void WriteSetting(const char* key, const std::string& value)
{
    core::RunShowingFailure([&] { core::WriteIniString("WP List", key, value); });
}

// Ties a menu caption to the form name AskBulkValue is given and to the waypoint value
// ChangeWaypoints then sets. Form and value must belong together, because the answer comes back as
// a bare int.
struct BulkItem {
    const char* caption;
    const char* form;
    WaypointValue what;
};
// The order here is the order of the menu.
constexpr BulkItem kBulkItems[] = {
    {"Change Symbol", "fmChangeSymbol", WaypointValue::Symbol},
    {"Change Display Format", "fmChangeDformat", WaypointValue::DisplayFormat},
    {"Change Garmin Display Format", "fmChangeGDformat", WaypointValue::GarminDisplayFormat},
    {"Change Fore Color", "fmChangeFC", WaypointValue::ForeColor},
    {"Change Back Color", "fmChangeBC", WaypointValue::BackColor},
    {"Change Pointer Direction", "fmChangePointerD", WaypointValue::PointerDirection},
    {"Change Symbol Size", "fmChangeSS", WaypointValue::SymbolSize},
    {"Change Proximity", "fmChangeProximity", WaypointValue::ProximityDistance},
    {"Change Font Size", "fmChangeFS", WaypointValue::FontSize},
    {"Change Font Style", "fmChangeFBold", WaypointValue::FontStyle},
};

}  // namespace

// Builds the menus, restores the saved datum and grid, then connects the buttons. The rows are not
// filled here but in showEvent, which needs DisplayMode and ListDatumIndex to be set already.
TfmWpView::TfmWpView(QWidget* parent) : core::ClosingDialog(parent), ui(std::make_unique<Ui::fmWpView>())
{
    ui->setupUi(this);
    FitLanguage();

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(tr("Select None")), &QAction::triggered, ui->WpView, &QTreeWidget::clearSelection);
    connect(PopupMenu1->addAction(tr("Select All")), &QAction::triggered, ui->WpView, &QTreeWidget::selectAll);
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(tr("Invert Selection")), &QAction::triggered, this, [this] {
        for (int i = 0; i < ui->WpView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = ui->WpView->topLevelItem(i);
            row->setSelected(!row->isSelected());
        }
    });
    PopupMenu2 = new QMenu(this);
    for (const BulkItem& item : kBulkItems) {
        // The lambda copies the form pointer and the value; the pointer stays valid because it
        // leads to a string literal.
        const char* form = item.form;
        const int what = static_cast<int>(item.what);
        connect(PopupMenu2->addAction(tr(item.caption)), &QAction::triggered, this,
                [this, form, what] { BulkChange(form, what); });
    }
    PopupMenu2->addSeparator();
    connect(PopupMenu2->addAction(tr("Add Altitude to Selected Waypoints")), &QAction::triggered, this,
            &TfmWpView::AddAltitudeClick);
    PopupMenu3 = new QMenu(this);
    connect(PopupMenu3->addAction(tr("Save Selected Waypoints to a New File")), &QAction::triggered, this,
            [this] { SaveSelectedClick(false); });
    PopupMenu3->addSeparator();
    connect(PopupMenu3->addAction(tr("Append the Selected Waypoints to an Existing File")), &QAction::triggered, this,
            [this] { SaveSelectedClick(true); });
    ui->bSelections->setMenu(PopupMenu1);
    ui->bChangeSymbol->setMenu(PopupMenu2);
    ui->bSave->setMenu(PopupMenu3);
    for (QToolButton* b : {ui->bSelections, ui->bChangeSymbol, ui->bSave}) b->setPopupMode(QToolButton::InstantPopup);

    // This entry must stay first: the code below, cDatumChange and the map datum button all take
    // index 0 to mean the loaded map's own datum.
    ui->cDatum->addItem(tr("Datum of Loaded Map"));
    FillDatumCombo(*ui->cDatum, 1);
    const std::string datum = core::ReadIniString("WP List", "Datum", "Datum of Loaded Map");
    core::SelectShownItem(*ui->cDatum, datum);
    // The list datum comes from the text, not from the combo index, which is shifted by the extra
    // first entry.
    ListDatumIndex = ListDatumFromText(datum);
    if (ui->cDatum->currentIndex() == 0)
        ui->cDatum->setToolTip(Q(geodesy::DatumTable[core::TheMapSession().SourceDatumIndex].Name));
    ui->bAlternateGrid->setToolTip(Q(geodesy::GridCodeToMenuCaption(core::TheMapSession().PositionFormat)));
    // At most six characters of the setting are used; "DEG" passes whole.
    DisplayMode = core::ReadIniString("WP List", "Default Grid", "DEG").substr(0, 6);
    AddEditWp = new TfmAddEditWp(this);
    AddEditWp->setObjectName("fmAddEditWp");

    // The mode affects the column captions as well as the texts, so the whole list is rebuilt and
    // not just the position cells.
    connect(ui->bDeg, &QToolButton::clicked, this, [this] {
        DisplayMode = "DEG";
        RefreshList(true);
    });
    connect(ui->bAlternateGrid, &QToolButton::clicked, this, [this] {
        DisplayMode = "Alt";
        RefreshList(true);
    });
    connect(ui->cDatum, &QComboBox::activated, this, &TfmWpView::cDatumChange);
    connect(ui->bMapDatum, &QToolButton::clicked, this, [this] {
        // QComboBox::activated is sent for a user's choice only, not for setCurrentIndex, so
        // cDatumChange has to be called by hand.
        ui->cDatum->setCurrentIndex(0);
        cDatumChange();
    });
    connect(ui->bSortbyName, &QPushButton::clicked, this, [this] {
        SortByName();
        // The selection is not carried over: it is remembered by slot number, and after sorting
        // that number may belong to another waypoint.
        RefreshList(false);
    });
    connect(ui->bDelete, &QPushButton::clicked, this, &TfmWpView::bDeleteClick);
    connect(ui->bDeleteMap, &QPushButton::clicked, this, &TfmWpView::bDeleteMapClick);
    connect(ui->bProperties, &QPushButton::clicked, this, &TfmWpView::bPropertiesClick);
    connect(ui->WpView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { ShowWaypointProperties(*row); });
    connect(ui->bAdd, &QPushButton::clicked, this, &TfmWpView::bAddClick);
    connect(ui->bEdit, &QPushButton::clicked, this, &TfmWpView::bEditClick);
    connect(ui->bFindMap, &QToolButton::clicked, this, &TfmWpView::bFindMapClick);
    connect(ui->bGoto, &QToolButton::clicked, this, &TfmWpView::bGotoClick);
    connect(ui->bSend, &QToolButton::clicked, this, &TfmWpView::bSendClick);
    connect(ui->bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "wplist.html", "", false); });
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
}

TfmWpView::~TfmWpView() = default;

// Tests the language code for each button separately, so one language can match several lines: SWE
// narrows both bDeleteMap and bSortbyName.
void TfmWpView::FitLanguage()
{
    // Longer translations of the button captions get a narrower font.
    const std::string& language = core::TheProgramFiles().LanguageCode;
    const QFont narrow("Arial Narrow");
    QFont narrowSmall = narrow;
    narrowSmall.setPointSize(7);
    if (language == "ITA" || language == "SWE") ui->bDeleteMap->setFont(narrow);
    if (language == "DUT")
        for (QWidget* button : std::initializer_list<QWidget*>{ui->bSortbyName, ui->bAdd, ui->bEdit})
            button->setFont(narrow);
    if (language == "ESP" || language == "FIN" || language == "SWE") ui->bSortbyName->setFont(narrowSmall);
    // Multiplies before dividing, since 85 / 100 alone is 0 in integers. A minimum width of 120
    // becomes 10200 / 100 = 102.
    if (language == "FIN") ui->cDatum->setMinimumWidth(ui->cDatum->minimumWidth() * 85 / 100);
}

// Clears the change flag before the list is filled, so that FormClose reports only what happened
// while the window was open. The add/edit dialog also gets the datum of the map loaded now, which
// may differ from the one at construction.
void TfmWpView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ListChanged = false;
    RefreshList(false);
    AddEditWp->LastDatumIndex = core::TheMapSession().SourceDatumIndex;
}

// Passes false, the not-saved state, only when something changed; otherwise the file's state is
// left alone. The display mode is stored under the key the constructor reads.
void TfmWpView::FormClose()
{
    if (ListChanged) data::UpdateWaypointFileButton(false);
    WriteSetting("Default Grid", DisplayMode);
}

// Delete acts on the current row alone, not on the whole selection, and asks no question, unlike
// bDeleteClick. The key is used up here and does not reach QDialog.
void TfmWpView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && ui->WpView->currentItem()) {
        DeleteRow(*ui->WpView->currentItem());
        data::StoreOverview().RefreshOverview();
        data::StoreSimulator().SimGpsRefresh();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape closes
}

// Returns nullptr when nothing is selected. With several rows selected it gives the one Qt lists
// first, which need not be the topmost.
QTreeWidgetItem* TfmWpView::SelectedRow() const
{
    const auto rows = ui->WpView->selectedItems();
    return rows.isEmpty() ? nullptr : rows.front();
}

// Walks the list itself instead of using selectedItems, so the numbers come out in list order from
// top to bottom.
std::vector<int> TfmWpView::SelectedNumbers() const
{
    std::vector<int> numbers;
    for (int i = 0; i < ui->WpView->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = ui->WpView->topLevelItem(i); row->isSelected()) numbers.push_back(NumberOf(*row));
    return numbers;
}

// Writes all columns of one row from the waypoint table, for new rows and for edited ones alike.
// The mode is merely handed on to SetPositionColumns, which ignores it.
void TfmWpView::FillRow(QTreeWidgetItem& row, int number, const std::string& mode)
{
    const data::WayPoints& w = data::WaypointTable[number];
    row.setIcon(cNumber, SymbolIcon(data::SymbolCodeToListIndex(w.Symbol)));
    row.setText(cNumber, QString::number(number));
    row.setText(cOnMap, Q(OnMapTextOf(w.Lat, w.Lon)));
    row.setTextAlignment(cOnMap, Qt::AlignCenter);
    row.setText(cName, Q(w.Name));
    SetPositionColumns(mode, row, w.Lon, w.Lat, number);
    row.setText(cAlt, Q(WaypointAltitudeText(w.Altitude)));
    row.setText(cDescription, Q(w.Description));
}

// The display mode comes from the member and not from the unnamed first parameter. Longitude comes
// before latitude here but after it in PositionColumnTexts; both are doubles, so the compiler
// would not notice a swap.
void TfmWpView::SetPositionColumns(const std::string&, QTreeWidgetItem& row, double lon, double lat, int)
{
    const PositionColumns texts = PositionColumnTexts(DisplayMode, lat, lon, ListDatumIndex, false);
    row.setText(cFirst, Q(texts.First));
    row.setText(cSecond, Q(texts.Second));
}

// Rebuilds header and rows from the table. The old row is remembered by its number because clear()
// deletes the items. With keepSelection a selected row is selected again; without a selection, the
// first visible row is only scrolled back into view.
void TfmWpView::RefreshList(bool keepSelection)
{
    QString remembered;
    bool wasSelected = false;
    if (keepSelection) {
        if (QTreeWidgetItem* row = SelectedRow()) {
            remembered = row->text(cNumber).left(20);
            wasSelected = true;
        } else if (QTreeWidgetItem* top = ui->WpView->itemAt(0, 0)) {
            remembered = top->text(cNumber).left(20);
        }
    }
    // Row pointers taken before this call are dead after it; code that can cross a refill has to
    // go through Hold and RowAfter.
    ui->WpView->clear();
    const PositionColumns captions = PositionColumnCaptions(DisplayMode, false);
    QTreeWidgetItem* header = ui->WpView->headerItem();
    header->setText(cFirst, Q(captions.First));
    header->setText(cSecond, Q(captions.Second));
    header->setText(cAlt, core::IsUnit(core::TheSettings().AltitudeUnit, "Meters") ? tr("Alt(m)") : tr("Alt(ft)"));
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        // Free slots are left out, so rows and numbers drift apart: with slots 1 and 3 in use, the
        // second row carries number 3.
        if (!data::IsUsedSlot(data::WaypointTable[n])) continue;
        auto* row = new QTreeWidgetItem(ui->WpView);
        FillRow(*row, n, "new");
    }
    if (remembered.isEmpty()) return;
    // The exact match keeps "1" from finding "10". Nothing is found when the slot is no longer in
    // use, and the list then stays at its top.
    const auto found = ui->WpView->findItems(remembered, Qt::MatchExactly, cNumber);
    if (found.isEmpty()) return;
    ui->WpView->scrollToItem(found.front());
    if (wasSelected) {
        found.front()->setSelected(true);
        ui->WpView->setCurrentItem(found.front());
    }
}

// Does not touch the rows; the caller has to refill the list for the new order to show.
void TfmWpView::SortByName()
{
    SortWaypointsByName();
    ListChanged = true;
}

// Pairs the row's model index with its waypoint slot. Whoever opens a dialog keeps this instead of
// the item pointer, which a refill would leave dangling.
HeldRow TfmWpView::Hold(QTreeWidgetItem& row) const
{
    return HeldRow(ui->WpView->indexFromItem(&row), data::ObjectStore::Waypoints, NumberOf(row));
}

// The row after a dialog: nullptr when the list was filled anew (another map or file)
// meanwhile.
QTreeWidgetItem* TfmWpView::RowAfter(const HeldRow& held) const { return ui->WpView->itemFromIndex(held.Index()); }

void TfmWpView::ShowWaypointProperties(QTreeWidgetItem& row)
{
    // Number and hold are taken before the dialog opens, since the row may not be read once it
    // returns.
    const int n = NumberOf(row);
    const HeldRow held = Hold(row);
    if (!TheListHooks().ShowObjectProperties(data::MapObjectKind::Waypoint, n)) {
        core::ShowNotAvailable("Properties");
        return;
    }
    QTreeWidgetItem* still = RowAfter(held);
    if (!still) return;
    // Counts as a change whatever was done in the dialog, because the hook reports only whether it
    // could be shown.
    ListChanged = true;
    // A waypoint need not have a map object, so the pointer is tested before its hint is built
    // again.
    if (data::WaypointTable[n].Control) data::BuildMapObjectHint(*data::WaypointTable[n].Control);
    FillRow(*still, n, "edit");
}

// Stores the choice as text, the form the constructor reads back, and derives the list datum from
// the same text. The tooltip names the actual datum only for the first entry, whose caption does
// not tell it.
void TfmWpView::cDatumChange()
{
    const std::string text = S(ui->cDatum->currentText());
    WriteSetting("Datum", text);
    ListDatumIndex = ListDatumFromText(text);
    ui->cDatum->setToolTip(ui->cDatum->currentIndex() == 0
                               ? Q(geodesy::DatumTable[core::TheMapSession().SourceDatumIndex].Name)
                               : QString());
    RefreshList(true);
}

// The row stays in the list with the word Deleted, which makes a second deletion do nothing and
// keeps the item pointers valid while bDeleteClick loops over them. Refreshing the overview and
// the simulator is left to the caller, so it happens once for many rows.
void TfmWpView::DeleteRow(QTreeWidgetItem& row)
{
    if (row.text(cOnMap) == Q(core::ResourceString("Deleted"))) return;
    DeleteListedWaypoint(NumberOf(row));
    row.setText(cOnMap, Q(core::ResourceString("Deleted")));
    ListChanged = true;
}

void TfmWpView::bDeleteClick()
{
    // No single waypoint is meant by slot 0; the hold serves only to ask afterwards whether the
    // store is still the same.
    const data::HeldSlot waypoints(data::ObjectStore::Waypoints, 0);
    // Tells a selection lost during the question, which brings the warning, from one that was
    // empty all along, where the loop simply finds no rows.
    const bool chosen = !ui->WpView->selectedItems().isEmpty();
    if (!Ask("Delete the Selected Waypoints")) return;
    // Rows of emptied waypoints, or a list filled anew, while the question was open.
    const QList<QTreeWidgetItem*> rows = ui->WpView->selectedItems();
    if (!waypoints.Current() || (chosen && rows.isEmpty())) {
        WaypointListWarn("There is no Waypoint Selected");
        return;
    }
    for (QTreeWidgetItem* row : rows) DeleteRow(*row);
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
}

// Deletes nothing: it selects the rows marked No, ready for bDeleteClick. Rows with another text
// are deselected, so an earlier selection is replaced and not extended.
void TfmWpView::bDeleteMapClick()
{
    if (!Ask("Select all Waypoints which do not plot within the boundaries of the current Map")) return;
    const QString no = Q(core::ResourceString("No"));
    for (int i = 0; i < ui->WpView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->WpView->topLevelItem(i);
        row->setSelected(row->text(cOnMap) == no);
    }
}

void TfmWpView::bPropertiesClick()
{
    if (QTreeWidgetItem* row = SelectedRow())
        ShowWaypointProperties(*row);
    else
        WaypointListWarn("There is no Waypoint Selected");
}

// Follows the same course as ShowWaypointProperties: number and hold first, then the dialog, then
// the row only if it still exists. The list counts as changed whatever the user did in the dialog.
void TfmWpView::bEditClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        WaypointListWarn("There is no Waypoint Selected");
        return;
    }
    const int n = NumberOf(*row);
    const HeldRow held = Hold(*row);
    AddEditWp->EditWaypoint("edit", n, DisplayMode);
    QTreeWidgetItem* still = RowAfter(held);
    if (!still) return;
    if (data::WaypointTable[n].Control) data::BuildMapObjectHint(*data::WaypointTable[n].Control);
    FillRow(*still, n, "edit");
    ListChanged = true;
}

// Finds a free slot first and lets the dialog fill it. The row is added only if the slot is in use
// afterwards, so a dialog that leaves it free adds nothing to the list.
void TfmWpView::bAddClick()
{
    const int n = data::FindFreeWaypointSlot();
    if (n < 0) {
        data::StoreStatus().Beep();
        platform::MessageDlg(core::ResourceString("There are no more free Waypoints to Allocate"),
                             platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    // Taken before the dialog, so that a slot filled from another file in the meantime is not
    // mistaken for the new waypoint.
    const data::HeldSlot slot(data::ObjectStore::Waypoints, n);
    AddEditWp->EditWaypoint("new", n, DisplayMode);
    ListChanged = true;
    // Another file's or map's waypoint may stand in the slot once the waypoints were emptied.
    if (slot.Get() == 0 || !data::IsUsedSlot(data::WaypointTable[n])) return;
    // Goes in after the existing rows whatever its number. A waypoint put into slot 3 between 2
    // and 4 stands last until RefreshList puts it in number order.
    auto* row = new QTreeWidgetItem(ui->WpView);
    FillRow(*row, n, "new");
    ui->WpView->clearSelection();
    row->setSelected(true);
    ui->WpView->setCurrentItem(row);
    ui->WpView->scrollToItem(row);
}

void TfmWpView::bFindMapClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        WaypointListWarn("There is no Waypoint Selected");
        return;
    }
    // No hold is needed, since neither the row nor the waypoint is used after the hook returns.
    const data::WayPoints& w = data::WaypointTable[NumberOf(*row)];
    if (!TheListHooks().FindMapFor("wplist", w.Lat, w.Lon)) core::ShowNotAvailable("Find Map");
}

void TfmWpView::bGotoClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        WaypointListWarn("There is no Waypoint Selected");
        return;
    }
    // Compares with the same translated word the column shows, so No and Deleted are both turned
    // away.
    if (row->text(cOnMap) != Q(core::ResourceString("Yes"))) {
        WaypointListWarn("Waypoint is not located on this Map");
        return;
    }
    const data::WayPoints& w = data::WaypointTable[NumberOf(*row)];
    // The position is set before the map is centred or repainted, so that the drawing that follows
    // can show it. The repaint is asked for only when the hook did not centre the map.
    mapview::SetPlottedPosition(w.Lat, w.Lon);
    if (!TheListHooks().CentreMapOn(w.Lat, w.Lon)) data::StoreMapView().RepaintMap();
}

// Common frame for sending and saving: collects the numbers, asks, checks that the waypoints are
// still the same ones and runs the action. Returns false if nothing was selected, the user refused
// or the waypoints were replaced; true means the action was started, even if it failed.
bool TfmWpView::RunOnSelection(const char* question, const std::function<void()>& action)
{
    const std::vector<int> numbers = SelectedNumbers();
    if (numbers.empty()) {
        WaypointListWarn("There are no Waypoints Selected");
        return false;
    }
    const data::HeldSlot waypoints(data::ObjectStore::Waypoints, 0);
    if (!Ask(question)) return false;
    // The numbers name other waypoints, or none, once the waypoints were emptied meanwhile.
    if (!waypoints.Current()) {
        WaypointListWarn("There are no Waypoints Selected");
        return false;
    }
    // A failure is shown here and goes no further, so SaveSelectedClick still gets to put back the
    // file name and state.
    try {
        RunOnWaypointSelection(numbers, action);
    } catch (const std::exception& error) {
        platform::MessageDlg(core::FailureText(error), platform::MsgDlgType::Error, platform::mbOK);
    }
    return true;
}

void TfmWpView::bSendClick()
{
    RunOnSelection("Send the Selected Waypoints to the GPS", [] {
        if (!TheListHooks().SendWaypointsToGps()) core::ShowNotAvailable("Send Selected Waypoints to the GPS");
    });
}

void TfmWpView::SaveSelectedClick(bool append)
{
    // The selection goes to its own file: the loaded waypoint file keeps its name and
    // its unsaved state.
    const std::string fileName = core::TheMapSession().WaypointFileName;
    const bool saved = core::TheMapSession().WaypointsSaved;
    RunOnSelection(append ? "Append the Selected Waypoints to File" : "Save the Selected Waypoints to File", [append] {
        if (append)
            data::AppendWaypointsToFile();
        else
            data::WriteWaypointFile(false, false);
    });
    // Runs after a refusal or a failed save too; the values put back are then the ones read above.
    core::TheMapSession().WaypointFileName = fileName;
    data::UpdateWaypointFileButton(saved);
}

// Needs elevation data to be switched on and at least one row selected. Heights are looked up one
// by one, and the first failure or lost row ends the run; waypoints already done keep their new
// altitude.
void TfmWpView::AddAltitudeClick()
{
    if (!core::TheSettings().ElevationSettings.UseElevation) {
        platform::ShowMessage(
            core::ResourceString("[Use Elevation Data] is turned off in Trovimapper3D Configuration."));
        return;
    }
    if (SelectedNumbers().empty()) {
        WaypointListWarn("There are no Waypoints Selected");
        return;
    }
    std::vector<HeldRow> selected;
    // All holds are taken before the first lookup, since the item pointers might not outlive it.
    for (QTreeWidgetItem* row : ui->WpView->selectedItems()) selected.push_back(Hold(*row));
    for (const HeldRow& held : selected) {
        const data::WayPoints& asked = data::WaypointTable[held.Slot()];
        // This value stays, and is stored, if the hook succeeds without writing a height.
        double feet = core::NoAltitude;
        if (!TheListHooks().ElevationFeet(asked.Lat, asked.Lon, feet)) {
            core::ShowNotAvailable("Add Altitude to Selected Waypoints");
            return;
        }
        // Reading the elevation data may let events run, and the waypoints be replaced.
        QTreeWidgetItem* row = RowAfter(held);
        if (!row) {
            WaypointListWarn("There are no Waypoints Selected");
            return;
        }
        data::WayPoints& w = data::WaypointTable[held.Slot()];
        w.Altitude = static_cast<float>(feet);
        // Marks the file unsaved at once for each waypoint instead of waiting for FormClose, so
        // the state is right even if a later lookup stops the loop.
        data::UpdateWaypointFileButton(false);
        row->setText(cAlt, Q(WaypointAltitudeText(w.Altitude)));
        ListChanged = true;
    }
}

// Asks for one value and gives it to all selected waypoints. The numbers are collected before the
// dialog opens, so the store is checked afterwards, unless the answer was NoBulkChange.
void TfmWpView::BulkChange(const char* form, int what)
{
    const std::vector<int> numbers = SelectedNumbers();
    if (numbers.empty()) {
        WaypointListWarn("There are no Waypoints Selected");
        return;
    }
    const data::HeldSlot waypoints(data::ObjectStore::Waypoints, 0);
    const int value = AskBulkValue(form, this);
    if (value != NoBulkChange && !waypoints.Current()) {
        WaypointListWarn("There are no Waypoints Selected");
        return;
    }
    if (!ChangeWaypoints(numbers, static_cast<WaypointValue>(what), value)) return;
    ListChanged = true;
    // Only the icon is redrawn: of the values the bulk menu can change, the symbol is the one the
    // list displays.
    for (QTreeWidgetItem* row : ui->WpView->selectedItems())
        row->setIcon(cNumber, SymbolIcon(data::SymbolCodeToListIndex(data::WaypointTable[NumberOf(*row)].Symbol)));
}

}  // namespace windows
