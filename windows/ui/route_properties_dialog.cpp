// The route properties dialog.
#include "windows/ui/route_properties_dialog.h"

#include "core/globals.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/route_editor.h"
#include "ui_fmAddWp2Route.h"

#include <QListWidget>

#include <algorithm>
#include <initializer_list>

namespace windows {

namespace {

// The setting is forced into 1..RoutePointSlots, so 0 gives 1 and a value above the table's size
// gives that size. LoadRoute indexes a route's points up to this number, so the clamp also keeps
// it inside the array.
int Capacity() { return std::clamp(core::TheSettings().NumRouteWaypoints, 1, data::RoutePointSlots); }

// Walks the rows from the top, so the result follows list order and not the order of clicking:
// choosing row 5 and then row 2 gives 2, 5. The items still belong to the list.
std::vector<QListWidgetItem*> SelectedInOrder(QListWidget* list)
{
    std::vector<QListWidgetItem*> items;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) items.push_back(list->item(i));
    return items;
}

}  // namespace

// The waypoint list is filled only here, and LoadRoute does not renew it. The route's own values
// come later through LoadRoute, after the signals are connected, which is why that method needs
// loading_.
TfmAddWp2Route::TfmAddWp2Route(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmAddWp2Route>())
{
    ui->setupUi(this);
    // The captions above the name, description and colour boxes sit in room of their own,
    // clear of the lists.
    int captions = 0;
    // The largest caption height of the three becomes the top margin: heights of 14, 16 and 15
    // would give 16.
    for (const core::LabelledControl* box :
         std::initializer_list<const core::LabelledControl*>{ui->RouteName, ui->RouteDesc, ui->color1})
        captions = std::max(captions, box->Caption().TopRoom());
    ui->fields->setContentsMargins(0, captions, 0, 0);
    // Filled before color1Change is connected, so adding the colours cannot write a route colour.
    core::FillColorComboPalette(*ui->color1);
    // Table slots count from 1 and unused ones are skipped. The entry's text carries the waypoint
    // number, which StoreRoute later reads back out of it.
    for (int n = 1; n <= data::WaypointSlots; ++n)
        if (data::IsUsedSlot(data::WaypointTable[n]))
            ui->WpList->addItem(platform::ToQString(WaypointListEntry(n, data::WaypointTable[n].Name)));
    connect(ui->IncludeBtn, &QPushButton::clicked, this, &TfmAddWp2Route::IncludeBtnClick);
    connect(ui->bInsert, &QPushButton::clicked, this, &TfmAddWp2Route::bInsertClick);
    connect(ui->bDelete, &QPushButton::clicked, this, &TfmAddWp2Route::bDeleteClick);
    connect(ui->bUp, &QPushButton::clicked, this, &TfmAddWp2Route::bUpClick);
    connect(ui->bDown, &QPushButton::clicked, this, &TfmAddWp2Route::bDownClick);
    // These three only change a selection and leave the route as it is, so they go straight to the
    // list without Changed.
    connect(ui->IncAllBtn, &QPushButton::clicked, ui->WpList, &QListWidget::selectAll);
    connect(ui->bUnselect, &QPushButton::clicked, ui->WpList, &QListWidget::clearSelection);
    connect(ui->BitBtn1, &QPushButton::clicked, ui->RouteList, &QListWidget::clearSelection);
    connect(ui->bShow1, &QToolButton::clicked, this, &TfmAddWp2Route::bShow1Click);
    connect(ui->color1, &QComboBox::currentIndexChanged, this, &TfmAddWp2Route::color1Change);
    connect(ui->RouteName, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(ui->RouteDesc, &QLineEdit::textChanged, this, [this] { Changed(); });
    // OK only ends the dialog with Accepted; the writing back is done by EditRoute.
    connect(ui->bOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->bHelp, &QPushButton::clicked, this,
            [] { core::ShowHelpTopic("h", "route_properties.html", "", false); });
    SetButtons();
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TfmAddWp2Route::~TfmAddWp2Route() = default;

void TfmAddWp2Route::Changed() const
{
    if (!loading_ && StoresCurrent()) data::UpdateRouteFileButton(false);
}

// An out-of-range number is clamped, so -1 loads route 0. loading_ is set first because filling
// the boxes fires the same signals as typing, which would otherwise count as edits.
void TfmAddWp2Route::LoadRoute(int route)
{
    loading_ = true;
    route_ = std::clamp(route, 0, data::MaxRouteNumber);
    // Taken anew at each load, so later StoresCurrent checks refer to the data now on show.
    stores_ = {data::HeldSlot(data::ObjectStore::Routes, route_), data::HeldSlot(data::ObjectStore::Waypoints, 0)};
    const data::RouteRecord& r = data::RouteTable[route_];
    ui->RouteList->clear();
    ui->bShow1->setChecked(data::RouteShown[route_] != 0);
    ui->color1->SetSelectedColor(data::RouteColor[route_]);
    core::SetWholeText(*ui->RouteName, platform::ToQString(r.Name));
    core::SetWholeText(*ui->RouteDesc, platform::ToQString(r.Description));
    // Points without a waypoint number are left out and the rows close up: with points 1 and 3
    // set, they become rows 0 and 1.
    for (int p = 1; p <= Capacity(); ++p)
        if (r.Wprr[p].WaypointNumber != 0)
            ui->RouteList->addItem(platform::ToQString(WaypointListEntry(r.Wprr[p].WaypointNumber, r.Wprr[p].Name)));
    SetButtons();
    loading_ = false;
}

void TfmAddWp2Route::EditRoute(int route)
{
    LoadRoute(route);
    if (exec() == QDialog::Accepted) StoreRoute();
}

// The routes or the waypoints were emptied (another file or map) while the dialog was
// open: its route number and entries name other objects now.
bool TfmAddWp2Route::StoresCurrent() const { return stores_[0].Current() && stores_[1].Current(); }

// The row order becomes the route's order. If the stores have changed meanwhile, nothing is
// written, even after OK.
void TfmAddWp2Route::StoreRoute()
{
    if (!StoresCurrent()) return;
    std::vector<int> numbers;
    for (int i = 0; i < ui->RouteList->count(); ++i)
        numbers.push_back(WaypointNumberOfEntry(platform::FromQString(ui->RouteList->item(i)->text())));
    WriteRouteWaypoints(route_, platform::FromQString(ui->RouteName->text()),
                        platform::FromQString(ui->RouteDesc->text()), numbers);
}

// Insert depends on the route list because it needs a row to insert before; an empty route can
// only be extended with Include.
void TfmAddWp2Route::SetButtons()
{
    const bool waypoints = ui->WpList->count() > 0, points = ui->RouteList->count() > 0;
    ui->IncludeBtn->setEnabled(waypoints);
    ui->IncAllBtn->setEnabled(waypoints);
    ui->bDelete->setEnabled(points);
    ui->bInsert->setEnabled(points);
}

// With several rows selected the topmost counts, so insert, up and down act on that one. -1 means
// no selection.
int TfmAddWp2Route::GetFirstSelection(const QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) return i;
    return -1;
}

// The route holds at most "Waypoints per Route" points: entries beyond it would be lost
// on OK, so they are refused here.
bool TfmAddWp2Route::RoomFor(int more) const
{
    // A batch is taken whole or not at all: with a capacity of 30 and 28 entries, two more fit and
    // three are refused.
    if (ui->RouteList->count() + more <= Capacity()) return true;
    platform::MessageDlg(core::ResourceString("This Route is Full"), platform::MsgDlgType::Error, platform::mbOK);
    return false;
}

void TfmAddWp2Route::IncludeBtnClick()
{
    const auto chosen = SelectedInOrder(ui->WpList);
    if (chosen.empty() || !RoomFor(int(chosen.size()))) return;
    // New items are made from the text, so the waypoint list keeps its own and a waypoint can
    // occur in the route more than once.
    for (QListWidgetItem* item : chosen) ui->RouteList->addItem(item->text());
    Changed();
    SetButtons();
}

void TfmAddWp2Route::bInsertClick()
{
    const int before = GetFirstSelection(ui->RouteList);
    const auto chosen = SelectedInOrder(ui->WpList);
    if (before < 0 || chosen.empty() || !RoomFor(int(chosen.size()))) return;
    int at = before;
    // Advancing the position keeps the chosen order: before row 2, A and B become rows 2 and 3 and
    // the old row 2 becomes row 4. That row stays selected, so a further insert lands after B.
    for (QListWidgetItem* item : chosen) ui->RouteList->insertItem(at++, item->text());
    Changed();
    ui->RouteList->setFocus();
    SetButtons();
}

void TfmAddWp2Route::bDeleteClick()
{
    // Deleting a QListWidgetItem also takes it out of its list. The pointers were gathered
    // beforehand, so shifting rows do not matter.
    for (QListWidgetItem* item : SelectedInOrder(ui->RouteList)) delete item;
    Changed();
    SetButtons();
}

void TfmAddWp2Route::bUpClick()
{
    const int i = GetFirstSelection(ui->RouteList);
    if (i < 0) return;
    if (i > 0) {
        // takeItem hands the item over and insertItem gives it back to the list. Its selection is
        // lost on the way and is set again, so that repeated clicks keep moving the same entry.
        QListWidgetItem* item = ui->RouteList->takeItem(i);
        ui->RouteList->insertItem(i - 1, item);
        item->setSelected(true);
    }
    Changed();
    ui->RouteList->setFocus();
    SetButtons();
}

void TfmAddWp2Route::bDownClick()
{
    const int i = GetFirstSelection(ui->RouteList);
    if (i < 0) return;
    if (i < ui->RouteList->count() - 1) {
        QListWidgetItem* item = ui->RouteList->takeItem(i);
        // The index refers to the list without the item: from A B C, taking A leaves B C, and
        // inserting at 1 gives B A C.
        ui->RouteList->insertItem(i + 1, item);
        item->setSelected(true);
    }
    Changed();
    ui->RouteList->setFocus();
    SetButtons();
}

// Also fired by LoadRoute's own colour choice, hence the loading_ test. The table is written
// before the repaints, which draw from it.
void TfmAddWp2Route::color1Change()
{
    if (loading_ || !StoresCurrent()) return;  // a colour the palette lacks must not replace the route's
    data::RouteColor[route_] = ui->color1->GetSelectedColor();
    Changed();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// The clicked signal comes from the user and not from setChecked, so LoadRoute cannot trigger this
// and no loading_ test is needed.
void TfmAddWp2Route::bShow1Click()
{
    if (!StoresCurrent()) return;
    data::RouteShown[route_] = ui->bShow1->isChecked() ? 1 : 0;
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

}  // namespace windows
