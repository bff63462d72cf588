// The real start-up, read against the program's own tables: every menu item, popup item,
// tool button and key command has a handler, every window opened by name is built,
// every host and hook slot is installed, and the commands that answer "not
// available" are only those the program does without.
#include "app/program_state.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "app/ui/startup_steps.h"
#include "gps/receiver_link_host.h"
#include "mapview/ui/map_pane_links.h"
#include "mapview/position_markers.h"
#include "core/command_registry.h"
#include "core/startup_state.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/key_commands.h"
#include "core/settings_store.h"
#include "core/menu_tables.h"
#include "app/attachments.h"
#include "app/object_commands.h"
#include "app/map_commands.h"
#include "app/ui/box_selection.h"
#include "app/ui/config_form.h"
#include "app/ui/find_map_window.h"
#include "app/ui/function_keys_form.h"
#include "data/blank_map_refit.h"
#include "data/map_pixel.h"
#include "data/place_names.h"
#include "data/point_sets.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "elevation/map_3d_export.h"
#include "elevation/ui/elevation_display_window.h"
#include "core/ui/window_roller.h"
#include "geodesy/ui/edit_position_window.h"
#include "mapview/map_print_state.h"
#include "mapview/ui/map_scroll_box.h"
#include "data/map_open_hooks.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "gps/nmea_host.h"
#include "images/map_image_loader.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/import_support.h"
#include "mapview/night_vision.h"
#include "mapview/distance_tool.h"
#include "platform/hook.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/object_items.h"
#include "navigation/moving_map_host.h"
#include "navigation/moving_map_seams.h"
#include "navigation/navigation.h"
#include "navigation/program_interface_commands.h"
#include "navigation/vehicle_tracking.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "windows/list_hooks.h"
#include "windows/ui/track_point_list_window.h"
#include "data/track_dates.h"
#include "tests/support/user_folders.h"
#include "tests/support/window_layout.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// ---- handlers

bool Mirrored(const char* item)
{
    for (const core::MirrorDef& m : core::MirrorTable())
        if (std::string(m.item) == item) return true;
    return false;
}

void CheckItems(const std::string& where, std::span<const core::MenuItemDef> items, std::vector<std::string>& missing)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const core::MenuItemDef& item = items[i];
        const bool submenu = i + 1 < items.size() && items[i + 1].level > item.level;
        // A mirrored item runs its tool button's handler, checked with the buttons.
        if (submenu || Mirrored(item.name)) continue;
        const std::string handler = core::ItemHandler(item);
        if (!handler.empty() && !core::CommandRegistered(handler))
            missing.push_back(where + " " + item.name + " -> " + handler);
    }
}

// Every command the menus, popups, tool bars and key commands can run, without a handler.
std::vector<std::string> MissingHandlers()
{
    std::vector<std::string> missing;
    for (const core::MenuDef& menu : core::MainMenuTable()) CheckItems("menu", menu.items, missing);
    CheckItems("map popup", core::MapMenuTable(), missing);
    CheckItems("load menu", core::LoadMenuTable(), missing);
    CheckItems("save menu", core::SaveMenuTable(), missing);
    // The object popup shows a set of its items for each kind of object.
    using K = core::PopupObjectKind;
    for (auto [kind, name] : {std::pair{K::Waypoint, "waypoint"}, {K::Event, "event"}, {K::MapFeature, "feature"},
                              {K::MapComment, "comment"}, {K::TrackPoint, "track point"}, {K::Point, "point"}}) {
        core::ObjectPopupContext context;
        context.kind = kind;
        std::set<std::string> hidden;
        for (const core::StateChange& c : core::ObjectPopupStates(context).changes)
            if (c.prop == core::StateProp::Visible && !c.value) hidden.insert(c.name);
        std::vector<core::MenuItemDef> shown;
        for (const core::MenuItemDef& item : core::GpsObjectMenuTable())
            if (!hidden.count(item.name)) shown.push_back(item);
        CheckItems(std::string("object popup (") + name + ")", shown, missing);
    }
    for (const core::ToolButtonDef& button : core::MainToolbarTable())
        if (*button.handler && !core::CommandRegistered(button.handler))
            missing.push_back(std::string("tool button ") + button.name + " -> " + button.handler);
    for (const core::FilePanelButtonDef& button : core::FilePanelTable())
        if (*button.handler && !core::CommandRegistered(button.handler))
            missing.push_back(std::string("file button ") + button.name + " -> " + button.handler);
    // The user tool bar and the function keys run key commands.
    for (int entry = 1; entry <= core::KeyCommandCount; ++entry) {
        const std::string handler = core::KeyCommandHandler(entry);
        if (!handler.empty() && !core::CommandRegistered(handler))
            missing.push_back("key command " + std::to_string(core::KeyCommandTable[entry].Code) + " -> " + handler);
    }
    return missing;
}

// ---- windows opened by name

// The text of every product source file of the given kinds.
std::vector<QString> ProductSources(const QStringList& patterns)
{
    std::vector<QString> texts;
    for (const char* folder : {"platform", "core", "geodesy", "images", "data", "mapview", "gps", "navigation",
                               "mapmaking", "windows", "elevation", "app"}) {
        QDirIterator it(QString(TROVIM_SOURCE_DIR) + "/" + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) texts.push_back(QString::fromUtf8(file.readAll()));
        }
    }
    return texts;
}

// Every form name the program's sources open by name: the name given to the form
// registry's calls, and the forms of the command tables and registrations
// ({"...Click", "fmName", ...}). The sources do not change during a run: read once.
const std::set<std::string>& FormNamesInSources()
{
    static const std::set<std::string> found = [] {
        std::set<std::string> names;
        const QRegularExpression call(QStringLiteral(
            "\\b(?:GetForm|CreateForm|[Ss]howForm\\w*|ShowWindow|OpenFormCommand|ToggleFormCommand|FormBuilt|"
            "FormClassRegistered)\\s*(?:<[^>]*>)?\\(\\s*\"(\\w+)\""));
        const QRegularExpression tableRow(QStringLiteral("\"\\w+Click\",\\s*\"(fm\\w+|AboutBox)\""));
        for (const QString& text : ProductSources({"*.cpp", "*.h"}))
            for (const QRegularExpression* pattern : {&call, &tableRow})
                for (auto m = pattern->globalMatch(text); m.hasNext();)
                    names.insert(m.next().captured(1).toStdString());
        return names;
    }();
    return found;
}

std::vector<std::string> MissingForms(const std::set<std::string>& names)
{
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!core::FormClassRegistered(name)) missing.push_back("window " + name);
    return missing;
}

// ---- seams: hook slots and installed hosts

// Seams the real start-up leaves empty because something else fills them later: their
// window, a mode of the map or a peer.
const std::map<std::string, std::string> kSeamsFilledLater = {
    {"RegionalMapHooks.ShowGpsPosition", "the regional map window, while it exists"},
    {"ClickActionHooks.SetSimulatedPosition", "the NMEA simulator window, while it exists"},
    {"ClickActionHooks.PickSearchCentre", "the advanced name search, while it waits for a click"},
    {"ClickActionHooks.PickProfilePoint", "the elevation profile, while it waits for a click"},
    {"ClickActionHooks.PickNamePosition", "the name search window, while its pick button is down"},
    {"TfmRangeRings.repaint_", "given when the range rings window is made"},
    {"TfmSetActiveRoute.navigationChanged_", "given when the active route window is made"},
    {"TfmSetWpRoute.navigateTo_", "given when the navigate-to window is made"},
    {"SetResourceStringHook", "a language library, when one is chosen"},
    {"InstallNmeaTrafficView", "the NMEA traffic window, while it exists"},
    {"InstallFixStatusView", "the GPS fix window, while it exists"},
    {"InstallTransferView", "a receiver transfer window, while one runs"},
    {"InstallWplDownloadView", "the waypoint download window, while it exists"},
    {"InstallCalibrationFrame", "the calibration panel, while it is open"},
    {"InstallViewer3D", "a 3D viewer, which this platform does not have"},
    {"InstallVehicleTargets", "vehicle tracking, while it runs"},
    {"InstallSoundSink", "the warning window, once an alarm sounds"},
    {"SetChooseShapeFieldsHook", "the shape import window, while it exists"},
    {"SetCurrentMapFrame", "the main window, which the test's start-up made and its end frees"},
    {"TfmEditPosition.FindMapsAtPosition", "the From Entered Position command, which shows its Find button"},
    {"TfmEditPosition.PlotPosition", "the From Entered Position command, which shows its Plot button"},
    {"TfmMCadjust.AdjustChanged", "given by the map creation window that opens the dialog"},
};

// Installers that are no seam of the program: the doubles of tests and benchmarks take
// these, an optional run-time library may be missing, and the rest only set a parent, make
// a window or set a field.
const std::set<std::string> kInstallersNotSeams = {
    "InstallClock",          "InstallDialogs",        "InstallStartupSteps",      "InstallElevationSource",
    "InstallMapImagePlaces", "InstallLibraryOpener",  "InstallSerialPortFactory", "InstallPrintDialog",
    "InstallEcwBackend",     "InstallMrSidBackend",   "InstallRmlBackend",
    "SetBulkValueRunner",    "SetHelpWindowOwner",    "InstallVehicleWindow",
    "SetUnsaved",            "SetReader",             "InstallFolderListing",
};

// Every seam the sources declare (the names given to hook slots and host watches), and the
// installers of the headers that take a host or a callable without one, reported as such.
// A declaration may run over two lines; a callable may come under a type alias.
struct SourceSeams {
    std::set<std::string> declared;
    std::vector<std::string> installersWithoutSeam;
};

// The sources do not change during a run: read once.
const SourceSeams& DeclaredSeams()
{
    static const SourceSeams found = [] {
        static const QRegularExpression named(
            R"re((?:Hook<[^;{}]*?>\s+\w+\s*\{|HostWatch\s+\w+\s*\{|\w+_\()\s*"([\w.]+)")re");
        static const QRegularExpression alias(R"re(\busing\s+(\w+)\s*=\s*std::function\b)re");
        SourceSeams seams;
        const std::vector<QString> sources = ProductSources({"*.h", "*.cpp"});
        QStringList callables{"std::function"};
        for (const QString& text : sources) {
            for (const QRegularExpressionMatch& m : named.globalMatch(text))
                seams.declared.insert(m.captured(1).toStdString());
            for (const QRegularExpressionMatch& m : alias.globalMatch(text)) callables << "(?:\\w+::)*" + m.captured(1);
        }
        const QRegularExpression installer(
            R"re(\bvoid\s+((?:Install|Set)\w+)\(\s*([\w:]+\s*\*|(?:)re" + callables.join('|') +
            R"re()\b|[\w:]*(?:Hook|Opener|Factory|Runner|Merger|Source|Sink|Links)\b))re");
        std::set<std::string> installers;
        for (const QString& text : ProductSources({"*.h"}))
            for (const QRegularExpressionMatch& m : installer.globalMatch(text)) {
                const std::string name = m.captured(1).toStdString();
                if (!seams.declared.contains(name) && !kInstallersNotSeams.contains(name)) installers.insert(name);
            }
        seams.installersWithoutSeam.assign(installers.begin(), installers.end());
        return seams;
    }();
    return found;
}

// Every declared seam that the program, as it runs now, leaves empty: not held by anything
// or held empty, unless something fills it later.
std::vector<std::string> MissingSeams()
{
    std::vector<std::string> missing;
    std::set<std::string> declared = DeclaredSeams().declared;
    for (const std::string& name : DeclaredSeams().installersWithoutSeam)
        missing.push_back("installer " + name + " keeps no named seam");
    // A seam held by several owners counts as joined where the program fills it: the object
    // layers of the windows that draw no objects (index and regional maps) hold theirs empty.
    std::map<std::string, bool> live;
    for (const platform::SeamState& seam : platform::LiveSeams()) live[seam.name] = live[seam.name] || seam.filled;
    for (const auto& [name, filled] : live) declared.insert(name);
    for (const std::string& name : declared) {
        if (kSeamsFilledLater.contains(name)) continue;
        const auto at = live.find(name);
        if (at == live.end()) missing.push_back("seam " + name + " is held by nothing");
        else if (!at->second) missing.push_back("seam " + name + " is empty");
    }
    return missing;
}
#undef HOOK_SLOT

// ---- the program as it starts

// What SIGTERM, SIGINT and SIGHUP do now.
std::vector<void (*)(int)> SignalHandlers()
{
    std::vector<void (*)(int)> now;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        ::sigaction(sig, nullptr, &action);
        now.push_back(action.sa_handler);
    }
    return now;
}

// Runs `close` in the event loop of each modal window as soon as the window shows.
class ModalCloser : public QObject {
public:
    explicit ModalCloser(std::function<void()> close) : close_(std::move(close)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow() && window->isModal())
                QTimer::singleShot(0, this, close_);
        return false;
    }

private:
    std::function<void()> close_;
};

class WiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedCwd = QDir::currentPath();
        savedProgramFolder = platform::ExecutableFolder();
        signalsOnEntry = SignalHandlers();
        // The user's data, configuration and program-interface socket in the scratch folder.
        userFolders.emplace(dir.path());
        const QString program = dir.filePath("program");
        QDir().mkpath(program + "/demo");
        // The demo map is found beside the program, as an installed program has it.
        for (const QFileInfo& f : QDir(QString(TROVIM_SOURCE_DIR) + "/resources/demo").entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), program + "/demo/" + f.fileName());
        platform::SetExecutableFolder(program.toStdString());
        app::ResetAllState();
        core::FreeAllForms();
        core::ForgetFormClasses();
        // A first start shows questions (the missing help pages): the user closes them.
        qApp->installEventFilter(&closer);
        app::ProgramStart start;
        start.dialogs = &dialogs;
        main = app::StartMainWindow(start);
        ASSERT_NE(main, nullptr);
        pane = mapview::ActiveMapPane();
        ASSERT_NE(pane, nullptr);
    }
    void TearDown() override
    {
        app::ShutDownMainWindow();
        core::ForgetFormClasses();
        app::ResetAllState();
        QDir::setCurrent(savedCwd);
        platform::SetExecutableFolder(savedProgramFolder);
        userFolders.reset();
    }
    // The texts of the "not available" messages shown since the last call.
    std::vector<std::string> NotAvailableShown()
    {
        std::vector<std::string> shown;
        const std::string tail = core::NotAvailableText("");
        for (const auto& a : dialogs.asked)
            if (a.text.find(tail.substr(3)) != std::string::npos) shown.push_back(a.text);
        dialogs.asked.clear();
        return shown;
    }
    // Runs what may open a modal window; the window is closed once it shows (as every
    // modal window of the test is), and the texts of its edit fields are kept in `fields`.
    void RunClosingWindows(const std::function<void()>& run)
    {
        fields.clear();
        closedWindows.clear();
        run();
    }
    void CloseModalWindow()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        for (const QLineEdit* edit : modal->findChildren<QLineEdit*>()) fields.insert(edit->text().toStdString());
        closedWindows.push_back(modal->objectName().toStdString());
        modal->close();
    }
    // The map pane pixel of a position, the map scrolled so that it is well inside.
    QPoint PanePixelOf(double lat, double lon)
    {
        int x = 0, y = 0;
        data::LatLonToMapPixel(x, y, lat, lon);
        pane->ScrollMapTo(std::max(0, x - 100), std::max(0, y - 100));
        return {x - main->ScrollBox1->hPosition(), y - main->ScrollBox1->vPosition()};
    }
    // The object popup opened on an object: what a right click on it does.
    void PopupOn(data::MapObjectControl* control)
    {
        mapview::HitResult hit;
        hit.Control = control;
        hit.Kind = control->Kind();
        hit.Slot = control->Tag();
        hit.TrackPoint = data::HeldTrackPoint(1, control->TrackPoint());
        hit.Point = data::HeldSetPoint(1, control->Point());
        pane->Objects().SetPopupObject(hit);
        emit main->GpsObjectMenu->aboutToShow();
    }

    std::set<std::string> fields;
    std::vector<std::string> closedWindows;
    ModalCloser closer{[this] { CloseModalWindow(); }};
    QString savedCwd;
    std::string savedProgramFolder;
    std::vector<void (*)(int)> signalsOnEntry;
    QTemporaryDir dir;
    std::optional<testsupport::UserFoldersIn> userFolders;
    platform::ScriptedDialogs dialogs;
    app::TfmMainForm* main = nullptr;
    mapview::MapPane* pane = nullptr;
};

TEST_F(WiringTest, EveryCommandWindowServiceAndHostIsJoined)
{
    EXPECT_TRUE(core::TheMapSession().MapLoaded) << "the demo map opens on a first start";
    const std::vector<std::string> handlers = MissingHandlers();
    EXPECT_TRUE(handlers.empty()) << "commands without a handler:\n" << Join(handlers);
    const std::vector<std::string> forms = MissingForms(FormNamesInSources());
    EXPECT_TRUE(forms.empty()) << "windows opened by name but not built:\n" << Join(forms);
    // Every window as the program makes it, and the hooks of a settings read, hold their seams.
    for (const std::string& name : FormNamesInSources())
        if (core::FormClassRegistered(name)) core::GetForm(name);
    const app::ConfigHooks config = app::ProgramConfigHooks(main);
    const std::vector<std::string> seams = MissingSeams();
    EXPECT_TRUE(seams.empty()) << "seams the start-up leaves empty:\n" << Join(seams);
}

TEST_F(WiringTest, TheChecksReportWhatIsTakenAway)
{
    core::UnregisterCommand("FindMap1Click");
    core::UnregisterCommand("StepDisplayIntensity");
    const std::vector<std::string> handlers = MissingHandlers();
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), "object popup (waypoint) FindMap1 -> FindMap1Click"),
              handlers.end())
        << Join(handlers);
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), "key command 76 -> StepDisplayIntensity"), handlers.end())
        << Join(handlers);

    EXPECT_EQ(MissingForms({"fmWpView", "fmNoSuchWindow"}), std::vector<std::string>{"window fmNoSuchWindow"});

    const std::vector<std::string> before = MissingSeams();
    data::InstallMapShellHooks(nullptr);
    gps::InstallReceiverLinkHost(nullptr);
    data::TrackHooks().TurnOffActiveTrackPoints = nullptr;
    {
        app::ConfigHooks config = app::ProgramConfigHooks(main);
        config.ApplySymbolSet = nullptr;
        std::vector<std::string> added;
        for (const std::string& line : MissingSeams())
            if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(line);
        EXPECT_EQ(added, (std::vector<std::string>{"seam ConfigHooks.ApplySymbolSet is empty",
                                                            "seam InstallMapShellHooks is empty",
                                                            "seam InstallReceiverLinkHost is empty",
                                                            "seam TrackStoreHooks.TurnOffActiveTrackPoints is empty"}));
    }
    // A call of the empty slot fails the test with the slot's name.
    testing::internal::CaptureStderr();
    EXPECT_NONFATAL_FAILURE(data::TrackHooks().TurnOffActiveTrackPoints(),
                            "call of the unjoined seam TrackStoreHooks.TurnOffActiveTrackPoints");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("TrackStoreHooks.TurnOffActiveTrackPoints"), std::string::npos);
}

TEST_F(WiringTest, PropertiesOpenTheWindowOfTheObjectClickedOrDoubleClicked)
{
    // Two waypoints and an event of their own, apart on the demo map.
    const int first = 1, second = 2;
    for (int n : {first, second}) {
        data::WaypointTable[n] = {};
        data::WaypointTable[n].Name = "WIRE" + std::to_string(n);
        data::WaypointTable[n].Lat = 45.3 - 0.01 * n;
        data::WaypointTable[n].Lon = -29.5 + 0.05 * n;
    }
    data::EventTable[1] = {};
    data::EventTable[1].Lat = 45.2;
    data::EventTable[1].Lon = -29.4;
    data::StoreMapView().RedrawMapObjects();
    ASSERT_NE(data::WaypointTable[first].Control, nullptr);
    ASSERT_NE(data::EventTable[1].Control, nullptr);

    PopupOn(data::WaypointTable[second].Control);
    RunClosingWindows([] { core::RunCommand("Properties1Click"); });
    EXPECT_TRUE(NotAvailableShown().empty());
    EXPECT_TRUE(fields.count("WIRE2")) << "the popup's own waypoint";

    PopupOn(data::EventTable[1].Control);
    RunClosingWindows([] { core::RunCommand("Properties1Click"); });
    EXPECT_TRUE(NotAvailableShown().empty());
    EXPECT_EQ(closedWindows, std::vector<std::string>{"fmEvProperties"});

    // Right-clicked the second waypoint, then double-clicked the first.
    PopupOn(data::WaypointTable[second].Control);
    const QPoint at = PanePixelOf(data::WaypointTable[first].Lat, data::WaypointTable[first].Lon);
    RunClosingWindows([&] {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), main->Map3->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main->Map3, &click);
    });
    EXPECT_TRUE(fields.count("WIRE1")) << "the double-clicked waypoint";
    EXPECT_FALSE(fields.count("WIRE2"));
}

TEST_F(WiringTest, FindMapOnEveryKindOfObjectListsTheMapsForItsPosition)
{
    data::TTrackPointRec* trackPoint = data::AddTrackPoint(1, 1, 0, -777, -29.5, 45.3);
    data::PointRecord* point = data::AddPoint(1, "P", "", 0, 0, "", "", -29.4, 45.2);
    ASSERT_TRUE(trackPoint && point);
    // The demo map's own folder is searched: the loaded map holds both, so the window stays
    // open with its title (a window that finds nothing closes and is freed).
    ASSERT_FALSE(core::TheMapSession().CurrentMapFile.empty());
    core::TheProgramFiles().MapFilePath = core::ExtractFileDir(core::TheMapSession().CurrentMapFile);
    struct Case {
        data::MapObjectKind kind;
        const char* title;
    };
    for (auto [kind, title] : {Case{data::MapObjectKind::TrackPoint, "Maps Available for this Track Point"},
                               Case{data::MapObjectKind::Point, "Maps Available for this Point"}}) {
        mapview::HitResult hit;
        hit.Kind = kind;
        hit.TrackPoint = data::HeldTrackPoint(1, kind == data::MapObjectKind::TrackPoint ? trackPoint : nullptr);
        hit.Point = data::HeldSetPoint(1, kind == data::MapObjectKind::Point ? point : nullptr);
        pane->Objects().SetPopupObject(hit);
        core::RunCommand("FindMap1Click");
        EXPECT_TRUE(NotAvailableShown().empty()) << title;
        QWidget* window = core::FindForm("fmGetMap1");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), title);
        window->close();
    }
}

TEST_F(WiringTest, MapPopupHidesAllMapObjects)
{
    data::WaypointTable[1] = {};
    data::WaypointTable[1].Name = "WIRE1";
    data::WaypointTable[1].Lat = 45.3;
    data::WaypointTable[1].Lon = -29.5;
    data::StoreMapView().RedrawMapObjects();
    const auto* item = dynamic_cast<const mapview::ObjectItem*>(data::WaypointTable[1].Control);
    ASSERT_TRUE(item && item->Visible());
    main->Item("AllMapObjects4")->trigger();
    EXPECT_TRUE(NotAvailableShown().empty());
    EXPECT_FALSE(item->Visible());
    main->Item("AllMapObjects2")->trigger();
    EXPECT_TRUE(item->Visible());
}

TEST_F(WiringTest, KeyCommandCyclesTheIntensity)
{
    core::ExecuteKeyCommand(76);
    EXPECT_TRUE(NotAvailableShown().empty());
}

// The elevation commands are offered to the function keys (and the user tool bar) and a
// key bound to one opens its window.
TEST_F(WiringTest, TheElevationKeyCommandsAreOfferedAndReachTheirWindows)
{
    struct Case {
        int entry;
        const char* form;
    };
    const Case cases[] = {{71, "fmElevConfig"}, {72, "fmMapProfile"}, {73, "fmElevControl"}, {78, "fmElevationDisplay"}};
    app::TfmFKeys keys;
    for (const Case& c : cases) {
        const core::TKeyCommandRec& command = core::KeyCommandTable[c.entry];
        EXPECT_EQ(command.Available, 1) << command.Name;
        EXPECT_GE(keys.cFK[2]->findText(QString::fromStdString(command.Name)), 0) << command.Name;
        core::TheSettings().FunctionKeyCommands[2] = command.Code;
        RunClosingWindows([this] { main->HandleFunctionKeyEvent(Qt::Key_F2); });
        EXPECT_TRUE(NotAvailableShown().empty()) << command.Name;
        QWidget* window = core::FindForm(c.form);
        const bool opened = std::find(closedWindows.begin(), closedWindows.end(), c.form) != closedWindows.end() ||
                            (window && window->isVisible());
        EXPECT_TRUE(opened) << command.Name << " opens " << c.form;
        if (window) window->close();
    }
}

TEST_F(WiringTest, PlotOfAnEnteredPositionCentresTheMapOnIt)
{
    core::RunCommand("FromEnteredPosition1Click");
    auto* window = dynamic_cast<geodesy::TfmEditPosition*>(core::FindForm("fmEditPosition"));
    ASSERT_NE(window, nullptr);
    // The middle of the demo map: image pixel (600, 450).
    pane->ScrollMapTo(0, 0);
    window->ShowPositionFields(45.3, -29.5);
    window->bPlotPosition->click();
    EXPECT_TRUE(NotAvailableShown().empty());
    EXPECT_NEAR(mapview::ThePositionMarkers().PlottedLat, 45.3, 1e-6);  // the demo map is on WGS 84
    EXPECT_NEAR(mapview::ThePositionMarkers().PlottedLon, -29.5, 1e-6);
    const int middleX = main->ScrollBox1->hPosition() + main->ScrollBox1->ClientWidth() / 2;
    const int middleY = main->ScrollBox1->vPosition() + main->ScrollBox1->ClientHeight() / 2;
    EXPECT_NEAR(middleX, 600, 2);
    EXPECT_NEAR(middleY, 450, 2);
}

// "Find Map at Cursor" marks the position it looks at, and "Refresh Screen" takes the mark
// off again.
TEST_F(WiringTest, FindMapAtCursorMarksThePositionUntilTheScreenIsRefreshed)
{
    // The middle of the demo map (WGS 84): image pixel (600, 450) is 45.3 N 29.5 W.
    core::Startup().CursorImageX = 600;
    core::Startup().CursorImageY = 450;
    main->Item("FindMapatCursor1")->trigger();
    EXPECT_NEAR(mapview::ThePositionMarkers().PlottedLat, 45.3, 1e-6);
    EXPECT_NEAR(mapview::ThePositionMarkers().PlottedLon, -29.5, 1e-6);
    main->Item("Test1")->trigger();
    EXPECT_EQ(mapview::ThePositionMarkers().PlottedLat, -1);
    EXPECT_EQ(mapview::ThePositionMarkers().PlottedLon, -1);
}

// While the main window runs, the end of the session closes it; once it is shut down the
// signals do what they did before it started (end the test program as on Ctrl-C, or
// nothing for a program started in the background of a script, where SIGINT is ignored).
TEST_F(WiringTest, ShutDownGivesTheSignalsBack)
{
    const std::vector<void (*)(int)> running = SignalHandlers();
    for (std::size_t i = 0; i < running.size(); ++i) EXPECT_NE(running[i], signalsOnEntry[i]) << i;
    app::ShutDownMainWindow();
    EXPECT_EQ(SignalHandlers(), signalsOnEntry);
}

// Shut-down empties every seam that start-up filled: none keeps a filler of the windows it
// freed (the box selection's tools held the map pane's objects), and a test that starts
// the program after another sees only the joins its own start makes.
TEST_F(WiringTest, ShutDownEmptiesEverySeamStartUpFilled)
{
    ASSERT_TRUE(app::BoxSelection().PointToolBox.Filled());
    app::ShutDownMainWindow();
    EXPECT_FALSE(app::BoxSelection().PointToolBox.Filled());
    for (const platform::SeamState& seam : platform::LiveSeams()) EXPECT_FALSE(seam.filled) << seam.name;
}

TEST_F(WiringTest, ShutDownGivesTheColoursBackAfterNightVision)
{
    mapview::NightVisionOn = true;
    mapview::NightVisionMode = 0;
    app::StartupStepsOf().RestoreNormalColours();
    EXPECT_FALSE(mapview::NightVisionOn);
}

}  // namespace

TEST_F(WiringTest, ReadingTrackOneTurnsOffItsActivePointsFirst)
{
    data::TTrackPointRec* point = data::AddTrackPoint(1, 1, 45000, -777, -29.5, 45.3);
    ASSERT_NE(point, nullptr);
    data::TrackTable[1].PointCount = 1;
    pane->Objects().CreateTrackPointControl(point, "visible");
    ASSERT_NE(point->Control, nullptr);
    auto* tracks = qobject_cast<QWidget*>(core::GetForm("fmTrackControl"));
    ASSERT_NE(tracks, nullptr);
    auto* noPoints = tracks->findChild<QAbstractButton*>("bNoPoints");
    ASSERT_NE(noPoints, nullptr);
    EXPECT_FALSE(noPoints->isChecked());

    // The file is missing: only what comes before the reading runs.
    data::ReadTrackFile(1, dir.filePath("missing.plt").toStdString(), false);
    EXPECT_TRUE(noPoints->isChecked());
    EXPECT_EQ(point->Control, nullptr);
}

TEST_F(WiringTest, TheMarkerFileLabelsTheMapsCalibrationPoints)
{
    // The demo map's first point is image pixel (0, 0): rings round the view's corner and
    // a white label box below and right of it.
    pane->ScrollMapTo(0, 0);
    auto shown = [this] {
        main->ScrollBox1->viewport()->repaint();
        return main->ScrollBox1->viewport()->grab().toImage();
    };
    const QPoint ring(0, 20), box(27, 21);
    const QImage without = shown();
    core::TheSettings().ShowCalPoints = true;
    const QImage with = shown();
    EXPECT_EQ(QColor(with.pixel(ring)), QColor(Qt::red));
    EXPECT_EQ(QColor(with.pixel(box)), QColor(Qt::white));
    EXPECT_NE(without.pixel(ring), with.pixel(ring));
    EXPECT_NE(without.pixel(box), with.pixel(box));
}

TEST_F(WiringTest, RedNightVisionLeavesNoBrightColourAndEndingItBringsEveryColourBack)
{
    // Map objects, tool bar icons, the read-out panels and the overview and zoom windows.
    data::WaypointTable[1] = {};
    data::WaypointTable[1].Name = "NIGHT";
    data::WaypointTable[1].Lat = 45.3;
    data::WaypointTable[1].Lon = -29.5;
    data::StoreMapView().RedrawMapObjects();
    main->resize(1200, 800);
    main->show();
    for (const char* window : {"fmMapView", "fmZoom"})
        if (QWidget* w = core::GetForm(window)) w->show();
    QCoreApplication::processEvents();
    auto shown = [] {
        std::vector<QImage> images;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) images.push_back(w->grab().toImage());
        return images;
    };
    const std::vector<QImage> normal = shown();

    main->Item("NightVisionRed1")->trigger();
    QCoreApplication::processEvents();
    // Yellow, white and magenta all have bright green or blue.
    int bright = 0;
    for (const QImage& image : shown())
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                if (c.green() > 160 || c.blue() > 160) ++bright;
            }
    EXPECT_EQ(bright, 0);

    main->Item("NightVisionRed1")->trigger();  // a second click ends it
    QCoreApplication::processEvents();
    const std::vector<QImage> back = shown();
    ASSERT_EQ(back.size(), normal.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        QRect diff;
        for (int y = 0; y < back[i].height(); ++y)
            for (int x = 0; x < back[i].width(); ++x)
                if (back[i].pixel(x, y) != normal[i].pixel(x, y)) diff |= QRect(x, y, 1, 1);
        EXPECT_TRUE(diff.isNull()) << "window " << i << " differs in " << diff.width() << "x" << diff.height()
                                   << " pixels at " << diff.x() << "," << diff.y();
    }
}

// What the user sees of night vision besides the map: the window beside a map smaller
// than it, the simulator's coloured bars, list windows with their check boxes, and a
// coloured field set while the mode is on.
TEST_F(WiringTest, RedNightVisionTakesTheMarginTheSimulatorAndTheListWindows)
{
    main->resize(1200, 800);
    main->show();
    ASSERT_TRUE(core::RunCommand("ZoomFullMap1Click"));
    const mapview::PaneView view = pane->View();
    ASSERT_TRUE(view.hRange < view.clientWidth || view.vRange < view.clientHeight) << "room beside the map";
    for (const char* window : {"fmMMsimulator", "fmTrackControl", "fmPointControl", "fmWpView", "fmTrackList"})
        if (QWidget* w = core::GetForm(window)) w->show();
    // The simulator's "Here" button blinks until it is used: held still for the pictures.
    for (QTimer* timer : core::GetForm("fmMMsimulator")->findChildren<QTimer*>()) timer->stop();
    QCoreApplication::processEvents();
    // By window: the list of top-level windows need not keep its order.
    auto shown = [] {
        std::map<QWidget*, QImage> images;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) images.emplace(w, w->grab().toImage());
        return images;
    };
    const auto normal = shown();

    main->Item("NightVisionRed1")->trigger();
    auto* field = new QLabel("set while red", main);
    field->setStyleSheet("background: white; color: black");
    field->setGeometry(300, 300, 120, 20);
    field->show();
    QCoreApplication::processEvents();
    for (const auto& [window, image] : shown()) {
        int bright = 0;
        QString where;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                if (c.green() <= 160 && c.blue() <= 160) continue;
                if (bright++ == 0) {
                    const QWidget* under = window->childAt(x, y);
                    where = QString("%1 at %2,%3").arg(under ? under->objectName() + " " + under->metaObject()->className()
                                                             : QString("the window itself"))
                                .arg(x)
                                .arg(y);
                }
            }
        EXPECT_EQ(bright, 0) << window->objectName().toStdString() << ": first at " << where.toStdString();
    }

    main->Item("NightVisionRed1")->trigger();
    delete field;
    QCoreApplication::processEvents();
    const auto back = shown();
    ASSERT_EQ(back.size(), normal.size());
    for (const auto& [window, image] : back) {
        const auto before = normal.find(window);
        ASSERT_NE(before, normal.end()) << window->objectName().toStdString();
        EXPECT_TRUE(image == before->second) << window->objectName().toStdString();
    }
}

TEST_F(WiringTest, ToolWindowsOpenWithWholeControlsAndCaptions)
{
    // The elevation read-out (which opens rolled up unless the user left it rolled down)
    // keeps its elevation box whole when rolled up, and rolled down every control has its
    // height.
    auto* elevation = qobject_cast<elevation::TfmElevationDisplay*>(core::GetForm("fmElevationDisplay"));
    ASSERT_NE(elevation, nullptr);
    elevation->show();
    elevation->Timer1Timer();  // the stored roll state, which the window takes once it shows
    elevation->WinRoller1->SetRoller(true);
    auto* box = elevation->findChild<QWidget*>("cElevation");
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->height(), box->minimumSizeHint().height());
    EXPECT_LE(box->mapTo(elevation, QPoint(0, box->height())).y(), elevation->height());
    auto* roll = elevation->findChild<QAbstractButton*>("RollButton");
    ASSERT_NE(roll, nullptr);
    roll->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(elevation->WinRoller1->Roller());
    for (const auto& [control, at] : testsupport::ShownControls(*elevation)) {
        if (control == roll) continue;
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << control->objectName().toStdString();
        EXPECT_TRUE(elevation->rect().contains(at))
            << control->objectName().toStdString() << " " << at.x() << "," << at.y() << " " << at.width() << "x"
            << at.height() << " in " << elevation->width() << "x" << elevation->height();
    }

    // Captions whole.
    for (const char* name : {"fmAddEditWp", "fmTrackGraph"}) {
        QWidget* window = core::GetForm(name);
        ASSERT_NE(window, nullptr) << name;
        window->show();
        QCoreApplication::processEvents();
        for (const auto& [control, at] : testsupport::ShownControls(*window))
            if (auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << name << " " << label->text().toStdString();
            }
        window->hide();
    }

    // The track list's date and time show whole.
    double when = 0;
    ASSERT_TRUE(data::EncodeDayNumber(2026, 12, 28, 23, 58, 58, when));
    ASSERT_NE(data::AddTrackPoint(1, 1, when, -777, -29.5, 45.3), nullptr);
    data::TrackTable[1].PointCount = 1;
    auto* list = qobject_cast<windows::TfmTrackList*>(core::GetForm("fmTrackList"));
    ASSERT_NE(list, nullptr);
    list->TrackNumber = 1;
    list->show();
    list->RefreshList(false);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->Model->rowCount(), 1);
    // A view of the same list sized to its contents by Qt itself.
    QTreeView fitted;
    fitted.setFont(list->List1->font());
    fitted.setModel(list->Model);
    for (int column : {windows::TrackListModel::Date, windows::TrackListModel::Time}) {
        EXPECT_NE(list->Model->index(0, column).data().toString(), "-----");
        fitted.resizeColumnToContents(column);
        EXPECT_GE(list->List1->columnWidth(column), fitted.columnWidth(column)) << column;
    }
}

TEST_F(WiringTest, OpeningAMapEndsTheSelectionsAndTheBlankMapHidesTheZoomWindow)
{
    mapview::PrintState().selection = {10, 10, 200, 200};
    elevation::Section3DState& section = elevation::Section3D();
    section = {10, 10, 200, 200, true};
    dialogs.AcceptFile(dir.filePath("program/demo/demo.map").toStdString());
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    EXPECT_EQ(mapview::PrintState().selection.width, 0);
    EXPECT_FALSE(section.IsSet() || section.SectionSelectMode);
    EXPECT_TRUE(main->ScrollBox1->updatesEnabled()) << "the map repaints once open";

    // The zoom window shows only while its button is down over a loaded image.
    QWidget* zoom = core::GetForm("fmZoom");
    ASSERT_NE(zoom, nullptr);
    zoom->show();
    main->Button("bZoomWindow")->setChecked(false);
    ASSERT_TRUE(core::RunCommand("NewBlankMap1Click"));
    EXPECT_FALSE(zoom->isVisible());
}

TEST_F(WiringTest, TheDistanceToolDrawsItsLegWhileItsButtonIsDown)
{
    const QPoint from = PanePixelOf(45.3, -29.6);
    int x = 0, y = 0;
    data::LatLonToMapPixel(x, y, 45.3, -29.4);
    const QPoint to(x - main->ScrollBox1->hPosition(), y - main->ScrollBox1->vPosition());
    ASSERT_GT(to.x() - from.x(), 20);
    mapview::SetDistanceBearingOrigin("", 0, 45.3, -29.6);
    mapview::SetDistanceBearingOrigin("", 0, 45.3, -29.4);
    const QPoint middle((from.x() + to.x()) / 2, from.y());
    auto shown = [this] {
        main->ScrollBox1->viewport()->repaint();
        return main->ScrollBox1->viewport()->grab().toImage();
    };
    main->Button("bGPScenter2")->setChecked(false);
    EXPECT_NE(QColor(shown().pixel(middle)), QColor(Qt::red));
    main->Button("bGPScenter2")->setChecked(true);
    EXPECT_EQ(QColor(shown().pixel(middle)), QColor(Qt::red));
}

// A box drawn over the map goes to the one tool that is on, whichever window set it:
// Point Control's box tool, Track Control's, or the Select menu's marking.
TEST_F(WiringTest, ABoxOverTheMapGoesToTheToolThatIsOn)
{
    main->resize(1200, 800);
    main->show();
    data::WaypointTable[1] = {};
    data::WaypointTable[1].Name = "BOX";
    data::WaypointTable[1].Lat = 45.3;
    data::WaypointTable[1].Lon = -29.5;
    data::StoreMapView().RedrawMapObjects();
    data::TTrackPointRec* trackPoint = data::AddTrackPoint(1, 1, 45000, -777, -29.5, 45.3);
    ASSERT_NE(trackPoint, nullptr);
    data::TrackTable[1].PointCount = 1;
    data::PointRecord* setPoint = data::AddPoint(1, "BOX", "", 0, 0, "", "", -29.5, 45.3);
    ASSERT_NE(setPoint, nullptr);
    data::PointSetTable[1].PointCount = 1;
    const QPoint at = PanePixelOf(45.3, -29.5);
    QCoreApplication::processEvents();
    auto drawBox = [this, at] {
        for (auto [type, to] : {std::pair{QEvent::MouseButtonPress, at - QPoint(40, 40)},
                                {QEvent::MouseMove, at + QPoint(40, 40)},
                                {QEvent::MouseButtonRelease, at + QPoint(40, 40)}}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(to), main->Map3->mapToGlobal(QPointF(to)), Qt::LeftButton, held,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(main->Map3, &event);
        }
    };
    auto button = [](const char* window, const char* name) {
        QWidget* form = core::GetForm(window);
        auto* b = form ? form->findChild<QAbstractButton*>(name) : nullptr;
        EXPECT_NE(b, nullptr) << window << "." << name;
        return b;
    };

    // Point Control's box tool: the set point inside is shown, nothing else.
    QAbstractButton* pointTool = button("fmPointControl", "bDragPoints");
    ASSERT_NE(pointTool, nullptr);
    pointTool->click();
    drawBox();
    EXPECT_NE(setPoint->Control, nullptr);
    EXPECT_EQ(trackPoint->Control, nullptr);
    EXPECT_NE(data::WaypointTable[1].Selected, 1);
    pointTool->click();

    // Track Control's box tool: the track point inside is shown.
    QAbstractButton* trackTool = button("fmTrackControl", "bDragPoints");
    ASSERT_NE(trackTool, nullptr);
    trackTool->click();
    drawBox();
    EXPECT_NE(trackPoint->Control, nullptr);
    EXPECT_NE(data::WaypointTable[1].Selected, 1);
    trackTool->click();

    // The Select menu's waypoint marking: the waypoint inside is marked.
    main->Item("MarkWaypoints1")->trigger();
    drawBox();
    EXPECT_EQ(data::WaypointTable[1].Selected, 1);
}

// A key command bound to a menu item with a check mark toggles that mark and what it
// stands for, as a click on the item does.
TEST_F(WiringTest, KeyCommandsOfCheckedMenuItemsToggleTheirMark)
{
    struct Case {
        int code;
        const char* item;
    };
    const Case cases[] = {{3, "PlotRoutesonMap1"},      {4, "MenuShowTrack"},
                          {26, "AttachCursorLinetoPosition1"}, {28, "ViewWaypointProximityZones1"},
                          {33, "AutoCenterPosition1"},   {78, "LogTracktoFile1"},
                          {79, "LogTrackToMemoryMap1"}};
    for (const Case& c : cases) {
        QAction* item = main->Item(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        ASSERT_TRUE(item->isCheckable()) << c.item;
        const bool before = item->isChecked();
        RunClosingWindows([&] { core::ExecuteKeyCommand(c.code); });
        EXPECT_NE(item->isChecked(), before) << c.item;
        RunClosingWindows([&] { core::ExecuteKeyCommand(c.code); });
        EXPECT_EQ(item->isChecked(), before) << c.item;
    }
    // The logging flags follow the marks.
    const bool toMap = core::TheSettings().AutoLogTrackToMap;
    core::ExecuteKeyCommand(79);
    EXPECT_NE(core::TheSettings().AutoLogTrackToMap, toMap);
    EXPECT_EQ(core::ReadIniBool("Navigation", "Auto Log Track to Map", toMap), !toMap);
}
