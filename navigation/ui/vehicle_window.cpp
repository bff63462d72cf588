// The vehicle window, the vehicle symbols on the map and the window side of tracking.
#include "navigation/ui/vehicle_window.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/help.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/object_items.h"
#include "navigation/placed_symbols.h"
#include "navigation/ui/symbol_bitmaps.h"
#include "navigation/ui/vehicle_target_dialogs.h"
#include "navigation/vehicle_tracking.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace navigation {

namespace {

// Side in pixels of the circle drawn for a vehicle without a bitmap.
constexpr int kMissingSide = 15;
constexpr int kLargestSide = 49;
// Doubles as the limit for placing: PlaceSelf parks a symbol whose left or top lies beyond 32000
// pixels in either direction.
constexpr int kParked = -32000;

// No reset: seams only, which the test programs and shut-down empty
VehicleWindowLinks links;

// The first item of the active list while no vehicle is active, in the language.
QString NoneItem() { return TfmMultiTrack::tr(" -None-"); }

// The bitmap of a vehicle's symbol; nullptr when it is missing or not a bare file name.
const SymbolBitmap* VehicleBitmap(const std::string& name)
{
    // The name is joined to the symbol folder below, so one that carries a path is turned away and
    // the vehicle gets the circle instead.
    if (!IsBareFileName(name)) return nullptr;
    return CachedSymbolBitmap(platform::StoredNameInFolder(VehicleSymbolFolder(), name), SymbolFit::Vehicle);
}

// A vehicle's symbol: its bitmap (or a circle when it is missing) with the caption beside it.
class VehicleSymbolItem final : public mapview::ObjectItem {
public:
    // The slot is handed to the base as the item's tag, and the other methods read it back with
    // Tag() to find the vehicle's record.
    VehicleSymbolItem(mapview::MapObjectsLayer& layer, int slot) : ObjectItem(layer, data::MapObjectKind::Other, slot)
    {
        // The place on the map follows from the vehicle's latitude and longitude, so the user
        // cannot drag it.
        draggable_ = false;
        captionFont_ = QFont("Small Fonts");
        captionFont_.setPointSize(6);
    }

    // Takes size, caption, caption colour and hint over from the vehicle's record. It has to run
    // before PlaceSelf, which centres the symbol by size_.
    void Update()
    {
        const TMultiTrackVehicleRec& v = MultiTrackStateOf().Vehicles[std::size_t(Tag())];
        const SymbolBitmap* bitmap = VehicleBitmap(v.SymbolFileName);
        // One pixel less than the bitmap and at most 49: a bitmap 32 wide gives 31, one 60 wide
        // gives 49. Paint copies this much from the top left corner without scaling, so the rest
        // is cut off.
        size_ = bitmap ? QSize(std::min(kLargestSide, bitmap->shown.width() - 1),
                               std::min(kLargestSide, bitmap->shown.height() - 1))
                       : QSize(kMissingSide, kMissingSide);
        caption_ = platform::ToQString(VehicleCaption(Tag()));
        // The colour is in blue-green-red order, so 0x0000FF is red.
        captionBack_ = v.CaptionRed ? 0x0000FF : 0xFFFFFF;
        SetHint(VehicleHintText(Tag()));
    }

    void PlaceSelf(const mapview::MapViewport&) override
    {
        const TMultiTrackVehicleRec& v = MultiTrackStateOf().Vehicles[std::size_t(Tag())];
        // Preset to the failure value, so a conversion that sets nothing is also taken as failed.
        int x = data::kPixelFailed, y = data::kPixelFailed;
        data::LatLonToMapPixel(x, y, v.Lat, v.Lon);
        // Centres the symbol on the vehicle's pixel: with x = 100 and a width of 31, left is 100 -
        // 15 = 85.
        int left = x - size_.width() / 2, top = y - size_.height() / 2;
        // A position that cannot be converted, or one too far off the map, hides the symbol by
        // parking it. The next PlaceSelf tries again from the record.
        if (x == data::kPixelFailed || std::abs(left) > -kParked || std::abs(top) > -kParked) {
            SetParked();
            return;
        }
        SetBounds(QRect(QPoint(left, top), size_));
    }

    void Paint(QPainter& painter) const override
    {
        const TMultiTrackVehicleRec& v = MultiTrackStateOf().Vehicles[std::size_t(Tag())];
        const QRect b = Bounds();
        // The bitmap is looked up by name at each paint instead of being kept as a pointer; a name
        // without a usable bitmap falls through to the circle.
        if (const SymbolBitmap* bitmap = VehicleBitmap(v.SymbolFileName)) {
            painter.drawImage(b.topLeft(), bitmap->shown, QRect(QPoint(0, 0), b.size()));
            return;
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        // The one pixel pen adds to the outline, so the diameter is one less than the side: 14 for
        // the usual 15.
        const int d = std::min(b.width(), b.height()) - 1;
        painter.drawEllipse(QRect(b.left() + (b.width() - d) / 2, b.top() + (b.height() - d) / 2, d, d));
    }

    // Works out the caption box to the right of the symbol. Painting and hit testing both use it,
    // so they agree on where the caption is.
    QRect CaptionArea() const override
    {
        const QFontMetrics m(captionFont_);
        int w = m.horizontalAdvance(caption_) + 6, h = m.height() + 2;
        // Both sides are made odd, which gives the box a middle pixel: a text 20 wide becomes 26
        // with its margin, then 27. The least width of 13 is odd too, so an empty caption keeps
        // the rule.
        if (w % 2 == 0) ++w;
        if (h % 2 == 0) ++h;
        w = std::max(w, 13);
        const QRect b = Bounds();
        // right() is the last column inside the symbol, so 1 leads just past it and 4 is the gap.
        // A symbol at left 85 with width 15 ends at 99 and its caption starts at 104.
        return QRect(b.right() + 1 + 4, b.top() + b.height() / 2 - h / 2, w, h);
    }
    void PaintCaption(QPainter& painter) const override
    {
        mapview::PaintBoxLabel(painter, CaptionArea(), caption_, captionFont_, 0x000000, captionBack_, false);
    }
    bool CaptionContains(QPoint mapPixel) const override { return CaptionArea().contains(mapPixel); }
    // The caption is worked out from the bounds at each paint: nothing to follow a move.
    void Moved() override {}
    void DoubleClicked() override
    {
        // The dialog is modal and lives only for this call. The slot is read before it opens, and
        // this method uses nothing of the item afterwards.
        TfmMtProperties dialog;
        dialog.ShowVehicle(Tag());
    }

private:
    QSize size_{kMissingSide, kMissingSide};
    QString caption_;
    QFont captionFont_;
    int captionBack_ = 0x0000FF;
};

// Gives nullptr when the main window has no such window or returns one of another class, so
// callers must test the result. Only OpenWindow asks for it to be created.
TfmMultiTrack* Window(bool create)
{
    return dynamic_cast<TfmMultiTrack*>(links.Window(create));
}

// The window side of vehicle tracking.
class VehicleWindowView final : public VehicleTrackingView {
public:
    void OpenWindow() override
    {
        TfmMultiTrack* w = Window(true);
        if (!w) return;
        w->ResetLists();
        if (QWidget* panel = links.DockPanel()) {
            // Turns the tool window into a plain child of the panel. Qt hides a widget when its
            // parent is set, so the show() at the end is needed even if the window was visible
            // before.
            w->setParent(panel, Qt::Widget);
            w->move(0, 0);
            // The panel takes the width the window asks for, while the height comes from the map
            // beside it.
            panel->setFixedWidth(w->sizeHint().width());
            w->resize(w->sizeHint().width(), links.MapHeight());
            panel->show();
        }
        w->ShowTracking(true);
        w->show();
    }
    void CloseWindow() override
    {
        if (TfmMultiTrack* w = Window(false)) w->close();
    }
    void ClearLists() override
    {
        if (TfmMultiTrack* w = Window(false)) w->ClearLists();
    }
    void AddVehicleRow(const std::string& id, bool trackIt) override
    {
        if (TfmMultiTrack* w = Window(false)) w->AddVehicleRow(id, trackIt);
    }
    bool AddActiveVehicle(const std::string& id) override
    {
        TfmMultiTrack* w = Window(false);
        return w && w->AddActiveVehicle(id);
    }
    // Creates the symbol the first time its slot changes and brings it up to date each time.
    // Without a map objects layer nothing happens, and the slot stays empty until a later call.
    void SymbolChanged(int slot) override
    {
        mapview::MapObjectsLayer* layer = links.Objects();
        if (!layer) return;
        // A reference into the table, so the assignment below records the new item. The layer
        // takes over the item itself; items_ holds just the plain pointer.
        VehicleSymbolItem*& item = items_[std::size_t(slot)];
        if (!item)
            item = static_cast<VehicleSymbolItem*>(
                layer->AddExternalItem(std::make_unique<VehicleSymbolItem>(*layer, slot)));
        // Update sets the size that PlaceSelf centres by, so the two cannot change places.
        item->Update();
        item->PlaceSelf(layer->Viewport());
        data::StoreMapView().RepaintMap();
    }
    void SymbolRemoved(int slot) override
    {
        VehicleSymbolItem*& item = items_[std::size_t(slot)];
        if (!item) return;
        VehicleSymbolItem* gone = item;
        // The table entry is cleared before the release, so that nothing called from there can
        // reach the item through items_.
        item = nullptr;
        gone->Release();
        data::StoreMapView().RepaintMap();
    }
    void PositionSymbols() override
    {
        mapview::MapObjectsLayer* layer = links.Objects();
        // Slots without a symbol are skipped, and without a layer nothing is placed.
        for (VehicleSymbolItem* item : items_)
            if (item && layer) item->PlaceSelf(layer->Viewport());
    }
    void NarrowStatusPanels() override
    {
        // The widths must be read before the calls below change them, since RestoreStatusPanels
        // puts these values back.
        for (int p = 0; p < 3; ++p) savedWidths_[std::size_t(p)] = links.PanelWidth(p);
        const QScreen* screen = QGuiApplication::primaryScreen();
        // A screen above 96 dots per inch needs more room for the same text. Without a primary
        // screen the narrower width is used.
        links.SetPanelWidth(0, screen && screen->logicalDotsPerInch() > 96 ? 150 : 125);
        links.SetPanelWidth(2, 2);
    }
    void RestoreStatusPanels() override
    {
        // Relies on NarrowStatusPanels having run, because the saved widths start at zero.
        for (int p = 0; p < 3; ++p) links.SetPanelWidth(p, savedWidths_[std::size_t(p)]);
    }
    void ShowTracksOnMap() override
    {
        data::TrackHooks().ShowTracksOnMap();
    }
    // The map pane went away with its items.
    void ForgetItems() { items_.fill(nullptr); }

private:
    // Indexed by slot number, which starts at 1, so entry 0 stays unused. The pointers are valid
    // only as long as the layer keeps its items, hence ForgetItems.
    std::array<VehicleSymbolItem*, VehicleSlots + 1> items_{};
    std::array<int, 3> savedWidths_{};
};

// No reset: the vehicle window's view, which the window fills and empties
VehicleWindowView view;

}  // namespace

TfmMultiTrack::TfmMultiTrack(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("fmMultiTrack");
    setWindowTitle(tr("MultiTrak"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Active Vehicle ID"), this));
    ActiveVehicleId = new QComboBox(this);
    ActiveVehicleId->setObjectName("ActiveVehicleId");
    ActiveVehicleId->setEditable(false);
    layout->addWidget(ActiveVehicleId);
    VehicleList = new QTreeWidget(this);
    VehicleList->setObjectName("VehicleList");
    VehicleList->setHeaderLabels({tr("Vehicle Id"), tr("Tr")});
    VehicleList->setRootIsDecorated(false);
    VehicleList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    VehicleList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows take their sorted place as they are added or renamed; bDeleteClick has to switch this
    // off while it renames rows.
    VehicleList->setSortingEnabled(true);
    VehicleList->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(VehicleList, 1);
    // Creates a button, stores it in the given member and adds it to the layout, so the order of
    // the calls is the order on the window.
    auto button = [this, layout](QPushButton*& b, const char* name, const QString& text, const QString& hint) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        layout->addWidget(b);
    };
    button(bStartStop, "bStartStop", tr("Stop"), tr("Start/Stop Tracking"));
    // Needs bStartStop, so it comes after the button has been made.
    ShowTracking(true);
    button(bProperties, "bProperties", tr("Properties"), tr("Adjust vehicle properties"));
    button(bDelete, "bDelete", tr("Delete"), tr("Delete the Selected Vehicle"));
    button(bClose, "bClose", tr("Close"), tr("Stop Tracking and Close the MultiTrak Window"));
    button(bHelp, "bHelp", tr("Help"), tr("Show Help"));
    ResetLists();
    connect(ActiveVehicleId, &QComboBox::currentTextChanged, this, [this] { ActiveVehicleChange(); });
    connect(bStartStop, &QPushButton::clicked, this, [this] { bStartStopClick(); });
    connect(bProperties, &QPushButton::clicked, this, [this] { bPropertiesClick(); });
    connect(VehicleList, &QTreeWidget::itemDoubleClicked, this, [this] { bPropertiesClick(); });
    connect(bDelete, &QPushButton::clicked, this, [this] { bDeleteClick(); });
    connect(bClose, &QPushButton::clicked, this, [this] { close(); });
    connect(bHelp, &QPushButton::clicked, this, [this] { bHelpClick(); });
}

void TfmMultiTrack::ResetLists()
{
    // Clearing and filling the box would emit currentTextChanged, and ActiveVehicleChange would
    // then change the active vehicle halfway through.
    const QSignalBlocker block(ActiveVehicleId);
    ActiveVehicleId->clear();
    ActiveVehicleId->addItem(NoneItem());
    ActiveVehicleId->setCurrentIndex(0);
    VehicleList->clear();
}

// Unlike ResetLists this leaves out " -None-". AddActiveVehicle returns true only when that item
// is showing, so it reports no new active vehicle until ResetLists has run again.
void TfmMultiTrack::ClearLists()
{
    const QSignalBlocker block(ActiveVehicleId);
    ActiveVehicleId->clear();
    VehicleList->clear();
}

void TfmMultiTrack::AddVehicleRow(const std::string& id, bool trackIt)
{
    // Passing the tree to the constructor adds the row to it, and the tree then owns the row.
    auto* row = new QTreeWidgetItem(VehicleList);
    row->setText(0, platform::ToQString(id));
    row->setText(1, trackIt ? tr("Yes") : tr("No"));
}

// Example: with only " -None-" in the box, adding "B" puts it second, selects it and returns true.
// Adding "A" then gives " -None-", "A", "B"; "B" stays selected and the result is false.
bool TfmMultiTrack::AddActiveVehicle(const std::string& id)
{
    const QString text = platform::ToQString(id);
    // The selection can change below without ActiveVehicleChange running, so the caller learns of
    // it from the return value alone.
    const QSignalBlocker block(ActiveVehicleId);
    // The list is sorted; " -None-" stays first until a vehicle replaces it.
    int at = ActiveVehicleId->count();
    // Looks for the first ID that sorts after the new one; when there is none, the new one goes to
    // the end. " -None-" is left out of the comparison so that nothing is put before it.
    for (int i = 0; i < ActiveVehicleId->count(); ++i)
        if (ActiveVehicleId->itemText(i) != NoneItem() && ActiveVehicleId->itemText(i) > text) {
            at = i;
            break;
        }
    ActiveVehicleId->insertItem(at, text);
    // A vehicle that is already selected is left alone, whether or not the new ID sorts before it.
    if (ActiveVehicleId->currentText() != NoneItem()) return false;
    ActiveVehicleId->setCurrentText(text);
    return true;
}

// Runs when the user picks another entry. Text that matches no vehicle sets the active vehicle to
// -1; a match also centres the map on that vehicle's last stored position.
void TfmMultiTrack::ActiveVehicleChange()
{
    const int slot = FindVehicleById(platform::FromQString(ActiveVehicleId->currentText()));
    TMultiTrackState& state = MultiTrackStateOf();
    state.ActiveVehicle = slot > 0 ? slot : -1;
    if (slot > 0) {
        const TMultiTrackVehicleRec& v = state.Vehicles[std::size_t(slot)];
        links.CentreMapOnPosition(v.Lat, v.Lon);
    }
}

void TfmMultiTrack::ShowTracking(bool running)
{
    bStartStop->setText(running ? tr("Stop") : tr("Start"));
    bStartStop->setIcon(style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

void TfmMultiTrack::bStartStopClick()
{
    // The caption itself serves as the state, so it must be set through ShowTracking, which uses
    // the same translated words. Any text other than "Start" counts as running.
    if (bStartStop->text() != tr("Start")) {
        ShowTracking(false);
        StopMultiTrack();
    } else {
        ShowTracking(true);
        StartMultiTrack();
    }
}

int TfmMultiTrack::SelectedSlot(const std::string& id) const { return FindVehicleById(id); }

// Opens the properties of the current row, for the button as well as for a double click, then
// brings the row's "Tr" column up to date.
void TfmMultiTrack::bPropertiesClick()
{
    QTreeWidgetItem* row = VehicleList->currentItem();
    // The current row can remain current after it has been deselected, so both are tested.
    if (!row || !row->isSelected()) {
        platform::MessageDlg(platform::FromQString(tr("There is no Vehicle Selected")), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return;
    }
    const QString id = row->text(0);
    const int slot = SelectedSlot(platform::FromQString(id));
    // Slots count from 1; 0 says that no vehicle has this ID.
    if (slot == 0) {
        platform::ShowMessage(platform::FromQString(tr("Vehicle not found")));
        return;
    }
    TfmMtProperties dialog(this);
    dialog.ShowVehicle(slot);
    // Reports and commands run while the dialog is open: the list may have been filled anew
    // and the vehicle gone, so its row is looked for again rather than kept.
    const int now = SelectedSlot(platform::FromQString(id));
    const QList<QTreeWidgetItem*> rows = VehicleList->findItems(id, Qt::MatchExactly, 0);
    // Both the vehicle and its row must still be there. The text comes from the store rather than
    // the dialog, so it is also right after Cancel.
    if (now != 0 && !rows.isEmpty())
        rows.front()->setText(1, MultiTrackStateOf().Vehicles[std::size_t(now)].TrackIt ? tr("Yes") : tr("No"));
}

void TfmMultiTrack::bDeleteClick()
{
    if (platform::MessageDlg(platform::FromQString(tr("Delete the Selected Vehicles")),
                             platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    // Each deleted row is renamed below, and with sorting on it would move at once while the
    // others are still being worked through.
    VehicleList->setSortingEnabled(false);
    // Sorted again also when a deletion fails part way.
    const auto sortAgain = qScopeGuard([this] {
        VehicleList->setSortingEnabled(true);
        VehicleList->sortByColumn(0, Qt::AscendingOrder);
    });
    // Goes through the rows that are selected when the loop starts. The first ID that cannot be
    // deleted ends the loop: rows before it stay deleted, and those after it are left untouched.
    for (QTreeWidgetItem* row : VehicleList->selectedItems()) {
        if (!DeleteVehicle(platform::FromQString(row->text(0)))) {
            platform::ShowMessage(platform::FromQString(tr("Vehicle not found")));
            break;
        }
        // The row is not removed, only marked; it goes when the list is next emptied.
        row->setText(0, tr("Deleted"));
    }
}

void TfmMultiTrack::bHelpClick() { core::ShowHelpTopic("h", "multitrack.html", "", false); }

void TfmMultiTrack::closeEvent(QCloseEvent* event)
{
    // Only the dock panel is hidden. A window that floats on its own, or has some other parent,
    // leaves that parent as it is.
    if (QWidget* panel = parentWidget(); panel && panel == links.DockPanel()) panel->hide();
    // Done here so that tracking stops however the window is closed, by the button, the frame or
    // CloseWindow.
    StopMultiTrack();
    QWidget::closeEvent(event);
}

void DrawMultiTrackOnMapView(QPainter& painter, double scaleX, double scaleY)
{
    const TMultiTrackState& state = MultiTrackStateOf();
    // The scales are divisors below, so zero or less draws nothing.
    if (!state.MultiTrackRunning || scaleX <= 0 || scaleY <= 0) return;
    painter.save();
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::yellow);
    for (int slot = 1; slot <= VehicleSlots; ++slot) {
        const TMultiTrackVehicleRec& v = state.Vehicles[std::size_t(slot)];
        // An empty ID marks a free slot, and latitude and longitude both 0 count as no position
        // yet. A vehicle with just one of them at 0 is still drawn.
        if (v.Id.empty() || (v.Lat == 0 && v.Lon == 0)) continue;
        int x = data::kPixelFailed, y = data::kPixelFailed;
        data::LatLonToImagePixel(x, y, v.Lat, v.Lon);
        if (x == data::kPixelFailed || y == data::kPixelFailed) continue;
        // Image pixel 1000 at a scale of 8 lands on 125. Halves go to the even number: 20 / 8 =
        // 2.5 gives 2, and 28 / 8 = 3.5 gives 4.
        painter.drawEllipse(QPoint(core::RoundHalfEven(x / scaleX), core::RoundHalfEven(y / scaleY)), 2, 2);
    }
    painter.restore();
}

void InstallVehicleWindow(VehicleWindowLinks newLinks)
{
    // The links must be in place before the view is installed, because the view's methods reach
    // the main window through them.
    links = std::move(newLinks);
    // Symbols recorded from an earlier installation belong to a layer that may be gone.
    view.ForgetItems();
    InstallVehicleTrackingView(&view);
    core::RegisterCommand("Start1Click", [] { StartMultiTrack(); });
    core::RegisterCommand("Stop1Click", [] { StopMultiTrack(); });
}

void UninstallVehicleWindow()
{
    // The symbols may have gone with the map pane: tracking stops without the window side.
    if (&VehicleTrackingViewOf() == &view) InstallVehicleTrackingView(nullptr);
    StopMultiTrack();
    core::UnregisterCommand("Start1Click");
    core::UnregisterCommand("Stop1Click");
    view.ForgetItems();
    // Cleared last, as the window and the view use the links in their own methods while tracking
    // is being stopped.
    links = {};
}

}  // namespace navigation
