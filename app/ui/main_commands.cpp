// The main window's command side: handlers registered by name for the menus, tool bars,
// popup menus, function keys and the user tool bar; state application; the popup menus'
// opening; the user tool bar; the status bar texts; the alarm picture and sound.
#include "app/alarm_rules.h"
#include "data/blank_map_refit.h"
#include "app/attachments.h"
#include "core/exception_handler.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/key_commands.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "core/ui/function_keys.h"
#include "core/ui/help.h"
#include "app/ui/install_map_window.h"
#include "mapview/ui/pane_store_views.h"
#include "mapview/position_markers.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_index_wait.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "app/gps_commands.h"
#include "app/map_commands.h"
#include "app/tool_modes.h"
#include "app/ui/program_interface_host.h"
#include "app/ui/find_map_window.h"
#include "geodesy/ui/edit_position_window.h"
#include "data/object_stores.h"
#include "app/ui/alarm_media.h"
#include "app/ui/calibration_strip.h"
#include "app/ui/data_file_command_handlers.h"
#include "app/ui/map_image_commands.h"
#include "core/ui/form_registry.h"
#include "app/ui/function_keys_form.h"
#include "app/ui/main_form.h"
#include "app/ui/route_editor_host.h"
#include "app/ui/main_menu.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/range_rings_window.h"
#include "app/ui/status_bar.h"
#include "app/ui/tool_bars.h"
#include "app/ui/toolbar_customise_form.h"
#include "data/map_pixel.h"
#include "data/map_object_control.h"
#include "data/map_opening.h"
#include "data/object_tables.h"
#include "data/place_names.h"
#include "data/track_store.h"
#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "gps/receiver_drivers.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/import_window_host.h"
#include "navigation/moving_map.h"
#include "navigation/navigation.h"
#include "navigation/ui/track_tool_windows.h"
#include "navigation/ui/moving_map_control_window.h"
#include "navigation/ui/navigation_windows.h"
#include "navigation/ui/warning_window.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "platform/ui/qt_text.h"
#include "windows/ui/merge_events_dialog.h"
#include "windows/ui/waypoint_list_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace app {

// What the stores and the attachment rules ask of the main window.
struct TfmMainForm::Hooks final : data::StoreStatusHooks,
                                  data::StoreListHooks,
                                  DesktopHooks,
                                  navigation::NavigationView {
    // The form holds this object through hooks_ and drops it in UninstallHooks, so the reference
    // stays valid as long as that call comes before the form's destruction.
    TfmMainForm& form;
    explicit Hooks(TfmMainForm& f) : form(f) {}

    // The fourth argument is not used by the form's method, whose last parameter has no name, so
    // core::Unknown only fills the place.
    void ShowNavigationArrow(const std::string& kind, int waypoint, const std::string& text) override
    {
        form.ShowNavigationArrow(kind, waypoint, text, core::Unknown);
    }
    void RepaintMap() override { data::StoreMapView().RepaintMap(); }
    // "Open" means visible here: the lookup below gives null for a hidden window too, so
    // navigation treats a hidden control as closed and the other calls leave it alone.
    bool NavControlOpen() override { return NavControl() != nullptr; }
    void ShowArrivalState() override
    {
        if (auto* w = NavControl()) w->ShowArrived();
    }
    void RefreshNavControl() override
    {
        if (auto* w = NavControl()) w->update();
    }
    void ShowNavControlTexts(const navigation::NavControlTexts& texts) override
    {
        if (auto* w = NavControl()) w->ShowTexts(texts);
    }
    void ClearNavControl() override
    {
        if (auto* w = NavControl()) w->ClearDisplays();
    }
    void ShowPlainNavControlCaption() override
    {
        if (auto* w = NavControl()) w->ShowPlainCaption();
    }
    bool MovingMapControlOpen() override { return MovingMapControl() != nullptr; }
    void ShowSpeedReadout(const navigation::SpeedReadout& readout) override
    {
        if (auto* w = MovingMapControl()) w->ShowSpeedReadout(readout);
    }
    // The window is looked up by name on each call and no pointer is kept, so nothing dangles when
    // it is destroyed and created again. A form of another class fails the dynamic_cast and counts
    // as not open.
    static navigation::TfmMovingMapControl* MovingMapControl()
    {
        auto* w = dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl"));
        return w && w->isVisible() ? w : nullptr;
    }
    static navigation::TfmNavControl* NavControl()
    {
        auto* w = dynamic_cast<navigation::TfmNavControl*>(core::FindForm("fmNavControl"));
        return w && w->isVisible() ? w : nullptr;
    }

    void SetStatusText(int panel, const std::string& text) override { form.SetStatusText(panel, text); }
    void ShowFileButton(data::DataFileKind kind, data::FileButtonColour colour, const std::string& hint) override
    {
        // The array is indexed by the numeric value of kind, so its order has to follow
        // data::DataFileKind: value 2 gives "MapFileButton". A new kind needs its name at the
        // matching place, or the index runs past the five entries.
        static const char* const names[] = {"WptFileButton", "EventFileButton", "MapFileButton", "TrackFileButton",
                                            "RouteFileButton"};
        QAbstractButton* b = form.Button(names[static_cast<int>(kind)]);
        if (!b) return;
        // Red and Black are tested by name; any other colour value ends up gray.
        const char* css = colour == data::FileButtonColour::Red ? "color: red" : colour == data::FileButtonColour::Black
                                                                               ? "color: black"
                                                                               : "color: gray";
        b->setStyleSheet(css);
        b->setToolTip(platform::ToQString(hint));
    }
    // Pending events are handled inside this call, so clicks, timers and other commands can run
    // before it returns. Code that calls it must not rely on state it read beforehand.
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    void Beep() override { QApplication::beep(); }
    // Qt keeps override cursors on a stack, so each call with true needs exactly one with false:
    // after two calls with true, a single false still leaves the wait cursor.
    void SetBusyCursor(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

    // True says that the desktop was asked successfully to open the file, not that a program has
    // really shown it.
    bool OpenDocument(const std::string& path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(platform::PathToQString(path)));
    }
    bool StartProgram(const std::string& program, const std::vector<std::string>& args) override
    {
        QStringList list;
        // A program and its arguments are the file system's bytes: paths, not engine text.
        for (const std::string& a : args) list << platform::PathToQString(a);
        // The program runs detached, so it lives on after this one ends and its exit code is not
        // seen; the result only tells whether it started. Arguments go as a list, so a path with
        // spaces needs no quotes.
        return QProcess::startDetached(platform::PathToQString(program), list);
    }
    bool ShowPicture(const std::string& path) override
    {
        // The label has no parent and becomes a window of its own. WA_DeleteOnClose frees it when
        // the user closes it; a label whose picture fails to load is never shown or closed, so it
        // is deleted by hand below.
        auto* label = new QLabel;
        label->setAttribute(Qt::WA_DeleteOnClose);
        label->setWindowTitle(platform::PathToQString(core::ExtractFileName(path)));
        if (!LoadAlarmPicture(*label, path)) {
            delete label;
            return false;
        }
        label->show();
        return true;
    }
    bool PlaySound(const std::string& path) override { return form.alarm_->PlayOnce(path); }
    void RefreshWaypointList() override
    {
        if (auto* list = dynamic_cast<windows::TfmWpView*>(core::FindForm("fmWpView")); list && list->isVisible())
            list->RefreshList(false);
    }
    void RefreshRouteList(bool show, int select) override { RefreshRouteEditor(show, select); }
    // The app:: prefix is needed: inside this struct the plain name finds the member, which hides
    // the free function.
    void ShowRoutesOnMap() override { app::ShowRoutesOnMap(form); }
};

namespace {

QString Q(const std::string& s) { return platform::ToQString(s); }

}  // namespace

// ---------------------------------------------------------------- running commands

void TfmMainForm::RunMenuItem(const core::MenuItemDef& item, QAction* action)
{
    // An item without a handler name is passed over silently; one whose name has no registered
    // command gets the message below. The two cases are kept apart on purpose of the lookup order:
    // the empty name must be sorted out first.
    const std::string handler = core::ItemHandler(item);
    if (handler.empty()) return;
    if (!core::CommandRegistered(handler)) {
        // Qt has already flipped a checkable item when its click arrives, so the mark is flipped
        // back because nothing was done: an unchecked item becomes checked by the click and
        // unchecked again here. Items of an action group are left alone, since unchecking one
        // would not check the item the group had released.
        if (action->isCheckable() && !action->actionGroup()) action->setChecked(!action->isChecked());
        core::ShowNotAvailable(core::ResourceString(item.caption));
        return;
    }
    core::RunCommand(handler);
}

// The name of the command travels in the button's dynamic property "handler", which reads as empty
// text when it was not set. As with menu items, a checkable button is flipped back when its
// command is not registered, and the message takes the button's text if it has no tool tip.
void TfmMainForm::RunToolButton(QAbstractButton* button)
{
    const std::string handler = platform::FromQString(button->property("handler").toString());
    if (handler.empty()) return;
    if (!core::CommandRegistered(handler)) {
        if (button->isCheckable()) button->setChecked(!button->isChecked());
        core::ShowNotAvailable(platform::FromQString(button->toolTip().isEmpty() ? button->text() : button->toolTip()));
        return;
    }
    core::RunCommand(handler);
}

// The dynamic property "clickTool" marks the buttons that exclude one another, wherever they sit
// in the window. With a null argument all of them are released. setChecked emits toggled but not
// clicked, so releasing a button does not run its click handler.
void TfmMainForm::ReleaseOtherClickTools(QAbstractButton* down)
{
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b != down && b->property("clickTool").toBool() && b->isChecked()) b->setChecked(false);
}

void TfmMainForm::UserToolbarButtonClick(QAbstractButton* button)
{
    core::ExecuteKeyCommand(button->property("keyCode").toInt());
}

// The free function is called with its namespace because the member of the same name would hide
// it.
void TfmMainForm::ApplyStates(const core::StateChanges& changes) { app::ApplyStates(*this, changes); }

// Searches all descendants by object name and gives null when there is none, so a renamed item
// shows up as a null pointer at run time, not as a build error.
QAction* TfmMainForm::Item(const std::string& name) const { return findChild<QAction*>(Q(name)); }

QAbstractButton* TfmMainForm::Button(const std::string& name) const
{
    return findChild<QAbstractButton*>(Q(name));
}

// Panels are numbered 0 to 3. Another number, or a panel not created yet, is ignored, so texts may
// arrive before the status bar is built.
void TfmMainForm::SetStatusText(int panel, const std::string& text)
{
    if (panel >= 0 && panel < 4 && StatusPanels[panel]) StatusPanels[panel]->SetText(Q(text));
}

// A missing panel and an empty one both give an empty string; callers cannot tell them apart.
std::string TfmMainForm::StatusText(int panel) const
{
    if (panel < 0 || panel >= 4 || !StatusPanels[panel]) return {};
    return platform::FromQString(StatusPanels[panel]->Text());
}

// Remembers the object under the menu, sets the items for it and then opens the menu. The commands
// run later, after this method has returned, and find their object through popupKind_ and
// popupSlot_. A null point, which in Qt means (0, 0), prepares all this without opening the menu.
void TfmMainForm::PopupObjectMenu(core::PopupObjectKind kind, int number, const QPoint& globalPos)
{
    popupKind_ = kind;
    popupNumber_ = number;
    // The popup's commands act on the slot only while its store holds the same objects:
    // a map or file may replace them while the menu is open.
    if (kind == core::PopupObjectKind::Waypoint)
        popupSlot_ = data::HeldSlot(data::ObjectStore::Waypoints, number);
    else if (kind == core::PopupObjectKind::MapFeature)
        popupSlot_ = data::HeldSlot(data::ObjectStore::MapFeatures, number);
    else
        popupSlot_ = {};
    core::ObjectPopupContext context;
    context.kind = kind;
    context.gpsMake = core::TheSettings().GpsMake;
    context.navigating = NavigationRunning();
    // Slots count from 1, so 0 and numbers above the table size are kept from the tables. For
    // those the context keeps its default attachment and the menu is set up as for an object
    // without one.
    if (kind == core::PopupObjectKind::Waypoint && number >= 1 && number <= data::WaypointSlots)
        context.attachment = data::WaypointTable[number].AttachmentFile;
    if (kind == core::PopupObjectKind::MapFeature && number >= 1 && number <= data::MapFeatureSlots) {
        context.attachment = data::MapFeatureTable[number].AttachedFile;
        context.featureWaypoint = data::MapFeatureTable[number].WaypointNumber;
    }
    // The states have to be applied before popup() below, which returns at once with the menu
    // already on the screen.
    const core::ObjectPopupState state = ObjectPopupStates(context);
    ApplyStates(state.changes);
    // The caption depends on the object, so it is set at each opening, also to the default text;
    // otherwise the wording for the previous object would remain.
    if (QAction* attach = Item("ShowAttachment1"))
        attach->setText(Q(core::ResourceString(state.attachmentCaption.empty() ? "Open File Attachment"
                                                                           : state.attachmentCaption)));
    if (!globalPos.isNull()) GpsObjectMenu->popup(globalPos);
}

void TfmMainForm::ApplyReceiverMenus(const std::string& make, const std::string& model)
{
    ApplyStates(core::ReceiverMenuStates(make, model));
}

// ---------------------------------------------------------------- key commands

void TfmMainForm::HandleFunctionKeyEvent(int qtKey) { core::HandleZoomFunctionKey(qtKey); }

// The event goes on to QMainWindow in any case, so a zoom key handled here is not swallowed and
// the normal key handling still sees it.
void TfmMainForm::keyPressEvent(QKeyEvent* event)
{
    HandleFunctionKeyEvent(event->key());
    QMainWindow::keyPressEvent(event);
}

void TfmMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window is shown again after being hidden, but this
    // set-up belongs to the first time only. The flag is cleared before the work, so a show event
    // that arrives meanwhile does not repeat it.
    if (!firstShow_) return;
    firstShow_ = false;
    // The settings have been read by now: the menus follow them (reading them sets the
    // auto-log checks and the map-find lock).
    ApplyReceiverMenus(core::TheSettings().GpsMake, core::TheSettings().GpsModel);
    FillRecentMapsMenu();
}

void TfmMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A hidden bar is skipped because ShowUserToolbar lays it out when it appears; the null check
    // covers a resize that comes before the bar exists.
    if (toolbar1Bar && toolbar1Bar->isVisible()) LayoutUserToolbar();
}

// ---------------------------------------------------------------- user tool bar

void TfmMainForm::BuildUserToolbar() { app::BuildUserToolbar(*this); }
void TfmMainForm::LayoutUserToolbar() { app::LayoutUserToolbar(*this); }

// Changes the setting in memory only; the UserToolbar1Click command writes it to the store.
// Setting the check mark emits no triggered signal, so the command is not run again from here. The
// layout comes after show() because resizeEvent passes over a hidden bar, whose width may be out
// of date.
void TfmMainForm::ShowUserToolbar()
{
    core::TheSettings().UserToolbarVisible = true;
    toolbar1Bar->show();
    if (QAction* a = Item("UserToolbar1")) a->setChecked(true);
    LayoutUserToolbar();
}

void TfmMainForm::HideUserToolbar()
{
    core::TheSettings().UserToolbarVisible = false;
    toolbar1Bar->hide();
    if (QAction* a = Item("UserToolbar1")) a->setChecked(false);
}

void TfmMainForm::bHideBarClick()
{
    core::TheSettings().ToolbarVisible = false;
    // The panel itself stays, and of its actions only the one that holds bShowBar remains visible,
    // so the user keeps a way to bring the bar back. Unlike HideUserToolbar, this method also
    // writes the setting to the store.
    for (QAction* a : dpnPanel1->actions()) a->setVisible(a->objectName() == "place_bShowBar");
    if (QAbstractButton* b = Button("bShowBar")) b->show();
    if (QAction* a = Item("MainToolbar1")) a->setChecked(false);
    core::WriteSetting(core::keys::ToolbarVisible, false);
}

// Undoes bHideBarClick, but not by showing everything: the visibility of each control is worked
// out anew from the tool bar table and the control tags, so buttons that were not on the bar
// before do not appear.
void TfmMainForm::bShowBarClick()
{
    core::TheSettings().ToolbarVisible = true;
    for (QAction* a : dpnPanel1->actions()) {
        const QString name = a->objectName();
        // Two naming patterns are told apart. "place_bCenter" loses its six leading characters and
        // gives "bCenter", which must be in the table with a place above 0. A name such as
        // "bCenter_action" loses its seven last characters and is judged by the tag alone. An
        // action that fits neither pattern keeps the visibility it has.
        if (name.startsWith("place_")) {
            const std::string control = platform::FromQString(name.mid(6));
            const core::ToolButtonDef* def = nullptr;
            for (const core::ToolButtonDef& d : core::MainToolbarTable())
                if (control == d.name) def = &d;
            a->setVisible(def && def->place > 0 && ControlTag(def->name) != 23);
        } else if (name.endsWith("_action")) {
            a->setVisible(ControlTag(platform::FromQString(name.chopped(7))) != 23);
        }
    }
    if (QAction* a = Item("MainToolbar1")) a->setChecked(true);
    core::WriteSetting(core::keys::ToolbarVisible, true);
}

// ---------------------------------------------------------------- alarms

void TfmMainForm::ShowNavigationArrow(const std::string& kind, int number, const std::string& message, double)
{
    // An alarm zone involves no waypoint and still reaches the alarm window.
    const bool hasWaypoint = number >= 1 && number <= data::WaypointSlots;
    // For the other kinds a number outside the table, such as 0, ends here, before the table is
    // read.
    if (!hasWaypoint && kind != "az") return;
    // Stands in for the waypoint of an alarm zone, so that the reference below always has an
    // object to bind to. It is static because the reference needs an object that outlives the
    // expression.
    static const data::WayPoints noWaypoint{};
    const data::WayPoints& wp = hasWaypoint ? data::WaypointTable[number] : noWaypoint;
    // The plan settles what follows: the picture, the duration, and either the warning window or a
    // sound. A plan can hold a picture and one of the other two together.
    const AlarmPlan plan = PlanNavigationAlarm(kind, wp);
    if (plan.Nothing) return;
    // The load comes before the placing because PlaceAlarmPicture is given the label's width and
    // height. A failed load skips the whole block, including the timer start.
    if (!plan.PictureFile.empty() && LoadAlarmPicture(*cProximityImage, plan.PictureFile)) {
        int x = 0, y = 0;
        // A waypoint without a control on the map is treated as a square with sides of SymbolSize.
        const int cw = wp.Control ? wp.Control->Width() : wp.SymbolSize;
        const int ch = wp.Control ? wp.Control->Height() : wp.SymbolSize;
        // With x = 500, a control 20 wide and the map scrolled by 300, left is 500 - 10 - 300 =
        // 190, a place within the visible part. When PlaceOnMap returns false the label is not
        // moved, but it is still raised and shown below.
        if (data::PlaceOnMap(wp.Lat, wp.Lon, x, y)) {
            // The waypoint's control sits centred on its map pixel, less the scrolled part.
            const int left = x - cw / 2 - ScrollBox1->hPosition(), top = y - ch / 2 - ScrollBox1->vPosition();
            const PicturePlace place = PlaceAlarmPicture(wp.ProximitySymbolPosition, left, top, cw, ch,
                                                         cProximityImage->width(), cProximityImage->height());
            cProximityImage->move(place.Left, place.Top);
        }
        cProximityImage->raise();
        cProximityImage->show();
        // One timer ends both picture and sound. Stopping and starting it gives a new alarm its
        // full duration, even when an earlier alarm was about to run out.
        SoundTimer->stop();
        SoundTimer->setInterval(plan.DurationMs);
        SoundTimer->start();
    }
    // A picture that cannot be loaded is skipped: navigation goes on.
    if (plan.ShowWarningWindow) {
        // Without a registered warning window the message goes to the first status panel. Either
        // way the method returns below, so a plan with the warning window plays no sound from
        // here.
        if (!core::FormClassRegistered("fmWarning"))
            SetStatusText(0, message);
        else if (auto* warning = dynamic_cast<navigation::TfmWarning*>(core::GetForm("fmWarning")))
            warning->ShowWarning(kind, number, message);
        return;
    }
    // The wave file repeats until SoundTimerTimer stops it, so the timer has to be running. If a
    // picture was shown, this restarts the timer with the same duration and both end together.
    if (plan.SoundIsWave) {
        SoundTimer->stop();
        SoundTimer->setInterval(plan.DurationMs);
        SoundTimer->start();
        alarm_->PlayLooped(plan.SoundFile);
    } else if (!plan.SoundFile.empty()) {
        // Another kind of sound file is opened as a document, outside alarm_, so the timer does
        // not end it.
        OpenDocumentSafely(plan.SoundFile);
    }
}

// Ends an alarm of any make-up: the timer is stopped first so that it fires only once per alarm,
// and sound and picture are both ended without asking which of them was in use. alarm_->Stop() is
// therefore also called when only a picture was shown.
void TfmMainForm::SoundTimerTimer()
{
    SoundTimer->stop();
    alarm_->Stop();
    cProximityImage->hide();
}

// ---------------------------------------------------------------- windows

void TfmMainForm::FillRecentMapsMenu()
{
    QAction* recent = Item("OpenRecentMaps1");
    if (!recent) return;
    QMenu* menu = recent->menu();
    // The submenu is created once and then reused, so repeated calls do not pile up menus.
    if (!menu) {
        menu = new QMenu(this);
        recent->setMenu(menu);
    }
    // Clearing deletes the actions the menu owns, and their connections with them, so an old entry
    // cannot fire after the refill.
    menu->clear();
    for (const std::string& file : MRUManager1.Strings()) {
        // An "&" of the name is shown, not taken as the item's access key.
        QAction* a = menu->addAction(platform::PathToQString(file).replace('&', "&&"));
        // The path is captured by value: the list changes as maps are opened, and a reference into
        // it could dangle by the time the user clicks.
        connect(a, &QAction::triggered, this, [file] { OpenRecentMapCommand(file); });
    }
    recent->setEnabled(!MRUManager1.Strings().empty());
}

// ---------------------------------------------------------------- zoom

void TfmMainForm::ZoomToText(const std::string& zoom)
{
    // The box is searched for the exact text, so zoom is given as the box writes it, without a
    // percent sign: "100", not "100%". A zoom the box does not list leaves the selection alone and
    // only shows the message.
    if (ZoomCombo->findText(Q(zoom)) < 0) {
        platform::ShowMessage(zoom + "% " + core::ResourceString("Zoom is not available for this map"));
        return;
    }
    // The box is set first and the pane is told afterwards, since ZoomComboChange receives no zoom
    // as an argument.
    SelectMapZoomText(zoom);
    mapview::MapPane* pane = mapview::ActiveMapPane();
    if (!pane) {
        core::ShowNotAvailable(core::ResourceString("Zoom"));
        return;
    }
    pane->ZoomComboChange();
}

// Chooses the zoom at which the whole map image fits the visible area, then goes through
// ZoomToText like any other zoom command.
void TfmMainForm::ZoomToFitWindow()
{
    const int cw = ScrollBox1->ClientWidth(), ch = ScrollBox1->ClientHeight();
    // A client area without size would make the divisions below meaningless, and an empty list has
    // no entry to choose.
    if (cw <= 0 || ch <= 0 || ZoomCombo->count() == 0) return;
    // The larger of the two ratios counts, so that both sides fit. An image of 2000 by 1500 in an
    // area of 800 by 500 gives 2.5 and 3, so r is 3.
    const double r = std::max(static_cast<double>(core::TheMapSession().MapImageWidth) / cw,
                              static_cast<double>(core::TheMapSession().MapImageHeight) / ch);
    int chosen = 0;
    for (int i = ZoomCombo->count() - 1; i >= 0; --i) {
        const double v = core::TextToFloat(platform::FromQString(ZoomCombo->itemText(i)));
        // With r = 3 and entries 10, 25 and 50, the search from the end rejects 50 (100 / 50 = 2)
        // and takes 25 (100 / 25 = 4). The comparison is strict, so an exact fit is passed over.
        // Text that gives no positive number is skipped, which also avoids a division by zero. If
        // nothing fits, the first entry stays chosen.
        if (v > 0 && 100.0 / v > r) {
            chosen = i;
            break;
        }
    }
    ZoomToText(platform::FromQString(ZoomCombo->itemText(chosen).left(10)));
}

// ---------------------------------------------------------------- registration

void TfmMainForm::RegisterWindowCommands()
{
    // Asked for while a scan or search runs, it waits for it rather than stop it or hold it.
    core::RegisterCommand("ReindexMapFiles1Click", [this] { mapview::RunWhenMapIndexFree(*this, ReindexMapFilesCommand); });
    core::RegisterCommand("CustomizeToolbar1Click", [this] {
        TfmCustToolbar dialog(this);
        // The dialog lives on the stack and is destroyed at the end of the handler, so the owner
        // must not delete it.
        core::TheFormOwner().Adopt(&dialog);  // placed as the windows of the registry are
        dialog.exec();
        // The result of exec() is not looked at: the bar is rebuilt after Cancel as well.
        BuildUserToolbar();
    });
    core::RegisterCommand("AssignFunctionKeys1Click", [this] {
        TfmFKeys dialog(this);
        core::TheFormOwner().Adopt(&dialog);  // placed as the windows of the registry are
        dialog.exec();
    });
}

void TfmMainForm::RegisterCommands()
{
    RegisterWindowCommands();
    RegisterDataFileCommands();
    RegisterMapImageCommands();
    // Maps opened since the menu was last shown join the recent list: refill on opening.
    connect(LoadMenu, &QMenu::aboutToShow, this, [this] { FillRecentMapsMenu(); });
    // Short form for names written as literals; where a name is put together at run time,
    // core::RegisterCommand is called directly with the string.
    auto reg = [](const char* name, core::CommandHandler fn) { core::RegisterCommand(name, std::move(fn)); };

    // File and map commands.
    reg("ExitItemClick", [this] { ExitItemClick(); });
    reg("LoadMapClick", [] { data::LoadMapCommand(); });
    reg("MapFeaturesandCommentsfrommapFile1Click", [] { data::ImportMapFeaturesFromMapFile(); });
    reg("CloseMap1Click", [] { CloseMapCommand(); });
    reg("NewBlankMap1Click", [] { NewBlankMapCommand(); });
    reg("ClearMap1Click", [] { ClearMapCommand(); });
    reg("SaveMap1Click", [] { SaveMapCommand(); });
    reg("ClearRecentMapList1Click", [this] {
        // Any answer but Yes leaves the list as it is, including a closed message box. After Yes
        // the list is emptied in memory first, then saved, then the menu is refilled from the
        // emptied list.
        if (platform::MessageDlg(core::ResourceString("Do you want to Clear the Recent Map List"),
                                 platform::MsgDlgType::Confirmation, platform::mbYes | platform::mbCancel)
            != platform::ModalResult::Yes)
            return;
        MRUManager1.Clear();
        core::RunSideWrite([this] { MRUManager1.SaveToIni(core::SettingsFilePath()); });
        FillRecentMapsMenu();
    });
    reg("SaveMapPosition1Click", [this] { SaveMapPositionCommand(ScrollBox1->hPosition(), ScrollBox1->vPosition()); });
    // Runs the same methods as the five single buttons, one after the other. None of them reports
    // back here, so a save the user gives up does not keep the next ones from running.
    reg("SaveAllButtonClick", [this] {
        MapFileButtonClick();
        WptFileButtonClick();
        EventFileButtonClick();
        TrackFileButtonClick();
        RouteFileButtonClick();
    });
    reg("MapFileButtonClick", [this] { MapFileButtonClick(); });
    reg("WptFileButtonClick", [this] { WptFileButtonClick(); });
    reg("EventFileButtonClick", [this] { EventFileButtonClick(); });
    reg("TrackFileButtonClick", [this] { TrackFileButtonClick(); });
    reg("RouteFileButtonClick", [this] { RouteFileButtonClick(); });
    // The click has already flipped the button, so its state is the new value. The menu item is
    // only brought into line: setChecked does not trigger it, so the two handlers do not call each
    // other.
    reg("bMapFindCurDirClick", [this] {
        const bool locked = Button("bMapFindCurDir")->isChecked();
        if (QAction* item = Item("LocktoCurrentmapPath1")) item->setChecked(locked);
        SetMapFindLock(locked);
    });
    reg("LocktoCurrentmapPath1Click", [this] {
        // The menu command starts from the setting and not from the item's own mark, then sets
        // both mark and button to the new value. This way it works the same whether or not the
        // click has changed the mark.
        const bool locked = !core::TheSettings().MapFindLockDir;
        if (QAction* item = Item("LocktoCurrentmapPath1")) item->setChecked(locked);
        if (QAbstractButton* b = Button("bMapFindCurDir")) b->setChecked(locked);
        SetMapFindLock(locked);
    });
    // Menu items that mirror a tool button: the button flips, then its own handler runs
    // and sets the item's check mark from it.
    auto mirror = [this](const std::string& item, const std::string& button, const std::string& handler) {
        // For "DragMap1" this registers "DragMap1Click", which flips bDragMap and then runs
        // "bDragMapClick". The flip must come first because that handler reads the button. The
        // names are captured by value, since the arguments are gone when the command runs.
        core::RegisterCommand(item + "Click", [this, button, handler] {
            if (QAbstractButton* b = Button(button)) b->setChecked(!b->isChecked());
            core::RunCommand(handler);
        });
    };
    for (const ClickToolDef& tool : ClickTools()) mirror(tool.item, tool.button, tool.handler);
    mirror("DragMap1", "bDragMap", "bDragMapClick");
    mirror("MapView1", "bMapView", "bMapViewClick");
    mirror("ZoomWindow1", "bZoomWindow", "bZoomWindowClick");
    // These show their window and press its button.
    for (const auto& [item, button] : {std::pair<const char*, const char*>{"TrackControl1", "bShowTrackControl"},
                                        {"Routes1", "bShowRouteEditor"}})
        core::RegisterCommand(std::string(item) + "Click", [this, button = button] {
            // The button is pressed, not flipped as in mirror, so choosing the item again while
            // the window is open does not release it. The capture above is written button = button
            // because C++17 does not let a lambda capture a structured binding by its plain name.
            if (QAbstractButton* b = Button(button)) b->setChecked(true);
            core::RunCommand(std::string(button) + "Click");
        });
    reg("ShowAttachment1Click", [this] {
        // The held slot is asked again at the moment of the command. If the store has replaced its
        // objects since the menu opened, the result is 0, which fails the range checks, so the
        // attachment of a different object is not opened.
        const int slot = popupSlot_.Get();
        if (popupKind_ == core::PopupObjectKind::Waypoint && slot >= 1 && slot <= data::WaypointSlots)
            OpenAttachmentCommand(data::WaypointTable[slot].AttachmentFile);
        else if (popupKind_ == core::PopupObjectKind::MapFeature && slot >= 1 && slot <= data::MapFeatureSlots)
            OpenAttachmentCommand(data::MapFeatureTable[slot].AttachedFile);
    });
    reg("RunImg2Kvfprogram1Click", [] {
        const CompanionCommand cmd = Img2KvfCommand(core::GetProgramFolder(), core::TheMapSession().MapImageFileName);
        // Only a failed start is reported; the program then runs on its own and nothing here waits
        // for it.
        if (!Desktop().StartProgram(cmd.Program, cmd.Arguments))
            platform::ShowMessage(core::ResourceString("Unable to start") + " " + platform::PathInMessage(cmd.Program));
    });
    reg("PrintDRGMaptoScale1Click", [this] {
        // Without a map the command ends silently. The size check uses the current zoom and must
        // pass before the print window is opened.
        if (!core::TheMapSession().MapLoaded) return;
        if (!MapPrintAllowed(ScrollBox1->NoScroll(), core::TheMapSession().MapImageWidth,
                             core::TheMapSession().MapImageHeight, core::TheMapSession().ZoomPercent)) {
            platform::ShowMessage(core::ResourceString(LargeMapPrintMessage));
            return;
        }
        core::OpenFormCommand("fmPrintDRG", true, "Print Map Image");
    });
    reg("ClearWaypoints1Click", [] { ClearWaypointsCommand(); });
    reg("ClearEvents1Click", [] { ClearEventsCommand(); });
    reg("ClearRoutesDatafrommap1Click", [] { ClearRoutesCommand(); });
    reg("ClearPlotTrail1Click", [] { ClearTracksCommand(); });
    reg("ClearPointsfromMap1Click", [] { ClearPointsCommand(); });
    reg("ClearAll1Click", [] { ClearAllCommand(); });
    reg("ReScaleBlankMap1Click", [] { data::RefitBlankMapToData(); });

    // Hiding and showing the objects of a kind.
    reg("Waypoints2Click", [] { data::ShowWaypointControls(false); });
    reg("Events5Click", [] { data::ShowEventControls(false); });
    // Both Events5Click and Evemts1Click hide the events. The second name has to keep this
    // spelling, because commands are found by their exact text.
    reg("Evemts1Click", [] { data::ShowEventControls(false); });
    reg("MapFeatures1Click", [] { data::ShowMapFeatureControls(false); });
    reg("MapComments1Click", [] { data::ShowMapCommentControls(false); });
    reg("AllMapObjects3Click", [] { data::ShowAllObjectControls(false); });
    reg("Waypoints3Click", [] { data::ShowWaypointControls(true); });
    reg("Events2Click", [] { data::ShowEventControls(true); });
    reg("MapFeatures2Click", [] { data::ShowMapFeatureControls(true); });
    reg("MapComments2Click", [] { data::ShowMapCommentControls(true); });
    reg("AllMapObjects1Click", [] { data::ShowAllObjectControls(true); });

    // Tool bars.
    reg("bHideBarClick", [this] { bHideBarClick(); });
    reg("bShowBarClick", [this] { bShowBarClick(); });
    // The item's mark has been changed by the click before this runs, so it holds the wanted state
    // and not the old one.
    reg("MainToolbar1Click", [this] { Item("MainToolbar1")->isChecked() ? bShowBarClick() : bHideBarClick(); });
    reg("UserToolbar1Click", [this] {
        const bool show = Item("UserToolbar1")->isChecked();
        show ? ShowUserToolbar() : HideUserToolbar();
        // Written here because ShowUserToolbar and HideUserToolbar change only the setting in
        // memory.
        core::WriteSetting(core::keys::UserToolbarVisible, show);
    });
    reg("SimulateGPSScreen1Click", [] {});
    reg("bNZindexClick", [] {});

    // Receiver, moving map and navigation.
    reg("StartCommunication1Click", [] { navigation::StartMovingMap(0); });
    reg("StopCommunication1Click", [] { navigation::StopMovingMap(); });
    reg("KeyStartStopCommunication", [this] {
        // The enabled state of the Stop item serves as the sign that communication is running, so
        // this key works only as long as the menu states follow the moving map.
        if (Item("StopCommunication1")->isEnabled())
            core::RunCommand("StopCommunication1Click");
        else
            core::RunCommand("StartCommunication1Click");
    });
    reg("IgnoreValidDataFlag1Click", [this] {
        // Passes the item's mark on to the button in the moving map window. The search has no test
        // for visibility, so a hidden window is kept in step too; with no window there is nothing
        // to do.
        if (QWidget* mm = core::FindForm("fmMovingMapControl"))
            if (auto* b = mm->findChild<QAbstractButton*>("bIgnore")) b->setChecked(Item("IgnoreValidDataFlag1")->isChecked());
    });
    reg("AutoCenterPosition1Click", [this] {
        if (QWidget* mm = core::FindForm("fmMovingMapControl"))
            if (auto* b = mm->findChild<QAbstractButton*>("bScrollMap"))
                b->setChecked(Item("AutoCenterPosition1")->isChecked());
    });
    reg("LogTrackToMemoryMap1Click", [this] { SetLogTrackToMap(Item("LogTrackToMemoryMap1")->isChecked()); });
    reg("LogTracktoFile1Click", [this] { SetLogTrackToFile(Item("LogTracktoFile1")->isChecked()); });
    reg("ChangeTrackLogFileName1Click", [this] {
        navigation::TfmTrackLogFile window(this);
        core::TheFormOwner().Adopt(&window);
        window.exec();
        // The result of exec() is not looked at: whatever Result holds when the window closes is
        // passed on, whichever way it was closed.
        SetTrackLogFileName(window.Result);
    });
    reg("ToggleRangeRings", [] {
        // The toggle comes first, since both the write and the window below take the new state of
        // the rings.
        navigation::ToggleRangeRings();
        // An option a command toggles is kept at once, as the range rings window keeps it.
        core::RunSideWrite([] { core::WriteSetting(core::keys::RingsOn, core::TheSettings().RangeRings.On); });
        if (auto* rings = dynamic_cast<mapview::TfmRangeRings*>(core::FindForm("fmRangeRings"))) rings->ShowRingsOn();
    });
    reg("ClearTrackLogFile1Click", [] { ClearTrackLogFileCommand(); });
    reg("ManOverboardClick", [] { ManOverboardCommand(); });
    reg("MarkerWpClick", [] { MarkerCommand(); });
    reg("NavigateTo1Click", [this] {
        // A slot of 0 means that the object the menu was opened for is no longer held, for example
        // after another file was loaded; then nothing is navigated to.
        const int slot = popupSlot_.Get();
        if (slot == 0) return;
        if (popupKind_ == core::PopupObjectKind::MapFeature)
            NavigateToMapFeatureCommand(slot);
        else if (popupKind_ == core::PopupObjectKind::Waypoint)
            NavigateToWaypointCommand(slot);
    });
    reg("UploadSingleWaypoint1Click", [this] {
        const int slot = popupSlot_.Get();
        // The driver is looked up on each run, so the command follows the current receiver
        // setting. sendSingleWaypoint is optional and is tested before the call.
        const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
        if (slot != 0 && driver && driver->sendSingleWaypoint) driver->sendSingleWaypoint(slot);
    });
    reg("CancelNavigation2Click", [] { CancelNavigationCommand(); });
    // Find Map at the window's centre, beyond the map's edges, at the cursor and at the
    // moving-map position.
    const auto findMaps = [](const std::string& mode, double lat, double lon) {
        if (auto* window = core::GetForm<TfmGetMap1>("fmGetMap1")) window->ShowMapsForPosition(mode, lat, lon);
    };
    struct FindMapHandlers {
        const char* mode;
        const char* button;
        const char* item;
    };
    static constexpr FindMapHandlers findMapHandlers[] = {{"centre", "bCenterClick", "AtCurrentPosition1Click"},
                                                          {"north", "bNorthClick", "TotheNorth1Click"},
                                                          {"south", "bSouthClick", "TotheSouth1Click"},
                                                          {"east", "bEastClick", "TotheEast1Click"},
                                                          {"west", "bWestClick", "TotheWest1Click"}};
    // Each row registers one action under two names, that of the button and that of the menu item.
    // The scroll position and the visible size are read when the command runs, so the search
    // starts from what the user sees then. findMaps is copied into each handler because it is a
    // local of this method.
    for (const FindMapHandlers& row : findMapHandlers)
        for (const char* handler : {row.button, row.item})
            reg(handler, [this, mode = std::string(row.mode), findMaps] {
                double lat = 0.0, lon = 0.0;
                FindMapModePosition(mode, ScrollBox1->hPosition(), ScrollBox1->vPosition(), ScrollBox1->ClientWidth(),
                                    ScrollBox1->ClientHeight(), lat, lon);
                findMaps(mode, lat, lon);
            });
    // The position looked at is marked on the map.
    reg("FindMapatCursor1Click", [this, findMaps] {
        // The cursor's place is kept in image pixels and turned into a position with the map
        // loaded at the time of the command.
        const double lat = data::MapPixelToLat(core::Startup().CursorImageX, core::Startup().CursorImageY);
        const double lon = data::MapPixelToLon(core::Startup().CursorImageX, core::Startup().CursorImageY);
        mapview::SetPlottedPosition(lat, lon);
        // update() only queues the repaint, so the mark has to be set before it but appears once
        // control is back in the event loop.
        Map3->update();
        findMaps("cu", lat, lon);
    });
    // With no moving-map position yet there is nowhere to look.
    reg("KeyFindMapAtMovingMapPosition", [findMaps] {
        // Only a position with both values at zero counts as missing. A fix on the equator, with
        // Lat 0 and Lon 9.5, is still searched for.
        if (gps::FixStateOf().Lat != 0 || gps::FixStateOf().Lon != 0)
            findMaps("mm", gps::FixStateOf().Lat, gps::FixStateOf().Lon);
    });
    reg("FromEnteredPosition1Click", [this, findMaps] {
        auto* window = core::GetForm<geodesy::TfmEditPosition>("fmEditPosition");
        if (window == nullptr) return;
        // Find Map marks the position it looks for, as Plot does.
        window->FindMapsAtPosition = [this, findMaps](double lat, double lon) {
            mapview::SetPlottedPosition(lat, lon);
            Map3->update();
            findMaps("ep", lat, lon);
        };
        window->PlotPosition = [](double lat, double lon) {
            if (auto* maps = core::GetForm<TfmGetMap1>("fmGetMap1")) maps->PlotPosition(lat, lon);
        };
        // No position of its own: in a grid without fields nothing stands in for what the user types.
        window->ShowFindMapsAtPosition(core::NoPosition, 0.0);
    });
    reg("xCancelNavigation1Click", [] { CancelNavigationCommand(); });
    reg("KeyToggleCheckForNewMap", [] {
        // The setting is flipped first and then copied to the button, so the two agree afterwards
        // even if they did not before.
        core::TheSettings().AlwaysCheckForNewMap = !core::TheSettings().AlwaysCheckForNewMap;
        if (QWidget* mm = core::FindForm("fmMovingMapControl"))
            if (auto* b = mm->findChild<QAbstractButton*>("bCheck4NewMap"))
                b->setChecked(core::TheSettings().AlwaysCheckForNewMap);
    });
    // Gives the names KeyReceiver53 to KeyReceiver60, one for each code in the range.
    for (int code = 53; code <= 60; ++code)
        core::RegisterCommand("KeyReceiver" + std::to_string(code), [this, code] {
            // The handlers are worked out when the key is pressed, from the receiver menu visible
            // then and the model set, so one key can mean another command after a change of
            // receiver. The result is a list: it may be empty, or hold several commands that run
            // in order.
            const auto handlers = core::ReceiverCommandHandlers(
                code, [this](const std::string& menu) { QAction* a = Item(menu); return a && a->isVisible(); },
                core::TheSettings().GpsModel);
            for (const std::string& h : handlers) core::RunCommand(h, core::CaptionOfHandler(h));
        });

    // Key commands of their own.
    reg("KeyToggleTrackControl", [this] {
        // The comma joins both calls under the one condition, so a missing button skips both. The
        // flip does what a real click would have done before the handler; if the command is not
        // registered, RunToolButton flips the button back.
        if (QAbstractButton* b = Button("bShowTrackControl")) b->setChecked(!b->isChecked()), RunToolButton(b);
    });
    // Items whose handler reads the check mark the click has just set: the key sets it first.
    for (const char* name : {"AttachCursorLinetoPosition1", "ViewWaypointProximityZones1", "AutoCenterPosition1",
                              "LogTracktoFile1", "LogTrackToMemoryMap1"}) {
        const std::string item = name;
        core::RegisterCommand("KeyToggle" + item, [this, item] {
            // For LogTracktoFile1 this registers "KeyToggleLogTracktoFile1", which flips the mark
            // and runs "LogTracktoFile1Click". The command has to be run by name because
            // setChecked does not trigger the item.
            if (QAction* a = Item(item)) a->setChecked(!a->isChecked());
            core::RunCommand(item + "Click");
        });
    }
    reg("KeyTogglePointControl", [this] {
        if (QAbstractButton* b = Button("bShowPointControl")) b->setChecked(!b->isChecked()), RunToolButton(b);
    });
    reg("KeyToggleLatLonGrid", [this] {
        // The flag belongs to the map session, not to the program settings, and nothing is written
        // to the store here.
        core::TheMapSession().LatLonGridSettings.GridOn = !core::TheMapSession().LatLonGridSettings.GridOn;
        Map3->update();
    });
    reg("KeyToggleOtherGrid", [this] {
        core::TheMapSession().OtherGridSettings.GridOn = !core::TheMapSession().OtherGridSettings.GridOn;
        Map3->update();
    });
    reg("KeyToggleWaypoints", [] {
        // The flag is flipped first and then decides whether to show or hide, so one key does the
        // work of the two menu commands, which pass a fixed value.
        core::TheSettings().WaypointsShown = !core::TheSettings().WaypointsShown;
        data::ShowWaypointControls(core::TheSettings().WaypointsShown);
    });
    reg("KeyToggleEvents", [] {
        core::TheSettings().EventsShown = !core::TheSettings().EventsShown;
        data::ShowEventControls(core::TheSettings().EventsShown);
    });
    reg("KeyTrack1QuickClear", [this] {
        // Track 1 is marked as saved before it is cleared, so ClearTrack meets it with no unsaved
        // state. The order matters, and points not yet written to a file are given up by this
        // command.
        data::TrackTable[1].TrackSaved = true;
        data::ClearTrack(1, true);
        Map3->update();
        // The overview is brought up to date by its own call, apart from the repaint of the map.
        mapview::UpdateOverviewGuideBox();
    });
    for (const char* zoom : {"100", "50", "200", "75"}) {
        const std::string z = zoom;
        // These names are for keys and carry the zoom itself, as in "Zoom75". If the current map
        // does not offer that zoom, ZoomToText shows its message.
        core::RegisterCommand("Zoom" + z, [this, z] { ZoomToText(z); });
    }
    reg("ZoomToFitWindow", [this] { ZoomToFitWindow(); });
    // The digit at the end belongs to the item's name, not to the zoom: Zoom501Click asks for 50,
    // Zoom1001Click for 100.
    reg("Zoom501Click", [this] { ZoomToText("50"); });
    reg("Zoom1001Click", [this] { ZoomToText("100"); });
    reg("Zoom2001Click", [this] { ZoomToText("200"); });
    reg("ZoomFullMap1Click", [this] { ZoomToFitWindow(); });
}

void TfmMainForm::InstallHooks()
{
    // One object serves four interfaces, each of which gets only a raw pointer. hooks_ therefore
    // has to live until UninstallHooks has taken the pointers back.
    hooks_ = std::make_shared<Hooks>(*this);
    data::InstallStoreStatusHooks(hooks_.get());
    data::InstallStoreListHooks(hooks_.get());
    InstallDesktopHooks(hooks_.get());
    navigation::InstallNavigationView(hooks_.get());
    // Each report of a change applies the menu and button states for it, so the starting and
    // stopping code need not know the window's items.
    navigation::SetNavigationStateHook([this](bool navigating) { ApplyStates(core::NavigationStates(navigating)); });
    // The indicators are given functions, not values, so each call reads the state of the receiver
    // at that moment.
    Indicators().Running = [] { return gps::NmeaHost().MovingMapOn(); };
    Indicators().ReceiveColour = [] { return gps::FixStateOf().DataLampColour; };
    Indicators().FixColour = [] { return gps::FixStateOf().FixLampColour; };
    // The name search and DUZ track scroll the map so that a position is in the middle.
    data::NameSearchMapHooks().CentreMapOnPosition = [this](double lat, double lon) {
        int x = 0, y = 0;
        data::LatLonToMapPixel(x, y, lat, lon);
        // A failed conversion is recognised by x alone; without this test the marker value would
        // be used as a scroll position.
        if (x == data::kPixelFailed) return;
        // Through the pane, which reads a banded image at the new place and moves the guide box.
        if (mapview::MapPane* pane = mapview::ActiveMapPane())
            pane->ScrollMapTo(x - ScrollBox1->ClientWidth() / 2, y - ScrollBox1->ClientHeight() / 2);
        data::StoreMapView().RepaintMap();
    };
    data::NameSearchMapHooks().ShowMapsContaining = [](double lat, double lon) {
        if (auto* window = core::GetForm<TfmGetMap1>("fmGetMap1")) window->ShowMapsForPosition("ns", lat, lon);
    };
    InstallCalibrationStrip(*this);
    InstallProgramInterfaceHost(*this);
}

void TfmMainForm::UninstallHooks()
{
    // A second call finds hooks_ empty and returns, so the method may be called more than once.
    if (!hooks_) return;
    data::InstallStoreStatusHooks(nullptr);
    data::InstallStoreListHooks(nullptr);
    InstallDesktopHooks(nullptr);
    // The view is taken back only if it is still this one, so a view that someone else has
    // installed since is left in place. The other hooks are cleared without such a test.
    if (&navigation::NavigationViewOf() == hooks_.get()) navigation::InstallNavigationView(nullptr);
    UninstallCalibrationStrip();
    UninstallProgramInterfaceHost();
    navigation::SetNavigationStateHook(nullptr);
    // Assigning an empty value drops all the indicator functions in one step.
    Indicators() = {};
    data::NameSearchMapHooks().CentreMapOnPosition = nullptr;
    data::NameSearchMapHooks().ShowMapsContaining = nullptr;
    // Many of the registered commands capture this form, so they have to go before it does.
    core::ClearCommands();
    // Comes last: until the calls above have run, the stores and navigation still hold pointers to
    // this object.
    hooks_.reset();
}

}  // namespace app
