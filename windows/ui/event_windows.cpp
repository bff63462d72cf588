// The event list and the event property dialog.
#include "windows/ui/event_windows.h"
#include "core/string_helpers.h"

#include "core/command_registry.h"
#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/ui/shown_items.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/symbols.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "mapview/position_markers.h"
#include "platform/dialogs.h"
#include "windows/bulk_changes.h"
#include "windows/list_hooks.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/held_row.h"
#include "windows/ui/list_controls.h"
#include "windows/ui/object_position_editor.h"
#include "windows/waypoint_list.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

#include "ui_fmEvView.h"

namespace windows {
namespace {

// The order is that of the tree's columns. The first two are also read back: cNumber gives the
// event's slot, and cOnMap holds the text that plotting and map selection compare.
enum Column { cNumber, cOnMap, cFirst, cSecond };

// Anything but Yes, such as closing the box, counts as a refusal.
bool Ask(const std::string& question)
{
    return platform::MessageDlg(core::ResourceString(question), platform::MsgDlgType::Confirmation,
                                platform::mbYesNo) == platform::ModalResult::Yes;
}

void Warn(const std::string& text)
{
    platform::MessageDlg(core::ResourceString(text), platform::MsgDlgType::Warning, platform::mbOK);
}

// The row's text is the only link from a row to its event, so FillRow must keep writing the plain
// slot number there. Text that is no number would give 0.
int NumberOf(const QTreeWidgetItem& row) { return row.text(cNumber).toInt(); }

// One entry of the bulk change menu: form tells AskBulkValue which value to ask for, and what
// tells ChangeEvents which field to set.
struct BulkItem {
    const char* caption;
    const char* form;
    EventValue what;
};
constexpr BulkItem kBulkItems[] = {
    {"Change Fore Color", "fmChangeFC", EventValue::ForeColor},
    {"Change Back Color", "fmChangeBC", EventValue::BackColor},
    {"Change Symbol Size", "fmChangeSS", EventValue::SymbolSize},
    {"Change Symbol", "fmChangeSymbol", EventValue::Symbol},
};

}  // namespace

// ---------------------------------------------------------------- event list

TfmEvView::TfmEvView(QWidget* parent) : core::ClosingDialog(parent), ui(std::make_unique<Ui::fmEvView>())
{
    ui->setupUi(this);
    if (core::TheProgramFiles().LanguageCode == "ITA") ui->bDeleteMap->setFont(QFont("Arial Narrow"));
    // The loaded map's datum has to stay entry 0: the tool tips and the bMapDatum button go by
    // that index, and the named datums follow it.
    ui->cDatum->addItem(tr("Datum of Loaded Map"));
    FillDatumCombo(*ui->cDatum, 1);
    // The setting holds the shown text rather than an index, and the same text selects the entry
    // and gives ListDatumIndex, so that box and list agree.
    const std::string datum = core::ReadIniString("EV List", "Datum", "Datum of Loaded Map");
    core::SelectShownItem(*ui->cDatum, datum);
    ListDatumIndex = ListDatumFromText(datum);
    if (ui->cDatum->currentIndex() == 0)
        ui->cDatum->setToolTip(Q(geodesy::DatumTable[core::TheMapSession().SourceDatumIndex].Name));
    ui->bAlternateGrid->setToolTip(Q(geodesy::GridCodeToMenuCaption(core::TheMapSession().PositionFormat)));

    PopupMenu2 = new QMenu(this);
    for (const BulkItem& item : kBulkItems) {
        const char* form = item.form;
        const int what = static_cast<int>(item.what);
        connect(PopupMenu2->addAction(tr(item.caption)), &QAction::triggered, this,
                [this, form, what] { BulkChange(form, what); });
    }
    ui->bChange->setMenu(PopupMenu2);
    // With InstantPopup a press opens the menu at once, so the button needs no click handler of
    // its own.
    ui->bChange->setPopupMode(QToolButton::InstantPopup);

    connect(ui->bDeg, &QToolButton::clicked, this, [this] {
        DisplayMode = "DEG";
        RefreshList();
    });
    connect(ui->bAlternateGrid, &QToolButton::clicked, this, [this] {
        DisplayMode = "Alt";
        RefreshList();
    });
    connect(ui->cDatum, &QComboBox::activated, this, &TfmEvView::cDatumChange);
    connect(ui->bMapDatum, &QToolButton::clicked, this, [this] {
        // The box's activated signal answers to the user and not to setCurrentIndex, hence the
        // direct call to cDatumChange.
        ui->cDatum->setCurrentIndex(0);
        cDatumChange();
    });
    connect(ui->bDelete, &QPushButton::clicked, this, &TfmEvView::bDeleteClick);
    connect(ui->bDeleteMap, &QPushButton::clicked, this, &TfmEvView::bDeleteMapClick);
    connect(ui->bProperties, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* row = SelectedRow())
            ShowEventProperties(*row);
        else
            Warn("There is no Event Selected");
    });
    // Uses the row that was double-clicked, while the Properties button takes the first selected
    // one.
    connect(ui->EvView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { ShowEventProperties(*row); });
    connect(ui->bFindMap, &QToolButton::clicked, this, &TfmEvView::bFindMapClick);
    connect(ui->bPlot, &QToolButton::clicked, this, &TfmEvView::bPlotClick);
    connect(ui->bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "event_list.html", "", false); });
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
    // Comes last because the rows depend on the datum set above.
    RefreshList();
}

TfmEvView::~TfmEvView() = default;

// Deletions, property edits and bulk changes set ListChanged along the way, and the file button is
// updated once here, on closing.
void TfmEvView::FormClose()
{
    if (ListChanged) data::UpdateEventFileButton(false);
}

void TfmEvView::keyPressEvent(QKeyEvent* event)
{
    // The Delete key removes the focused event alone and without a question, unlike bDeleteClick,
    // which asks and takes the whole selection. Returning here keeps the key from the base class.
    if (event->key() == Qt::Key_Delete && ui->EvView->currentItem()) {
        DeleteRow(*ui->EvView->currentItem());
        return;
    }
    QDialog::keyPressEvent(event);
}

// Gives nullptr when nothing is selected; with several rows selected, the first that Qt returns.
QTreeWidgetItem* TfmEvView::SelectedRow() const
{
    const auto rows = ui->EvView->selectedItems();
    return rows.isEmpty() ? nullptr : rows.front();
}

// Rewrites a row from the event table, for new rows and for those whose event was edited. The
// position is shown in the current DisplayMode and list datum, so a change of either needs all
// rows filled again.
void TfmEvView::FillRow(QTreeWidgetItem& row, int number)
{
    const data::TEventRec& e = data::EventTable[number];
    row.setIcon(cNumber, SymbolIcon(data::SymbolCodeToListIndex(e.Symbol)));
    row.setText(cNumber, QString::number(number));
    row.setText(cOnMap, Q(OnMapTextOf(e.Lat, e.Lon)));
    row.setTextAlignment(cOnMap, Qt::AlignCenter);
    const PositionColumns texts = PositionColumnTexts(DisplayMode, e.Lat, e.Lon, ListDatumIndex, true);
    row.setText(cFirst, Q(texts.First));
    row.setText(cSecond, Q(texts.Second));
}

void TfmEvView::RefreshList()
{
    // Deletes every item, so a row pointer kept across a refill dangles, and the selection is
    // lost. Code that waits for the user therefore holds rows by index or fetches the selection
    // again.
    ui->EvView->clear();
    const PositionColumns captions = PositionColumnCaptions(DisplayMode, true);
    ui->EvView->headerItem()->setText(cFirst, Q(captions.First));
    ui->EvView->headerItem()->setText(cSecond, Q(captions.Second));
    // Slots count from 1 up to and including EventSlots; unused ones get no row, so row positions
    // and event numbers differ. With slots 1 and 3 in use, the second row shows event 3.
    for (int n = 1; n <= data::EventSlots; ++n) {
        if (!data::IsUsedSlot(data::EventTable[n])) continue;
        // The item adds itself to the tree given as its parent, which then owns it.
        FillRow(*new QTreeWidgetItem(ui->EvView), n);
    }
}

// Opens the properties for one row and refreshes it afterwards. The row reference is good only
// until the dialog opens, since the list can be refilled meanwhile; after that the row is looked
// up through the held index, which gives no item once lost.
void TfmEvView::ShowEventProperties(QTreeWidgetItem& row)
{
    const int n = NumberOf(row);
    const HeldRow held(ui->EvView->indexFromItem(&row), data::ObjectStore::Events, n);
    // The hook has the first say; when it returns false, the modal dialog of this module is shown
    // instead.
    if (!TheListHooks().ShowObjectProperties(data::MapObjectKind::Event, n)) ShowEventPropertiesDialog(n, this);
    // The list was filled anew (another map or file) while the dialog was open.
    QTreeWidgetItem* still = ui->EvView->itemFromIndex(held.Index());
    if (!still) return;
    // Set whenever the row is still there, also after Cancel, as the outcome of the dialog is not
    // passed back.
    ListChanged = true;
    FillRow(*still, n);
}

void TfmEvView::cDatumChange()
{
    const std::string text = S(ui->cDatum->currentText());
    // The list works on with the datum chosen also when the setting cannot be kept.
    core::RunShowingFailure([&] { core::WriteIniString("EV List", "Datum", text); });
    ListDatumIndex = ListDatumFromText(text);
    // For entry 0 the tip names the loaded map's datum, which the entry's own text leaves open; a
    // named datum needs no tip, and the old one is cleared.
    ui->cDatum->setToolTip(ui->cDatum->currentIndex() == 0
                               ? Q(geodesy::DatumTable[core::TheMapSession().SourceDatumIndex].Name)
                               : QString());
    RefreshList();
}

// The event goes, but its row stays, marked as deleted, until the next refill. That keeps the
// pointers valid while bDeleteClick walks its list of rows. The mark is neither Yes nor No, so
// such a row is not plotted and not picked as lying off the map.
void TfmEvView::DeleteRow(QTreeWidgetItem& row)
{
    DeleteListedEvent(NumberOf(row));
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    row.setText(cOnMap, Q(core::ResourceString("Deleted")));
    ListChanged = true;
}

void TfmEvView::bDeleteClick()
{
    // Slot 0 stands for no single event: the object is there to tell whether the store was emptied
    // while the question was open.
    const data::HeldSlot events(data::ObjectStore::Events, 0);
    const bool chosen = !ui->EvView->selectedItems().isEmpty();
    if (!Ask("Delete the Selected Events")) return;
    // Rows of emptied events, or a list filled anew, while the question was open.
    const QList<QTreeWidgetItem*> rows = ui->EvView->selectedItems();
    // chosen tells a selection that was lost from one that never existed. Three rows selected and
    // then a refilled list leave rows empty, and the user is warned; with nothing selected from
    // the start, the loop below simply has nothing to do.
    if (!events.Current() || (chosen && rows.isEmpty())) {
        Warn("There is no Event Selected");
        return;
    }
    for (QTreeWidgetItem* row : rows) DeleteRow(*row);
}

// Selects and deletes nothing: the user looks at the selection and then presses Delete.
void TfmEvView::bDeleteMapClick()
{
    if (!Ask("Select all Events which do not plot within the boundaries of the current Map")) return;
    const QString no = Q(core::ResourceString("No"));
    for (int i = 0; i < ui->EvView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->EvView->topLevelItem(i);
        // Sets every row either way, so an earlier selection is replaced and not added to. The
        // test goes by the shown text, which must stay the same resource string as the one FillRow
        // puts in the column.
        row->setSelected(row->text(cOnMap) == no);
    }
}

void TfmEvView::bFindMapClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        Warn("There is no Event Selected");
        return;
    }
    const data::TEventRec& e = data::EventTable[NumberOf(*row)];
    // A false result means that no map search took the request, and the user is told so.
    if (!TheListHooks().FindMapFor("ev", e.Lat, e.Lon)) core::ShowNotAvailable("Find Map");
}

void TfmEvView::bPlotClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        Warn("There is no Event Selected");
        return;
    }
    // Goes by the text in the row, which dates from its last filling. "Deleted" fails the test as
    // "No" does, so the slot of a deleted event is not read.
    if (row->text(cOnMap) != Q(core::ResourceString("Yes"))) {
        Warn("Event is not located on this Map");
        return;
    }
    const data::TEventRec& e = data::EventTable[NumberOf(*row)];
    // The marker is set first, so that it is in place when the map is redrawn. The explicit
    // repaint is for when CentreMapOn returns false.
    mapview::SetPlottedPosition(e.Lat, e.Lon);
    if (!TheListHooks().CentreMapOn(e.Lat, e.Lon)) data::StoreMapView().RepaintMap();
}

// Sets one value for all selected events. The numbers are gathered before the value is asked, as
// the selection may be gone afterwards; held follows the same rows in the same order to show
// whether they still stand.
void TfmEvView::BulkChange(const char* form, int what)
{
    std::vector<int> numbers;
    std::vector<HeldRow> held;
    for (QTreeWidgetItem* row : ui->EvView->selectedItems()) {
        numbers.push_back(NumberOf(*row));
        held.emplace_back(ui->EvView->indexFromItem(row), data::ObjectStore::Events, numbers.back());
    }
    if (numbers.empty()) {
        Warn("There are no Events Selected");
        return;
    }
    const int value = AskBulkValue(form, this);
    // The list was filled anew (another map or file) while the value was asked.
    if (value != NoBulkChange && !held.front().Current()) {
        Warn("There are no Events Selected");
        return;
    }
    // When ChangeEvents returns false, the list is not marked as changed and the icons stay as
    // they are.
    if (!ChangeEvents(numbers, static_cast<EventValue>(what), value)) return;
    ListChanged = true;
    // The icon is the only thing in a row that a bulk change can alter: colours and size have no
    // column, and the position is untouched.
    for (QTreeWidgetItem* row : ui->EvView->selectedItems())
        row->setIcon(cNumber, SymbolIcon(data::SymbolCodeToListIndex(data::EventTable[NumberOf(*row)].Symbol)));
}

// ---------------------------------------------------------------- event properties

TfmEvProperties::TfmEvProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmEvProperties");
    setWindowTitle(tr("Event Properties"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(100, 12, 12, 12);
    grid->setVerticalSpacing(10);
    EvIcon = new core::TImageComboBoxLabel(this);
    EvIcon->setObjectName("EvIcon");
    EvIcon->SetLabelCaption(tr("Event Symbol"));
    FillSymbolCombo(*EvIcon);
    evForeColor = new core::TFnpComboColorLabel(this);
    evForeColor->setObjectName("evForeColor");
    evForeColor->SetLabelCaption(tr("Fore Color"));
    core::FillColorCombo(*evForeColor, false);
    evBackColor = new core::TFnpComboColorLabel(this);
    evBackColor->setObjectName("evBackColor");
    evBackColor->SetLabelCaption(tr("Back Color"));
    core::FillColorCombo(*evBackColor, false);
    evSymbolSize = new core::TRxSpinEditLabel(this);
    evSymbolSize->setObjectName("evSymbolSize");
    evSymbolSize->SetLabelCaption(tr("Symbol Size"));
    // Limits what the user can enter for a symbol. The 17 set next is a starting value that Fill
    // replaces with the event's own size.
    evSymbolSize->setRange(10, 51);
    evSymbolSize->setValue(17);
    grid->addWidget(EvIcon, 0, 0, 1, 2);
    grid->addWidget(evForeColor, 1, 0, 1, 2);
    grid->addWidget(evBackColor, 2, 0, 1, 2);
    grid->addWidget(evSymbolSize, 3, 0);
    // Takes the member pointer by reference, so that creating a button also sets the field the
    // connections below use.
    auto button = [this](QPushButton*& b, const char* name, const QString& text, const QString& hint) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
    };
    button(bSave, "bSave", tr("Save"), tr("Save Changes into Memory"));
    button(bCancel, "bCancel", tr("Cancel"), {});
    button(bEditPosition, "bEditPosition", tr("Edit Position"), {});
    button(bDefault, "bDefault", tr("Default"), tr("Make Current Settings the Default for All New Events"));
    button(bHelp, "bHelp", tr("Help"), {});
    grid->addWidget(bEditPosition, 3, 1);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {bSave, bCancel, bDefault, bHelp}) row->addWidget(b);
    grid->addLayout(row, 4, 0, 1, 2);
    connect(bSave, &QPushButton::clicked, this, &TfmEvProperties::bSaveClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bDefault, &QPushButton::clicked, this, &TfmEvProperties::bDefaultClick);
    // Edits the dialog's own Lat and Lon. The event gets them in bSaveClick, so Cancel drops a
    // changed position along with the rest.
    connect(bEditPosition, &QPushButton::clicked, this, [this] { windows::EditObjectPosition(this, Lat, Lon); });
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "event_properties.html", "", false); });
}

// Must run before the dialog is shown. Besides filling the controls it ties the dialog to the
// event through event_, which bSaveClick asks for the slot to write.
void TfmEvProperties::Fill(int n)
{
    event_ = data::HeldSlot(data::ObjectStore::Events, n);
    const data::TEventRec& e = data::EventTable[n];
    evSymbolSize->setValue(e.SymbolSize);
    evForeColor->SetSelectedColor(e.ForeColor);
    evBackColor->SetSelectedColor(e.BackColor);
    EvIcon->setCurrentIndex(data::SymbolToIconIndex(e.Symbol));
    Lat = e.Lat;
    Lon = e.Lon;
}

// An event whose store was emptied meanwhile is not written into its former slot.
void TfmEvProperties::bSaveClick()
{
    const int event = event_.Get();
    // Slot 0 means the event is lost, and the dialog closes as if cancelled.
    if (event == 0) return reject();
    data::TEventRec& e = data::EventTable[event];
    // The fraction is cut off and not rounded: 17.9 is stored as 17.
    e.SymbolSize = static_cast<int>(std::trunc(evSymbolSize->value()));
    // A negative value means that no colour is selected, and the event then keeps the one it has.
    if (evForeColor->GetSelectedColor() >= 0) e.ForeColor = evForeColor->GetSelectedColor();
    if (evBackColor->GetSelectedColor() >= 0) e.BackColor = evBackColor->GetSelectedColor();
    // With no symbol selected the index is -1, which is raised to 0, the first symbol of the list.
    e.Symbol = static_cast<std::int16_t>(data::SymbolListIndexToCode(std::max(0, EvIcon->currentIndex())));
    e.Lat = Lat;
    e.Lon = Lon;
    // The redraws come after the last field is written, so that what they read from the table is
    // the new state.
    TheListHooks().PlaceEventControl(event);
    TheListHooks().RedrawEventSymbol(event);
    data::UpdateEventFileButton(false);
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    accept();
}

// Makes the dialog's values the default for new events. The event being edited is not changed and
// the dialog stays open, so Save is still needed for that.
void TfmEvProperties::bDefaultClick()
{
    core::TheSettings().DefaultEventSymbol = data::SymbolListIndexToCode(std::max(0, EvIcon->currentIndex()));
    core::TheSettings().DefaultEventSymbolSize = static_cast<int>(std::trunc(evSymbolSize->value()));
    core::TheSettings().EventForeColor = evForeColor->GetSelectedColor();
    core::TheSettings().EventBackColor = evBackColor->GetSelectedColor();
    // The running program has the new defaults already. The first write that fails ends the rest
    // and shows its error instead of the success message, while the values set above stay in
    // force.
    try {
        core::WriteSetting(core::keys::DefaultEventIcon, core::TheSettings().DefaultEventSymbol);
        core::WriteSetting(core::keys::EventSymbolSize, core::TheSettings().DefaultEventSymbolSize);
        core::WriteSetting(core::keys::EventForeColor, core::TheSettings().EventForeColor);
        core::WriteSetting(core::keys::EventBackColor, core::TheSettings().EventBackColor);
    } catch (const std::exception& error) {
        platform::MessageDlg(core::FailureText(error), platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    platform::ShowMessage(core::ResourceString("Current Settings Saved as the Default"));
}

void ShowEventPropertiesDialog(int n, QWidget* parent)
{
    // Slots run from 1 to EventSlots, so 0 and EventSlots + 1 both return without a dialog, before
    // Fill would index the table with them.
    if (n < 1 || n > data::EventSlots) return;
    TfmEvProperties dialog(parent);
    dialog.Fill(n);
    // Blocks until Save or Cancel, so a caller such as ShowEventProperties can refresh its row
    // straight afterwards.
    dialog.exec();
}

}  // namespace windows
