// The map window's tool and view commands, registered by handler name.
#include "app/ui/view_command_handlers.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/receiver_tables.h"
#include "app/ui/install_map_window.h"
#include "core/startup_state.h"
#include "app/map_commands.h"
#include "data/object_stores.h"
#include "app/tool_modes.h"
#include "mapview/ui/pane_store_views.h"
#include "mapview/ui/cursors.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/night_vision.h"
#include "mapview/position_markers.h"
#include "mapview/legend_layout.h"
#include "mapview/ui/display_datum_window.h"
#include "mapview/ui/legend_window.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/night_vision_palette.h"
#include "app/ui/object_command_handlers.h"
#include "data/map_pixel.h"
#include "data/place_names.h"
#include "navigation/moving_map.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

#include <functional>

namespace app {

namespace {

// Controls of the main window by name; "form.control" is a control of a tool window.
class FormToolHost final : public app::ToolHost {
public:
    // Keeps a reference only, so the form has to outlive the adapter's last use.
    explicit FormToolHost(app::TfmMainForm& form) : form_(form) {}

    // Buttons are tried before menu items. A name that fits neither counts as up, so asking about
    // a tool that is not there is no error.
    bool Down(const std::string& control) override
    {
        if (QAbstractButton* b = ButtonOf(control)) return b->isChecked();
        if (QAction* a = ItemOf(control)) return a->isChecked();
        return false;
    }
    // Changes one control at most: a menu item is reached only when no button has the name. No
    // click command runs, so tool code can release other tools without starting their handlers.
    void SetDown(const std::string& control, bool down) override
    {
        if (QAbstractButton* b = ButtonOf(control)) b->setChecked(down);
        else if (QAction* a = ItemOf(control)) a->setChecked(down);
    }
    void SetEnabled(const std::string& control, bool enabled) override
    {
        if (QAbstractButton* b = ButtonOf(control)) b->setEnabled(enabled);
        else if (QAction* a = ItemOf(control)) a->setEnabled(enabled);
    }
    bool WindowExists(const std::string& form) override { return core::FindForm(form) != nullptr; }
    // Tool windows that have tools of their own end them through these slots.
    void ReleaseToolWindowTools() override
    {
        for (const char* form : {"fmTrackControl", "fmPointControl"}) Invoke(form, "ReleaseToolButtons");
    }
    void EndElevationSectionSelect() override { Invoke("fmElevControl", "EndElevationSectionSelect"); }
    void ClearTrackDragMode() override { Invoke("fmTrackControl", "ClearDragMode"); }
    void SetToolCursor(int mode) override { form_.SetMap3Cursor(MapToolCursor(mode)); }
    void SetCrossCursor() override { form_.SetMap3Cursor(mapview::crCross); }
    // The legs window comes first and may be fetched with GetForm, while the distance display is
    // only looked up afterwards with FindForm. The button then shows the outcome: it is checked
    // only if the display exists and is visible, and released otherwise.
    void ShowDistanceDisplay() override
    {
        if (core::FormClassRegistered("fmLegDistance"))
            if (QWidget* legs = core::GetForm("fmLegDistance")) legs->show();
        QWidget* display = core::FormClassRegistered("fmDistanceDisplay") ? core::FindForm("fmDistanceDisplay") : nullptr;
        if (display) display->show();
        if (QAbstractButton* b = form_.Button("bDistanceDisplay")) b->setChecked(display && display->isVisible());
    }
    void RepaintMarks() override { form_.map2a->update(); }
    void RepaintImage() override { form_.map1->update(); }
    void RepaintOverlays() override { form_.Map3->update(); }
    void SetKeysReleased(bool released) override { form_.KeysReleased = released; }
    void RemoveCursorLine() override { form_.DrawCursorLine('r', 1, 1, 1, 1); }
    // Reports a window that cannot be had by returning false and shows no message, which leaves it
    // to the caller to tell the user.
    bool ShowWindow(const std::string& form) override
    {
        if (!core::FormClassRegistered(form)) return false;
        QWidget* window = core::GetForm(form);
        if (!window) return false;
        window->show();
        return true;
    }

private:
    // Splits the name at its first dot. "fmRoutes.bPlotRoutes" has its dot at 8, so the form is
    // "fmRoutes" and the button "bPlotRoutes" is sought among that window's children; "bLine" has
    // no dot and is asked of the main form. The result is null when the tool window does not exist
    // or has no such button.
    QAbstractButton* ButtonOf(const std::string& control) const
    {
        const std::size_t dot = control.find('.');
        if (dot == std::string::npos) return form_.Button(control);
        QWidget* window = core::FindForm(control.substr(0, dot));
        return window ? window->findChild<QAbstractButton*>(platform::ToQString(control.substr(dot + 1))) : nullptr;
    }
    // Menu items belong to the main form alone, so a dotted name gives null here and the three
    // callers treat the control as missing.
    QAction* ItemOf(const std::string& control) const
    {
        return control.find('.') == std::string::npos ? form_.Item(control) : nullptr;
    }
    // Calls a slot without arguments on a tool window whose class is not known here; a window that
    // does not exist is passed over. The signature, such as "ClearDragMode()", is looked up first
    // because invokeMethod prints a warning when the object has no such method.
    static void Invoke(const char* form, const char* slot)
    {
        if (QWidget* window = core::FindForm(form))
            if (window->metaObject()->indexOfMethod(QMetaObject::normalizedSignature((std::string(slot) + "()").c_str())) >= 0)
                QMetaObject::invokeMethod(window, slot);
    }

    app::TfmMainForm& form_;
};

// The position grids of the position panel's popup, in the order of their codes.
constexpr struct {
    // Object name of the menu item. With "Click" added it is also the command's name, so "UTM1"
    // runs "UTM1Click"; a change here changes both.
    const char* item;
    const char* caption;
} kGrids[] = {{"UTM1", "UTM"},
              {"BNG1", "BNG"},
              {"NZG1", "NZG"},
              {"Swedish1", "Swedish"},
              {"Swiss1", "Swiss"},
              {"UserGrid1", "User Grid"},
              {"Irish1", "Irish"},
              {"FranceZoneI1", "France Zone I"},
              {"FranceZoneII1", "France Zone II"},
              {"FranceZoneIII1", "France Zone III"},
              {"FranceZoneIV1", "France Zone IV"},
              {"MGRS1", "MGRS"},
              {"Maidenhead1", "Maidenhead"},
              {"MontanaSP1", "Montana SP"},
              {"ItalyZone11", "Italy Zone 1"},
              {"ItalyZone21", "Italy Zone 2"},
              {"VICMAPTM1", "VICMAP-TM"},
              {"VICGRID1", "VICGRID"}};

constexpr struct {
    const char* item;
    // Key for ResourceString, double ampersand included; InstallPositionMenus reduces the pair to
    // one only after the lookup.
    const char* caption;
    // Stored unchanged in the session's LatLonFormat when the item is chosen.
    const char* format;
} kLatLonFormats[] = {{"Degrees1", "Degrees", "d"},
                      {"DegreesMins1", "Degrees && Mins", "dm"},
                      {"DegreesMinsSecs1", "Degrees && Mins && Secs", "dms"}};

// Spacing of the latitude/longitude lines; the minute values are these decimals as the
// grid set-up has always stored them, not exact sixtieths.
constexpr struct {
    const char* item;
    // In degrees, so the 15 minute item holds 15 / 60 = 0.25; 0 belongs to the item for no grid.
    double degrees;
} kLineSpacings[] = {{"NoGrid1", 0},          {"N10Degrees1", 10},           {"N5Degrees1", 5},
                     {"N2Degrees1", 2},       {"N1Degree1", 1},              {"N30Minutes1", 0.5},
                     {"N15Minutes1", 0.25},   {"N10Minutes1", 0.166666666666}, {"N5Minutes1", 0.083333333333},
                     {"N2Minutes1", 0.0333333333333333}, {"N1Minute1", 0.0166666666666666}};

// Moves the tick only. setChecked() emits no triggered(), so a handler can set its own item
// without running itself again.
void SetChecked(app::TfmMainForm& form, const std::string& item, bool checked)
{
    if (QAction* a = form.Item(item)) a->setChecked(checked);
}

// A button the form lacks counts as up.
bool IsDown(app::TfmMainForm& form, const std::string& button)
{
    const QAbstractButton* b = form.Button(button);
    return b && b->isChecked();
}

// A button of a tool window put in step with the main window's.
void SetWindowButton(const char* formName, const char* button, bool down)
{
    if (QWidget* window = core::FindForm(formName))
        if (auto* b = window->findChild<QAbstractButton*>(button)) b->setChecked(down);
}

// To be called after the new format or datum has been stored, not before: the refreshed hints and
// the repaint have to work from the new value.
void RepositionAfterFormatChange(app::TfmMainForm& form)
{
    data::RefreshAllObjectHints();
    form.Map3->update();
}

// A popup menu on a panel of the position bar, items checkable in one group.
QMenu* PanelMenu(app::TfmMainForm& form, const char* panel, const char* menuName)
{
    // Both lookups may fail. A missing menu is made as the form's child, so the form deletes it,
    // and the function does not return null. With a missing label the menu is still returned and
    // can be filled, but nothing opens it from here.
    auto* label = form.findChild<QLabel*>(panel);
    auto* menu = form.findChild<QMenu*>(menuName);
    if (!menu) {
        menu = new QMenu(&form);
        menu->setObjectName(menuName);
    }
    if (label) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        // The request carries the label's own coordinates, while popup() wants screen coordinates,
        // hence mapToGlobal. The menu is the connection's context, so the connection ends when
        // either the label or the menu is deleted.
        QObject::connect(label, &QWidget::customContextMenuRequested, menu,
                         [label, menu](const QPoint& at) { menu->popup(label->mapToGlobal(at)); });
    }
    return menu;
}

void InstallPositionMenus(app::TfmMainForm& form)
{
    // PanelMenu hands back a menu that already exists, so without this check a second registration
    // for the same form would add the items again.
    if (form.findChild<QMenu*>("Gridmenu")) return;
    QMenu* grids = PanelMenu(form, "UTMpanel", "Gridmenu");
    for (int i = 0; i < int(std::size(kGrids)); ++i) {
        QAction* a = grids->addAction(platform::ToQString(core::ResourceString(kGrids[i].caption)));
        a->setObjectName(kGrids[i].item);
        // The command is found by name when the item is clicked, not now. That is why the menus
        // can be built before RegisterFormatCommands has registered the handlers.
        const std::string handler = std::string(kGrids[i].item) + "Click";
        QObject::connect(a, &QAction::triggered, &form, [handler] { core::RunCommand(handler); });
    }
    QMenu* formats = PanelMenu(form, "LatDegPanel", "DMSmenu");
    for (const auto& f : kLatLonFormats) {
        // The replacement follows the lookup because the text with the doubled ampersand is the
        // key that ResourceString gets.
        QAction* a = formats->addAction(platform::ToQString(core::ResourceString(f.caption)).replace("&&", "&"));
        a->setObjectName(f.item);
        const std::string handler = std::string(f.item) + "Click";
        QObject::connect(a, &QAction::triggered, &form, [handler] { core::RunCommand(handler); });
    }
    // Latitude and longitude share one format, so both panels open the same menu. PanelMenu ties a
    // menu to a single label, which leaves this second one to be connected here.
    if (auto* longitude = form.findChild<QLabel*>("LongDegPanel")) {
        longitude->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(longitude, &QWidget::customContextMenuRequested, formats,
                         [longitude, formats](const QPoint& at) { formats->popup(longitude->mapToGlobal(at)); });
    }
}

// The position in this array is the night vision mode, 0 to 2. RegisterDisplayCommands also builds
// the command names from it, so a new order would give the items other modes.
const char* const kNightItems[] = {"NightVisionRed1", "NightVisionBlue1", "NightVisionGray1"};

// Keeps at most one of the three items ticked. Suppose mode 0 is on and 2 is chosen: wasOn is
// false, the normal colours are restored when the loop meets 0, the ticks of 0 and 1 go, and mode
// 2 is set and ticked. If 2 is chosen while mode 2 is on, wasOn is true, so the colours are
// restored and its tick goes too.
void NightVisionCommand(app::TfmMainForm& form, int mode)
{
    const bool wasOn = mapview::NightVisionOn && mapview::NightVisionMode == mode;
    for (int other = 0; other < 3; ++other)
        if (other != mode && mapview::NightVisionOn && mapview::NightVisionMode == other)
            mapview::RestoreNormalColours();
    for (int other = 0; other < 3; ++other)
        if (other != mode) SetChecked(form, kNightItems[other], false);
    if (wasOn) {
        // A second click switches night vision off.
        mapview::RestoreNormalColours();
        SetChecked(form, kNightItems[mode], false);
        return;
    }
    mapview::SetNightVisionMode(mode);
    SetChecked(form, kNightItems[mode], true);
}

// The zoom box takes no typing: only its list changes it.
class SwallowKeys final : public QObject {
public:
    using QObject::QObject;
    // Returning true keeps the event from the watched object. This holds for all keys, arrows and
    // Return included, while mouse events pass, so the list can still be opened with the mouse.
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    }
};

// Released arrow keys let the cursor line be drawn again.
class KeyUpFilter final : public QObject {
public:
    KeyUpFilter(QObject* parent, app::ToolHost& host) : QObject(parent), host_(host) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // FormKeyUp takes the arrow keys as the codes 37 to 40, not as Qt's values: Qt::Key_Up
            // becomes 38. Other keys give 0 and are not reported.
            const int code = key == Qt::Key_Left ? 37 : key == Qt::Key_Up ? 38 : key == Qt::Key_Right ? 39
                           : key == Qt::Key_Down ? 40 : 0;
            if (code) app::FormKeyUp(host_, code);
        }
        // The filter only listens; the event goes on to the form as usual.
        return false;
    }

private:
    app::ToolHost& host_;
};

// A press on the datum panel chooses the display datum.
class PressFilter final : public QObject {
public:
    PressFilter(QObject* parent, std::function<void()> onPress) : QObject(parent), onPress_(std::move(onPress)) {}
    // Any mouse button counts, and the press still reaches the panel afterwards.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) onPress_();
        return false;
    }

private:
    std::function<void()> onPress_;
};

void ChooseDisplayDatum(mapview::MapPane& pane)
{
    app::TfmMainForm& form = app::MainFormOf(pane);
    mapview::TfmSelectDatum window(&form);
    // The panel's lower left corner is turned into screen coordinates for the window; without the
    // panel PlaceUnder is not called.
    if (const QWidget* panel = form.findChild<QWidget*>("DatumPanel"))
        window.PlaceUnder(panel->mapToGlobal(panel->rect().bottomLeft()));
    window.exec();
    // The result is read after exec() has returned, from the window object that is still alive on
    // the stack. If the choice is not applied, neither the map nor the panel is touched.
    if (!mapview::ApplyDisplayDatum(window.ResultIndex, window.ResultText)) return;
    RepositionAfterFormatChange(form);
    pane.UpdateDatumPanel();
}

// Ties handler names to tool functions that see only the ToolHost, not the form's widgets. The
// commands keep a reference to the host and run long after this function has returned, so the host
// must not be a local variable: RegisterMapWindowCommands holds it in a static pointer.
void RegisterToolCommands(app::TfmMainForm& form, app::ToolHost& host)
{
    for (const app::ClickToolDef& tool : app::ClickTools()) {
        // Captured by value, since each command needs its own tool's mode after the loop has
        // ended.
        const int mode = tool.mode;
        core::RegisterCommand(tool.handler, [&host, mode] { app::ClickToolCommand(host, mode); });
    }
    core::RegisterCommand("bSelectArrowClick", [&host] { app::SelectArrowCommand(host); });
    // The tool windows' box tools release the click tools, not themselves.
    core::RegisterCommand("ResetToolModes", [&host] { app::ResetToolModes(host); });
    core::RegisterCommand("ClearObjectSelection", [&host] { app::ClearObjectSelection(host); });
    core::RegisterCommand("EndCursorLine", [&host] {
        // With the line tool already up there is nothing to end. Otherwise the button is released
        // first and the command run after it, the order a user's own click would give.
        if (!host.Down("bLine")) return;
        host.SetDown("bLine", false);
        app::CursorLineCommand(host);
    });
    for (app::SelectKind kind : {app::SelectKind::Waypoints, app::SelectKind::Events, app::SelectKind::TrackPoints})
        core::RegisterCommand(app::SelectMode(kind).handler, [&host, kind] { app::SelectionCommand(host, kind); });
    core::RegisterCommand("bLineClick", [&host] { app::CursorLineCommand(host); });
    core::RegisterCommand("bDragMapClick", [&host] { app::DragLockCommand(host); });
    core::RegisterCommand("AreaCalculation1Click", [&host] {
        if (!app::AreaCalculationCommand(host)) core::ShowNotAvailable(core::ResourceString("Area Calculation"));
    });
    // aboutToShow is emitted before the menu appears, so whatever MapMenuPopup changes is already
    // in place when the user sees it.
    if (form.MapMenu)
        QObject::connect(form.MapMenu, &QMenu::aboutToShow, &form, [&host] { app::MapMenuPopup(host); });
    form.installEventFilter(new KeyUpFilter(&form, host));
}

void RegisterFormatCommands(app::TfmMainForm& form)
{
    InstallPositionMenus(form);
    for (int i = 0; i < int(std::size(kGrids)); ++i)
        core::RegisterCommand(std::string(kGrids[i].item) + "Click", [&form, i] {
            // The row in kGrids is what gets turned into a code: BNG stands in row 1 and gives
            // AlternateGridCode(1). Rows must therefore not be moved or inserted without regard to
            // that function.
            core::TheMapSession().PositionFormat = core::AlternateGridCode(i);
            RepositionAfterFormatChange(form);
        });
    for (const auto& f : kLatLonFormats) {
        const std::string format = f.format;
        core::RegisterCommand(std::string(f.item) + "Click", [&form, format] {
            core::TheMapSession().LatLonFormat = format;
            RepositionAfterFormatChange(form);
        });
    }
    for (const auto& s : kLineSpacings) {
        const std::string item = s.item;
        const double degrees = s.degrees;
        // Clears the ticks of all spacings and then sets its own, so one is left whichever was
        // ticked before. "N15Minutes1Click", for example, stores 0.25 as the interval and leaves
        // only "N15Minutes1" ticked.
        core::RegisterCommand(item + "Click", [&form, item, degrees] {
            core::TheMapSession().LatLonGridSettings.LineInterval = degrees;
            for (const auto& other : kLineSpacings) SetChecked(form, other.item, false);
            data::StoreOverview().RefreshOverview();
            SetChecked(form, item, true);
            form.Map3->update();
        });
    }
}

// The commands capture the form or the pane by reference, so both have to exist for as long as the
// commands can be run. Values that differ from one command to the next, such as a mode, percentage
// or button name, are captured by copy because they come from loops that end here.
void RegisterDisplayCommands(mapview::MapPane& pane)
{
    app::TfmMainForm& form = app::MainFormOf(pane);
    mapview::InstallPaneNightVision(pane);
    for (int mode = 0; mode < 3; ++mode)
        core::RegisterCommand(std::string(kNightItems[mode]) + "Click",
                              [&form, mode] { NightVisionCommand(form, mode); });
    // The capture is written as percent = percent because a C++17 lambda cannot capture a
    // structured binding directly. The item "N751" yields the command "N751Click", which sets 75
    // percent.
    for (auto [item, percent] : {std::pair{"Normal1", 100}, {"N751", 75}, {"N501", 50}, {"N251", 25}})
        core::RegisterCommand(std::string(item) + "Click", [percent = percent] { mapview::SetDisplayIntensity(percent); });
    core::RegisterCommand("StepDisplayIntensity", [] { mapview::StepDisplayIntensity(); });

    // Show/hide toggles: the menu items mirror the buttons, so the buttons' handlers do
    // the work; the items' own handlers (function keys) toggle the button first.
    const std::function<void()> tracks = [&form] {
        SetWindowButton("fmTrackControl", "bTcShowTrack", IsDown(form, "bShowTrack"));
        form.Map3->update();
        data::StoreOverview().RefreshOverview();
    };
    // Works like the tracks action, but repaints map2a instead of Map3 and updates only the guide
    // box of the overview.
    const std::function<void()> routes = [&form] {
        SetWindowButton("fmRoutes", "bPlotRoutes", IsDown(form, "bShowRoute"));
        form.map2a->update();
        data::StoreOverview().UpdateGuideBox();
    };
    const std::function<void()> points = [&form] {
        SetWindowButton("fmPointControl", "bPcShowPoints", IsDown(form, "bShowPoints"));
        form.Map3->update();
        data::StoreOverview().RefreshOverview();
    };
    core::RegisterCommand("bShowTrackClick", tracks);
    core::RegisterCommand("bShowRouteClick", routes);
    core::RegisterCommand("bShowPointsClick", points);
    for (auto [handler, button, then] : {std::tuple{"MenuShowTrackClick", "bShowTrack", tracks},
                                         std::tuple{"PlotRoutesonMap1Click", "bShowRoute", routes},
                                         std::tuple{"ShowPointsonMap1Click", "bShowPoints", points}}) {
        const std::string b = button;
        // A name for the structured binding, so that the lambda can capture it. Although this is a
        // reference, the capture by value copies the std::function itself, so the command does not
        // depend on this loop's variables.
        const std::function<void()>& after = then;
        core::RegisterCommand(handler, [&form, b, after] {
            // The flip must come before after(), which reads the button. If bShowTrack is up,
            // "MenuShowTrackClick" checks it, and the tracks action then finds it down and checks
            // bTcShowTrack as well.
            if (QAbstractButton* button = form.Button(b)) button->setChecked(!button->isChecked());
            after();
        });
    }
    core::RegisterCommand("ViewWaypointProximityZones1Click", [&form] { form.map2a->update(); });
    core::RegisterCommand("AttachCursorLinetoPosition1Click", [&form] { form.Map3->update(); });
    core::RegisterCommand("ShowCompassatCursor1Click", [&form] {
        const QAction* item = form.Item("ShowCompassatCursor1");
        core::TheMapSession().CompassAtCursor = item && item->isChecked();
        // The cursor's position is stored before the angle is worked out, as MapNorthAngle is
        // given the stored coordinates. This happens on switching the compass off as well as on.
        core::TheMapSession().CompassAtCursorX = core::Startup().CursorImageX;
        core::TheMapSession().CompassAtCursorY = core::Startup().CursorImageY;
        navigation::MovingMapStateOf().NorthAngle =
            data::MapNorthAngle(core::TheMapSession().CompassAtCursorX, core::TheMapSession().CompassAtCursorY);
        form.Map3->update();
    });
    // "Refresh Screen": the found position's and place-name search marks go.
    core::RegisterCommand("Test1Click", [&form] {
        mapview::ForgetPlottedPosition();
        data::ResetNameSearchMark();
        form.Map3->update();
    });
    core::RegisterCommand("bZoomWindowClick", [&form] {
        QAbstractButton* b = form.Button("bZoomWindow");
        // Being down implies that the button exists, so the branches below that require down can
        // use b without another null test. The legend and overview handlers rest on the same rule.
        const bool down = b && b->isChecked();
        SetChecked(form, "ZoomWindow1", down);
        if (down && !core::TheMapSession().ImageLoaded) {
            if (QWidget* zoom = core::FindForm("fmZoom")) zoom->hide();
            platform::MessageDlg(core::ResourceString("Zoom Window cannot be displayed without an Image Loaded"),
                                 platform::MsgDlgType::Warning, platform::mbOK);
            b->setChecked(false);
            return;
        }
        // Only switching on asks GetForm for the window. Switching off makes do with FindForm, as
        // a window that does not exist needs no hiding; a null result is therefore an error only
        // when down is true.
        QWidget* zoom = down ? (core::FormClassRegistered("fmZoom") ? core::GetForm("fmZoom") : nullptr)
                             : core::FindForm("fmZoom");
        if (down && !zoom) {
            b->setChecked(false);
            core::ShowNotAvailable(core::ResourceString("Zoom Window"));
            return;
        }
        if (zoom) zoom->setVisible(down);
    });
    core::RegisterCommand("bSetMapDatumClick", [&pane] { ChooseDisplayDatum(pane); });
    core::RegisterCommand("bLegendClick", [&form] {
        QAbstractButton* b = form.Button("bLegend");
        const bool down = b && b->isChecked();
        if (!down) {
            if (QWidget* legend = core::FindForm("fmLegend")) legend->close();
            SetChecked(form, "MapLegend1", false);
            return;
        }
        // Checked before the window is made: a map without a legend file gives a message and a
        // released button, and no window.
        if (mapview::FindLegendFile(core::TheMapSession().MapImageFileName, core::TheMapSession().MapFileName)
                .empty()) {
            platform::ShowMessage(core::ResourceString("There is no Legend for this map"));
            b->setChecked(false);
            return;
        }
        // The main form is the parent and so the owner. AddForm enters the window in the registry,
        // where the branch for the released button looks it up to close it.
        auto* legend = new mapview::TfmLegend(&form);
        core::AddForm(legend);
        // Closing the window releases the button and the menu item.
        QObject::connect(legend, &QObject::destroyed, &form, [&form] {
            if (QAbstractButton* button = form.Button("bLegend")) button->setChecked(false);
            SetChecked(form, "MapLegend1", false);
        });
        SetChecked(form, "MapLegend1", true);
        legend->show();
    });
    // The press runs the registered command instead of calling ChooseDisplayDatum itself, so the
    // panel and the button share one handler. The panel owns the filter.
    if (QWidget* panel = form.findChild<QWidget*>("DatumPanel"))
        panel->installEventFilter(new PressFilter(panel, [] { core::RunCommand("bSetMapDatumClick"); }));
    core::RegisterCommand("bMapViewClick", [&form] {
        QAbstractButton* b = form.Button("bMapView");
        // Not const, because it is set back to false below when no map is loaded; the menu tick
        // and the window then follow the corrected value.
        bool down = b && b->isChecked();
        // Without a map there is nothing to overview: the button does not stay down.
        if (down && !data::CheckMapLoaded()) {
            b->setChecked(false);
            down = false;
        }
        SetChecked(form, "MapView1", down);
        QWidget* overview = down ? (core::FormClassRegistered("fmMapView") ? core::GetForm("fmMapView") : nullptr)
                                 : core::FindForm("fmMapView");
        if (overview) overview->setVisible(down);
        // Comes after the overview has been shown or hidden, so that the guide box is updated for
        // the window as it now stands.
        mapview::UpdateOverviewGuideBox();
    });
    core::RegisterCommand("bIndexMapClick", [&form] {
        QAbstractButton* b = form.Button("bIndexMap");
        const bool down = b && b->isChecked();
        SetChecked(form, "IndexMap1", down);
        QWidget* index = down ? (core::FormClassRegistered("fmIndexMap") ? core::GetForm("fmIndexMap") : nullptr)
                              : core::FindForm("fmIndexMap");
        // Closed, not only hidden: closing is where it keeps its settings.
        if (index && down)
            index->show();
        else if (index)
            index->close();
    });
    core::RegisterCommand("IndexMap1Click", [&form] {
        // Flips the button first, since bIndexMapClick takes its direction from the button and
        // then sets the menu tick to match.
        if (QAbstractButton* b = form.Button("bIndexMap")) b->setChecked(!b->isChecked());
        core::RunCommand("bIndexMapClick");
    });
    core::RegisterCommand("bDistanceDisplayClick", [&form] {
        QAbstractButton* b = form.Button("bDistanceDisplay");
        // A missing button is treated like a released one: both windows are closed if they exist.
        if (b && b->isChecked()) {
            if (QWidget* legs = core::GetForm("fmLegDistance")) legs->show();
            if (QWidget* display = core::GetForm("fmDistanceDisplay")) display->show();
            return;
        }
        // Closed, not only hidden: closing is where they keep their settings.
        for (const char* name : {"fmDistanceDisplay", "fmLegDistance"})
            if (QWidget* w = core::FindForm(name)) w->close();
    });
    core::RegisterCommand("DistanceDisplay1Click", [&form] {
        // Sets the button instead of flipping it as IndexMap1Click does, so this menu item opens
        // the displays but does not close them.
        if (QAbstractButton* b = form.Button("bDistanceDisplay")) b->setChecked(true);
        core::RunCommand("bDistanceDisplayClick");
    });
    core::RegisterCommand("PasteMapViewtoClipboard1Click", [&pane] {
        // The visible part of the map as it is painted, overlays and objects included.
        const QSize size(app::MainFormOf(pane).ScrollBox1->ClientWidth(), app::MainFormOf(pane).ScrollBox1->ClientHeight());
        QImage shot(size, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so without the fill any part that PaintView leaves
        // unpainted would show rubbish.
        shot.fill(Qt::white);
        {
            // The inner block destroys the painter, which ends the painting before the clipboard
            // is given the image.
            QPainter painter(&shot);
            pane.PaintView(painter);
        }
        QApplication::clipboard()->setImage(shot);
    });
    if (form.ZoomCombo) {
        // One filter serves both the box and its edit field; the box is its parent and deletes it.
        auto* swallow = new SwallowKeys(form.ZoomCombo);
        form.ZoomCombo->installEventFilter(swallow);
        // The box takes no typing, so it does not look as if it did: only the list sets it.
        if (QLineEdit* edit = form.ZoomCombo->lineEdit()) {
            edit->installEventFilter(swallow);
            edit->setReadOnly(true);
        }
    }
}

}  // namespace

// Builds the adapter first, because the tool and object commands keep a reference to it, and then
// registers the four groups of commands. The main form is derived from the pane, so the pane must
// already belong to one.
void RegisterMapWindowCommands(mapview::MapPane& pane)
{
    app::TfmMainForm& form = app::MainFormOf(pane);
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static FormToolHost* host = nullptr;
    // On the first call the pointer is null and delete does nothing. On a later call the old
    // adapter goes before the new one is made, and the registrations that follow are given the new
    // one.
    delete host;
    host = new FormToolHost(form);
    RegisterToolCommands(form, *host);
    RegisterFormatCommands(form);
    RegisterDisplayCommands(pane);
    RegisterObjectCommands(pane, *host);
}

}  // namespace app
