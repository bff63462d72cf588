// The main window frame.
#include "app/ui/main_form.h"

#include "app/ui/window_placement.h"

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/startup_state.h"
#include "app/data_file_commands.h"
#include "app/ui/install_map_window.h"
#include "app/ui/startup.h"
#include "app/ui/startup_steps.h"
#include "data/event_file.h"
#include "data/map_file.h"
#include "data/map_pixel.h"
#include "data/route_file.h"
#include "data/save_prompts.h"
#include "data/track_file.h"
#include "data/waypoint_file.h"
#include "core/string_helpers.h"
#include "mapview/ui/pane_store_views.h"
#include "mapview/ui/cursors.h"
#include "core/ui/form_registry.h"
#include "core/ui/number_boxes.h"
#include "app/ui/gps_link.h"
#include "app/ui/alarm_media.h"
#include "app/ui/main_menu.h"
#include "mapview/ui/map_scroll_box.h"
#include "app/ui/status_bar.h"
#include "app/ui/tool_bars.h"
#include "gps/nmea_input.h"
#include "core/settings_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace app {

// No reset: set by each start-up to what it makes for the main window
TfmMainForm* fmMainForm = nullptr;

namespace {
const char* const kCrLf = "\r\n";
// Qt gives wheel movement in eighths of a degree, so 120 units make the 15 degrees of one ordinary
// wheel notch.
constexpr int kWheelNotch = 120;

// The program's own style: its hints come up 100 ms after the mouse rests, sooner than the
// toolkit's own, and a text typed into any editable choice box and ended with Return stays the
// box's text instead of joining its list (the toolkit adds it by default).
class ProgramStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Only the tooltip delay is answered here; every other hint goes on to the wrapped style,
    // which keeps the platform's look and behaviour.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay) return 100;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    // Qt calls this for a widget before it is first shown, so boxes created later, in other
    // windows too, get the same policy without any code of their own.
    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (auto* box = qobject_cast<QComboBox*>(widget)) box->setInsertPolicy(QComboBox::NoInsert);
    }
    using QProxyStyle::polish;
};

// Wraps a fresh instance of the current style, created by name, because a QProxyStyle takes
// ownership of its base and setStyle disposes of the style it replaces. Wrapping the running style
// object itself would give it two owners.
void UseProgramStyle()
{
    if (dynamic_cast<ProgramStyle*>(QApplication::style())) return;  // a start-up before this one set it
    QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QApplication::style()->name())));
}
}  // namespace

// Builds the child widgets first, then the menus and bars, then timers, commands and hooks, and
// calls FormCreate last because that works on the finished widgets. Qt parents own the widgets and
// timers, so the destructor deletes none of them itself.
TfmMainForm::TfmMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("fmMainForm");
    setWindowTitle(" Trovimapper ");
    // Only the first form registers itself as the main window and map frame. One made while
    // another is registered leaves both globals alone, and the placement call further down skips
    // it too.
    if (!fmMainForm) {
        fmMainForm = this;
        mapview::SetCurrentMapFrame(this);
    }

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ScrollBox1 = new mapview::TScrollBox1(central);
    ScrollBox1->setObjectName("ScrollBox1");
    // The stretch of 1 gives the map area all the spare width; the panel beside it has no stretch
    // and gets a fixed width in FormCreate.
    layout->addWidget(ScrollBox1, 1);
    RightPanel = new QWidget(central);
    RightPanel->setObjectName("RightPanel");
    layout->addWidget(RightPanel);
    setCentralWidget(central);
    if (fmMainForm == this) InstallFormPlacement(*this);

    // The paint boxes stacked over the map area; the map window draws into them.
    for (auto [box, name] : {std::pair{&map1, "map1"}, std::pair{&map2a, "map2a"}, std::pair{&Map3, "Map3"}}) {
        *box = new QWidget(ScrollBox1->viewport());
        (*box)->setObjectName(name);
        // Siblings stack in the order they are created, so map1 lies at the bottom and Map3 on
        // top. Changing the order of the list changes which box covers the others.
        ScrollBox1->AddClientAligned(*box);
    }
    // Map3 is the topmost box and so receives the mouse; without tracking, Qt would report moves
    // only while a button is held.
    Map3->setMouseTracking(true);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    setStatusBar(StatusBar);
    StatusPanels = BuildStatusPanels(*StatusBar, logicalDpiX());

    dpnPanel1 = addToolBar("dpnPanel1");
    dpnPanel1->setObjectName("dpnPanel1");
    ZoomCombo = new QComboBox(dpnPanel1);
    ZoomCombo->setObjectName("ZoomCombo");
    ZoomCombo->setEditable(true);
    core::MarkDecimalBox(*ZoomCombo);  // its text is read as a percentage
    ZoomCombo->setMaxVisibleItems(19);
    for (const char* zoom : {"5", "10", "20", "25", "33", "50", "100", "125", "150", "200", "250", "300", "400", "500"})
        ZoomCombo->addItem(zoom);
    // This has to follow the loop: adding the first item to an empty box selects it, which would
    // leave "5" in the edit field.
    ZoomCombo->setEditText("100");

    BuildMainMenus(*this);
    BuildMainToolbar(*this);
    ConnectMirrors(*this);
    BuildPositionBar(*this);

    toolbar1Bar = new QToolBar("toolbar1", this);
    toolbar1Bar->setObjectName("toolbar1Bar");
    toolbar1Bar->setMovable(false);
    // The break puts the bar added next on a row of its own below the main toolbar.
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, toolbar1Bar);
    toolbar1 = new QWidget(toolbar1Bar);
    toolbar1->setObjectName("toolbar1");
    toolbar1Bar->addWidget(toolbar1);
    toolbar1Bar->setVisible(false);
    bCustToolbar = new QToolButton(toolbar1);
    bCustToolbar->setObjectName("bCustToolbar");
    tbLine = new QFrame(toolbar1);
    tbLine->setObjectName("tbLine");
    tbLine->setFrameShadow(QFrame::Sunken);

    // Created after the three paint boxes, so it appears above them once it is shown.
    cProximityImage = new QLabel(ScrollBox1->viewport());
    cProximityImage->setObjectName("cProximityImage");
    cProximityImage->hide();
    alarm_ = std::make_unique<TAlarmMedia>();
    // Takes the member pointer by reference and fills it in. The form is the parent of each timer,
    // so they go when it goes.
    auto makeTimer = [this](QTimer*& timer, const char* name, int interval, bool enabled) {
        timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
        if (enabled) timer->start();
    };
    makeTimer(SoundTimer, "SoundTimer", 1000, true);
    makeTimer(NMEAfileTimer, "NMEAfileTimer", 250, false);
    makeTimer(Timer1, "Timer1", 60000, false);  // does nothing
    makeTimer(MultiTrackTimer, "MultiTrackTimer", 250, false);  // does nothing
    // Connecting after the timer has started loses no tick, since timeouts are delivered only
    // through the event loop.
    connect(SoundTimer, &QTimer::timeout, this, [this] { SoundTimerTimer(); });
    connect(NMEAfileTimer, &QTimer::timeout, this, [] { gps::ReadPositionExchangeFile(); });

    core::InitKeyCommandTable();
    RegisterCommands();
    InstallHooks();
    gpsLink_ = std::make_unique<TGpsLink>(*this);

    // Passes on the raw deltas; MouseWheel turns them into whole steps, and a held middle button
    // makes vertical turning scroll sideways.
    ScrollBox1->OnMouseWheel = [this](QWheelEvent* e) {
        MouseWheel(e->angleDelta().y(), e->angleDelta().x(), (e->buttons() & Qt::MiddleButton) != 0);
    };
    // The session ends: restore a minimized window, then close as the user would.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        if (isMinimized()) showNormal();
        // A normal close passes through closeEvent, so the questions in FormClose are asked here
        // as well.
        close();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ActiveFormChanged(); });

    FormCreate();
}

// Clears the globals only if they refer to this form, so destroying a second form leaves the
// registered one in place. The child widgets still exist here; the base class deletes them
// afterwards.
TfmMainForm::~TfmMainForm()
{
    if (fmMainForm == this) {
        fmMainForm = nullptr;
        mapview::SetCurrentMapFrame(nullptr);
    }
    UninstallHooks();
}

// Sets the shared settings, start-up state and map session to their starting values for this run,
// then has the user toolbar built. It relies on the widgets the constructor has made.
void TfmMainForm::FormCreate()
{
    const int dpi = logicalDpiX();
    // 96 dots per inch counts as a scale of 1.0, so a 144 dpi screen gives 1.5. Dividing by 96.0
    // and not 96 keeps the fraction.
    core::TheSettings().ScreenScaleFactor = dpi / 96.0;
    core::Startup().RegisteredMessageId = 0xC000;  // the program interface's own message code
    MapButtonDown = false;
    ScrollBox1->setEraseBackground(true);
    RightPanel->setFixedWidth(2);
    core::Startup().ScreenPixelsPerInch = dpi;
    UseProgramStyle();

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a depth of 24 is assumed, which keeps the colour count below above
    // the limit of 8 that ActiveFormChanged tests.
    core::Startup().ScreenBitsPerPixel = screen ? screen->depth() : 24;
    core::Startup().ScreenPlanes = 1;
    core::Startup().ScreenColourBits = core::Startup().ScreenBitsPerPixel * core::Startup().ScreenPlanes;
    core::TheProgramFiles().TimeZoneOffset = platform::GetClock().UtcOffsetMinutes();

    core::TheSettings().EventsEnabled = true;
    core::TheSettings().WaypointCapacity = 250;
    core::TheSettings().EventCapacity = 500;
    core::TheSettings().TrackPointCapacity = 1999;
    core::TheSettings().GpsTrackCount = 1;
    core::TheSettings().ReservedWaypointRange = {1, 20};
    core::Startup().CursorImageX = core::Startup().CursorImageY = 0;
    core::TheMapSession().MapToolMode = 0;

    mapview::LoadProgramCursors();
    core::TheMapSession().ImageLoaded = false;
    core::TheMapSession().MapImageFileName.clear();
    core::TheMapSession().CurrentMapFile.clear();

    // The moving map's exchange flag left over from an earlier run.
    const std::string flag = platform::FindFileNoCase(core::TheProgramFiles().ProgramFolder, "mmfile.flg");
    // The result of the removal is ignored, so a flag file that can't be deleted doesn't stop the
    // start-up.
    if (!flag.empty()) std::remove(flag.c_str());

    StartupStepsOf().BuildUserToolbar(*this);
    // The scroll box gets the increment once here, whereas WheelStep reads the setting at each
    // step. Code that changes the setting has to call SetLineStep as well to keep the two alike.
    ScrollBox1->SetLineStep(core::TheSettings().MapScrollIncrement);
}

// The number is kept because a QCursor can't be turned back into the number it came from.
void TfmMainForm::SetMap3Cursor(int number)
{
    map3Cursor_ = number;
    Map3->setCursor(mapview::CursorByNumber(number));
}

// The wish is recorded before any lookup, so ControlWanted can answer even for a name that matches
// no control. A widget and an action may share a name, in which case both are switched.
void TfmMainForm::SetControlVisible(const std::string& name, bool visible)
{
    wantedVisible_[name] = visible ? 1 : 0;
    const QString qname = platform::ToQString(name);
    // Menus are left out because making a QMenu visible would open it as a popup window.
    if (auto* widget = findChild<QWidget*>(qname); widget && !qobject_cast<QMenu*>(widget)) {
        widget->setVisible(visible);
        // A widget placed in a toolbar is governed by the toolbar's action for it, so switching
        // the widget alone isn't enough.
        SetMainToolbarEntryVisible(*this, widget, visible);
    }
    if (auto* action = findChild<QAction*>(qname)) action->setVisible(visible);
}

// Gives 1 for wanted visible, 0 for wanted hidden and -1 if SetControlVisible was never called for
// the name. This is the wish, not the state on screen: a widget wanted visible stays unseen while
// its parent is hidden.
int TfmMainForm::ControlWanted(const std::string& name) const
{
    auto it = wantedVisible_.find(name);
    return it == wantedVisible_.end() ? -1 : it->second;
}

void TfmMainForm::SetControlTag(const std::string& name, int tag) { tags_[name] = tag; }

// A name that was never tagged gives 0, the same as one tagged with 0.
int TfmMainForm::ControlTag(const std::string& name) const
{
    auto it = tags_.find(name);
    return it == tags_.end() ? 0 : it->second;
}

void TfmMainForm::ExitItemClick() { close(); }

// With a file name the waypoints are written even if nothing has changed. Without one they are
// written only when there are unsaved changes, so a click with neither does nothing.
void TfmMainForm::WptFileButtonClick()
{
    if (!core::IsBlank(core::TheMapSession().WaypointFileName))
        data::WriteWaypointFile(true, false);
    else if (!core::TheMapSession().WaypointsSaved)
        data::WriteWaypointFile(false, false);
}

// Makes the same choice as WptFileButtonClick, from the event file name and EventsSaved.
void TfmMainForm::EventFileButtonClick()
{
    if (!core::IsBlank(core::TheMapSession().EventFileName))
        data::WriteEventFile(true, false);
    else if (!core::TheMapSession().EventsSaved)
        data::WriteEventFile(false, false);
}

void TfmMainForm::RouteFileButtonClick()
{
    if (!core::IsBlank(core::TheMapSession().RouteFileName))
        data::WriteRouteFile(true);
    else if (!core::TheMapSession().RoutesSaved)
        data::WriteRouteFile(false);
}

// Works on track 1 only. An unsaved track without a name is passed on with an empty file name.
void TfmMainForm::TrackFileButtonClick()
{
    const std::string name = TrackFileName(1);
    if (!core::IsBlank(name))
        data::WriteTrackFile(1, name);
    else if (!TrackSaved(1))
        data::WriteTrackFile(1, "");
}

void TfmMainForm::MapFileButtonClick()
{
    if (core::IsBlank(core::TheMapSession().MapFileName)) return;
    // CurrentMapFile is the name WriteShutdownSettings stores as the last map, so the map saved
    // here is the one remembered.
    core::TheMapSession().CurrentMapFile = core::TheMapSession().MapFileName;
    data::WriteMapFileReportingErrors(core::TheMapSession().CurrentMapFile);
}

// Finds the two entries by position, not by name: the first of FileMenu gets the load menu and the
// second the save menu. An action inserted above them would receive the submenu instead.
void TfmMainForm::InstallLoadSubmenu()
{
    const QList<QAction*> items = FileMenu->actions();
    if (items.size() < 2) return;
    items[0]->setMenu(LoadMenu);
    items[1]->setMenu(SaveMenu);
}

void TfmMainForm::ActiveFormChanged()
{
    if (core::TheMapSession().UpdatesSuspended || Closing()) return;
    // The coordinates are mere fillers: 'r' drops the line whatever they are, but zeros would make
    // DrawCursorLine return before reaching that.
    DrawCursorLine('r', 1, 1, 1, 1);
    const QWindow* active = QGuiApplication::focusWindow();
    // The test for null matters when focus leaves the program: windowHandle() is also null until
    // the window has a native handle, and two nulls would compare as equal.
    const bool mainActive = active && active == windowHandle();
    // With 8 colour bits or fewer every focus change repaints the map; otherwise only the main
    // window gaining focus in cursor line mode does.
    if (core::Startup().ScreenColourBits <= 8 || (core::TheMapSession().CursorLineMode && mainActive)) map1->update();
}

// Mode 'd' remembers a line, 'r' forgets it and repaints, and 'e' forgets it without asking for a
// repaint. Nothing happens outside cursor line mode or while KeysReleased is false.
void TfmMainForm::DrawCursorLine(char mode, double lat1, double lon1, double lat2, double lon2)
{
    if (core::TheMapSession().UpdatesSuspended || Closing()) return;
    if (!core::TheMapSession().CursorLineMode || !KeysReleased) return;
    if (mode == 'e') {
        core::Startup().CursorLine = {};
        return;
    }
    // An end at exactly 0, 0 counts as no position. A single zero is accepted, so a point on the
    // equator at longitude 10 passes.
    if ((lat1 == 0 && lon1 == 0) || (lat2 == 0 && lon2 == 0)) return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    auto toPixel = [](double lat, double lon, int& x, int& y) {
        if (!core::TheMapSession().MapLoaded) return false;
        data::LatLonToMapPixel(x, y, lat, lon);
        return x != data::kPixelFailed;
    };
    // Pixel rows grow downward, so a line from y 300 to y 120 counts as upward. If either end
    // can't be converted, the earlier direction stays.
    if (toPixel(lat1, lon1, x1, y1) && toPixel(lat2, lon2, x2, y2)) core::Startup().CursorLineUpward = y2 < y1;
    // The map window paints the remembered line over the map; erasing is forgetting it.
    if (mode == 'r')
        core::Startup().CursorLine = {};
    else if (mode == 'd')
        core::Startup().CursorLine = {lat1, lon1, lat2, lon2};
    map1->update();
}

void TfmMainForm::MouseWheel(int deltaY, int deltaX, bool middleButtonHeld)
{
    // Deltas add up so that fine-grained wheels and touchpads scroll too: one step per
    // whole notch of 120 units, the rest kept for the next event.
    if (middleButtonHeld) {
        wheelRestX_ += deltaY;
        deltaY = 0;
    }
    wheelRestY_ += deltaY;
    wheelRestX_ += deltaX;
    // A rest of -300 gives two steps toward the user, going to -180 and then -60, and the -60
    // waits for the next event. The rest is reduced before the step is taken, so it is already
    // correct while the scroll handlers run.
    while (wheelRestY_ <= -kWheelNotch || wheelRestY_ >= kWheelNotch) {
        const bool towardUser = wheelRestY_ < 0;
        wheelRestY_ += towardUser ? kWheelNotch : -kWheelNotch;
        WheelStep(Qt::Vertical, towardUser);
    }
    while (wheelRestX_ <= -kWheelNotch || wheelRestX_ >= kWheelNotch) {
        const bool towardUser = wheelRestX_ < 0;
        wheelRestX_ += towardUser ? kWheelNotch : -kWheelNotch;
        WheelStep(Qt::Horizontal, towardUser);
    }
}

// Forward means down or right. Each step first tells the scroll handler, then moves the position
// by the increment.
void TfmMainForm::WheelStep(Qt::Orientation axis, bool forward)
{
    const int step = core::TheSettings().MapScrollIncrement;
    const mapview::TScrollCode code = forward ? mapview::scLineDown : mapview::scLineUp;
    if (axis == Qt::Vertical) {
        // Scrolling down is pointless when the whole image fits: 1000 rows at a ZoomScale of 2
        // take 500 pixels, which fit a client height of 600. Scrolling up is not held back.
        if (forward && static_cast<int>(core::TheMapSession().MapImageHeight / core::TheMapSession().ZoomScale) <=
                           ScrollBox1->ClientHeight())
            return;
        int pos = ScrollBox1->vPosition();
        if (ScrollBox1->OnVScroll) ScrollBox1->OnVScroll(ScrollBox1, code, pos);  // no handler: allowed
        // The position is read again instead of using pos, so a move made by the handler is kept
        // and the step is added to it.
        ScrollBox1->setVPosition(ScrollBox1->vPosition() + (forward ? step : -step));
    } else {
        int pos = ScrollBox1->hPosition();
        if (ScrollBox1->OnHScroll) ScrollBox1->OnHScroll(ScrollBox1, code, pos);  // no handler: allowed
        ScrollBox1->setHPosition(ScrollBox1->hPosition() + (forward ? step : -step));
        Map3->update();
    }
    mapview::UpdateOverviewGuideBox();
}

// Returns true only after every question has been answered in favour of closing and ShutDown has
// run. On false the program goes on, and closeEvent ignores the close.
bool TfmMainForm::FormClose()
{
    using platform::MessageDlg;
    using platform::ModalResult;
    using platform::MsgDlgType;
    if (core::TheSettings().AskBeforeQuitting
        && MessageDlg(core::ResourceString("Do you really want to Quit") + kCrLf, MsgDlgType::Confirmation,
                      platform::mbYesNo) != ModalResult::Yes)
        return false;

    // The mode is switched off before the questions about unsaved data, and stays off if one of
    // those answers keeps the program open.
    if (core::TheMapSession().CursorLineMode) {
        core::TheMapSession().CursorLineMode = false;
        if (auto* bLine = findChild<QAbstractButton*>("bLine")) bLine->setChecked(false);
        map1->update();
    }
    StartupSteps& steps = StartupStepsOf();
    if (steps.CalibratePanelVisible()) steps.EndMapCalibration();

    const std::string discard =
        std::string(kCrLf) + kCrLf + core::ResourceString("Are you sure you want to Discard the Changes?");
    // True means the user wants to keep the data, so the close is called off. Anything but Yes
    // counts, including a dismissed box. Callers test the saved flag first, so the box appears
    // only for unsaved data.
    auto keep = [&](const std::string& text) {
        return MessageDlg(text + discard, MsgDlgType::Warning, platform::mbYesNo) != ModalResult::Yes;
    };
    if (!data::ConfirmDiscardMapChanges()) return false;
    if (!core::TheMapSession().WaypointsSaved &&
        keep(core::ResourceString("The Waypoints Loaded have changes which have not been Saved")))
        return false;
    if (!core::TheMapSession().EventsSaved &&
        keep(core::ResourceString("The Events Loaded have changes which have not been Saved")))
        return false;
    // Each unsaved track gets its own question, and the first refusal ends the loop and the close.
    for (int track = 1; track <= 75; ++track)
        if (!steps.TrackSaved(track)
            && keep(core::ResourceString("The Track Loaded into Track") + " " + std::to_string(track) + " "
                    + core::ResourceString("has changes which have not been Saved")))
            return false;
    if (!core::TheMapSession().PointsSaved &&
        keep(core::ResourceString("The Points Loaded have changes which have not been Saved")))
        return false;
    if (steps.MapCreateFeatureUnsaved()
        && keep(core::ResourceString("The MapCreate Feature being Edited has changes which have not been Saved")))
        return false;
    if (!core::TheMapSession().RoutesSaved &&
        keep(core::ResourceString("The Routes Loaded have changes which have not been Saved")))
        return false;

    // Must stay after the last question, because it clears the tracks and points and can't be
    // undone.
    ShutDown();
    return true;
}

// Shutting down first marks the program as closing, so the closeEvent raised by close() skips
// FormClose and its questions. A second call returns at once.
void TfmMainForm::EndWithoutQuestions()
{
    if (Closing()) return;
    ShutDown();
    close();
}

void TfmMainForm::ShutDown()
{
    platform::BeginProgramEnd();
    // The flags are set before any step runs, because one step processes pending events; a focus
    // change arriving then finds updates suspended and draws nothing on a map being taken apart.
    core::Startup().ProgramClosing = true;
    core::TheMapSession().UpdatesSuspended = true;
    core::TheMapSession().CursorLineMode = false;
    StartupSteps& steps = StartupStepsOf();
    // Each step runs whatever failed before it: the receivers and files still have to be
    // closed, and the program ends as it ends.
    const std::function<void()> shutDownSteps[] = {
        [&] { steps.StopMovingMap(); },
        [&] {
            steps.InitTrackFlags();
            steps.ClearAllTracks(false);
        },
        [&] {
            // What happens to unsaved points is settled by now, so they are marked as saved before
            // they are cleared.
            core::TheMapSession().PointsSaved = true;
            steps.ClearAllPointSets(false);
        },
        [] {
            // The overview window may not exist, so the lookup result is tested before use.
            if (QWidget* overview = core::FindForm("fmMapView")) overview->close();
        },
        [&] { steps.CloseMapImageReaders(); },
        [&] { steps.EndRikObject(); },
        [&] { steps.WriteSettings(*this); },
        [&] { steps.GarminClosePort(); },
        [] { QCoreApplication::processEvents(); },
        [&] { steps.RestoreNormalColours(); },
        [&] { steps.FreeMapObjectLists(); },
        [&] { steps.StopMultiTrack(); },
        [&] { steps.FreeImageLibraries(); },
        [&] { steps.FreeWaypointPickerRecords(); },
        [&] { steps.CloseAllHtmlHelp(); },
        [&] { steps.FreeMapImageBitmap(); },
    };
    for (const std::function<void()>& step : shutDownSteps) core::RunShowingFailure(step);
}

// Loads the existing file, changes these keys and saves the whole document, so other entries in it
// survive. It reads the zoom box and scroll positions from the live widgets and so must run while
// they exist.
void TfmMainForm::WriteShutdownSettings()
{
    const std::string path = core::SettingsFilePath();
    platform::ProfileDocument ini = platform::ProfileDocument::Load(path);
    namespace keys = core::keys;
    core::WriteSetting(ini, keys::LastMapFile, core::TheMapSession().CurrentMapFile);
    // The zoom is stored as the text in the box, including a value typed by hand that isn't in the
    // list.
    core::WriteSetting(ini, keys::LastMapZoom, platform::FromQString(ZoomCombo->currentText()));
    core::WriteSetting(ini, keys::LastMapX, ScrollBox1->hPosition());
    core::WriteSetting(ini, keys::LastMapY, ScrollBox1->vPosition());
    core::WriteSetting(ini, keys::MapViewSize, core::TheMapSession().MapViewSize);
    core::WriteSetting(ini, keys::LastMapFilePath, core::TheProgramFiles().MapFileFolder);
    core::WriteSetting(ini, keys::LastDataFilePath, core::TheProgramFiles().DataFileFolder);
    core::WriteSetting(ini, keys::LastImageFilePath, core::TheProgramFiles().ImageFileFolder);
    // The recent files go into the same document, so this has to come before the single Save.
    MRUManager1.SaveToIni(ini);
    ini.Save(path);
}

// If the shutdown has already begun, the close is accepted without questions and ShutDown isn't
// run again. Otherwise FormClose decides, and a refusal leaves the window open.
void TfmMainForm::closeEvent(QCloseEvent* event)
{
    if (!Closing() && !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main window ends the program even while other windows are open.
    EndMessageLoop();
}

}  // namespace app
