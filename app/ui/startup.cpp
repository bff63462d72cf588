// The program's entry sequence and the shut-down after the message loop.
#include "app/ui/startup.h"

#include "app/ui/form_catalogue.h"
#include "core/exception_handler.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "app/ui/startup_steps.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "app/demo_map.h"
#include "app/program_state.h"
#include "core/ui/default_buttons.h"
#include "core/ui/form_registry.h"
#include "core/ui/program_application.h"
#include "app/ui/gps_link.h"
#include "app/ui/main_form.h"
#include "app/ui/program_link.h"
#include "mapview/ui/map_scroll_box.h"
#include "app/ui/splash_form.h"
#include "app/ui/install_map_window.h"
#include "geodesy/national_grids.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/hook.h"
#include "platform/profile_file.h"
#include "platform/system_reason.h"
#include "platform/program_folder.h"
#include "platform/ui/event_wait.h"
#include "platform/ui/language.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/walk_progress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QScreen>
#include <QStandardPaths>
#include <QSocketNotifier>
#include <QPointer>

#include <array>
#include <csignal>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

// No reset: the folder the process was started from, set by each start
std::string startFolder;
// The signal handler writes a byte here; the event loop wakes for it, and sleeps otherwise.
// No reset: opened once for the process; each start drains it
int endSessionPipe[2] = {-1, -1};

void RequestEndSession(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endSessionPipe[1], &byte, 1);
    errno = savedErrno;
}

// The session ends (log-out, kill): as on Windows, a minimized window is restored and
// closed as the user would close it, questions about unsaved work included. Watched for
// from before the first window shows; a modal window (a start page, a message) is closed
// first so that nothing waits for a user who is gone, and an end asked for during start-up
// closes the main window once start-up has made it. Once the main window is shut down the
// signals do again what they did before (a test program that started the main window ends
// on Ctrl-C).
class EndOfSession {
public:
    void Watch()
    {
        requested_ = false;
        main_ = nullptr;
        if (endSessionPipe[0] < 0 && ::pipe2(endSessionPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            std::perror("trovim: the end of the session cannot be watched for");
            return;
        }
        Drain();  // a request of an earlier start that came after its end
        notifier_ = std::make_unique<QSocketNotifier>(endSessionPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Requested(); });
        if (watching_) return;
        struct sigaction action {};
        action.sa_handler = RequestEndSession;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
        watching_ = true;
    }
    bool IsRequested() const { return requested_; }
    // Start-up is over: the main window takes the request from here on.
    void StartedUp(TfmMainForm* main)
    {
        main_ = main;
        if (requested_) Close();
    }
    void Stop()
    {
        if (watching_)
            for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
        watching_ = false;
        notifier_.reset();
        main_ = nullptr;
    }

private:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

    static void Drain()
    {
        char bytes[16];
        while (::read(endSessionPipe[0], bytes, sizeof bytes) > 0) {
        }
    }
    void Requested()
    {
        Drain();
        requested_ = true;
        platform::SetNobodyAnswers(true);
        // A window that will not close (a message without a Cancel) is left to the main
        // window's close.
        for (QWidget* modal = QApplication::activeModalWidget(); modal; modal = QApplication::activeModalWidget()) {
            modal->close();
            if (modal->isVisible()) break;
        }
        if (main_) Close();
    }
    // A close the user refuses (No to a question) leaves the program running as it was: its
    // messages are shown again, and the next signal asks again.
    void Close()
    {
        if (main_->isMinimized()) main_->showNormal();
        if (main_->close()) return;
        requested_ = false;
        platform::SetNobodyAnswers(false);
    }

    std::unique_ptr<QSocketNotifier> notifier_;
    QPointer<TfmMainForm> main_;
    bool requested_ = false;
    bool watching_ = false;
    std::array<struct sigaction, kSignals.size()> previous_{};
};

// No reset: watches the session's end from each start to its shut-down
EndOfSession endOfSession;

// No reset: true only while RunProgram's message loop runs
bool messageLoopRuns = false;

void WriteCallLog(const char* path, const std::vector<std::string>& calls)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : calls) out << line << '\n';
}

void SetVisible(const std::vector<const char*>& names, bool visible)
{
    if (!fmMainForm) return;
    for (const char* name : names) fmMainForm->SetControlVisible(name, visible);
}

bool IsAbsolute(const std::string& path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

// A file named on the command line: as given (from the start folder, then the program
// folder), else its name part in the configured folder; empty with a message when found
// nowhere.
std::string ResolveParameterFile(const std::string& param, const std::string& folder)
{
    if (!IsAbsolute(param) && !startFolder.empty() && core::FileExists(startFolder + "/" + param))
        return startFolder + "/" + param;
    if (core::FileExists(param)) return param;
    const std::string inFolder = folder + "/" + core::ExtractFileName(param);
    if (core::FileExists(inFolder)) return inFolder;
    platform::ShowMessage(core::ResourceString("Parameter -  %1  -  not found", {param}));
    return "";
}

// The first parameter whose upper-cased text contains the marker, or nullptr.
const std::string* FindParameter(const std::vector<std::string>& params, const std::string& marker)
{
    for (const std::string& p : params)
        if (core::UpperCaseText(p).find(marker) != std::string::npos) return &p;
    return nullptr;
}

void ShowFormByName(const char* name)
{
    if (QWidget* form = core::GetForm(name)) form->show();
}

// Tool-bar fonts of languages whose captions are long.
void ApplyLanguageToolbarFonts()
{
    struct FontChange {
        const char* language;
        std::vector<const char*> narrow;      // "Arial Narrow"
        std::vector<const char*> smallFont;   // font size 7
        std::vector<const char*> noCaption;   // caption emptied
    };
    static const FontChange kChanges[] = {
        {"ESP", {"bQuit", "bSave", "bLoad", "bDragMap", "bInfo", "bIndexMap", "bNameSearch"}, {}, {}},
        {"NOR", {"bQuit", "bDragMap"}, {}, {}},
        {"DUT", {"bSave", "bLoad"}, {}, {}},
        {"SWE", {"bSave", "bLoad", "bQuit", "EventFileButton"}, {"EventFileButton"}, {}},
        {"SLO", {"bQuit", "bDragMap"}, {}, {}},
        {"SVK", {"bQuit", "bSave", "bLoad", "bDragMap"}, {}, {}},
        {"ITA", {"bQuit"}, {}, {"bDragMap"}},
        {"FIN",
         {"bQuit", "bSave", "bLoad", "bInfo", "bIndexMap", "bNameSearch", "TrackFileButton", "RouteFileButton"},
         {"bIndexMap", "TrackFileButton", "RouteFileButton"},
         {"bDragMap"}},
    };
    if (!fmMainForm) return;
    for (const FontChange& change : kChanges) {
        if (core::TheProgramFiles().LanguageCode != change.language) continue;
        for (const char* name : change.narrow)
            if (auto* w = fmMainForm->findChild<QWidget*>(name)) {
                QFont f = w->font();
                f.setFamily("Arial Narrow");
                w->setFont(f);
            }
        for (const char* name : change.smallFont)
            if (auto* w = fmMainForm->findChild<QWidget*>(name)) {
                QFont f = w->font();
                f.setPointSize(7);
                w->setFont(f);
            }
        for (const char* name : change.noCaption)
            if (auto* b = fmMainForm->findChild<QAbstractButton*>(name)) b->setText(QString());
    }
}

void InstallFrameHooks()
{
    core::SetResourceStringHook([](const std::string& english) {
        return platform::FromQString(
            QCoreApplication::translate("Resources", platform::ToQString(english).toUtf8().constData()));
    });
    // Waits keep the windows alive and never spin the processor.
    core::SetWaitHook(platform::WaitWithEvents);
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Arial Narrow", "Liberation Sans Narrow");
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Small Fonts", "Liberation Sans");
}

}  // namespace

void SetStartFolder(const std::string& folder) { startFolder = folder; }

bool ProgramFileExists(const std::string& name)
{
    return platform::FileExistsNoCase(platform::ExecutableFolder(), name);
}

bool CompanionProgramExists(const std::string& exeName)
{
    if (ProgramFileExists(exeName)) return true;
    const std::string upper = core::UpperCaseText(exeName);
    return upper.size() > 4 && upper.ends_with(".EXE") && ProgramFileExists(exeName.substr(0, exeName.size() - 4));
}

TfmMainForm* CreatePermanentWindows(StartupSteps& steps)
{
    auto* main = static_cast<TfmMainForm*>(steps.CreateForm("fmMainForm"));
    for (const char* name : {"fmMapView", "fmZoom", "fmMapAdv", "fmDistanceDisplay", "fmTrackReplay", "fmNMEAout",
                             "fmPointControl", "fmTrackControl", "fmIcons"})
        steps.CreateForm(name);
    steps.CreateFileDialogs();
    steps.ReadConfiguration(*main);
    for (const char* name : {"fmRoutes", "fmGPSstop"}) steps.CreateForm(name);
    return main;
}

std::vector<std::string> FitToolbar(int screenWidth, int pixelsPerInch)
{
    core::Startup().EffectiveScreenWidth = static_cast<int>(std::trunc(96.0 / pixelsPerInch * screenWidth));
    std::vector<std::string> hidden;
    if (core::Startup().EffectiveScreenWidth < 688) hidden.insert(hidden.end(), {"bIndexMap", "d12"});
    if (core::Startup().EffectiveScreenWidth < 730) hidden.insert(hidden.end(), {"bNameSearch", "d15"});
    if (core::Startup().EffectiveScreenWidth < 770) hidden.insert(hidden.end(), {"bKivMC", "d14"});
    if (fmMainForm)
        for (const std::string& name : hidden) {
            fmMainForm->SetControlVisible(name, false);
            fmMainForm->SetControlTag(name, 23);
        }
    return hidden;
}

void SetWindowTogglesAtStart(TfmMainForm& main)
{
    if (core::TheMapSession().ShowZoomWindow)
        if (auto* b = main.findChild<QAbstractButton*>("bZoomWindow")) b->setChecked(true);
    // No empty window stands behind a toggle: one whose window is not built yet starts up.
    static constexpr std::pair<const char*, const char*> kToggles[] = {
        {"bZoomWindow", "fmZoom"}, {"bMapView", "fmMapView"}};
    for (const auto& [button, form] : kToggles)
        if (!core::FormClassRegistered(form))
            if (auto* b = main.findChild<QAbstractButton*>(button)) b->setChecked(false);
}

void InitialiseObjectStores(StartupSteps& steps)
{
    steps.ClearWaypoints(true);
    steps.ClearEvents();
    steps.ClearRoutes();
    steps.InitTrackLists();
    steps.InitTrackFlags();
    steps.ClearAllTracks(true);
    steps.InitMapTrackLists();
    steps.ClearAllMapTracks();
    steps.InitPointSetLists();
    steps.ClearAllPointSets(true);
    steps.InitMapPointSetLists();
    steps.ClearAllMapPointSets();
}

void ApplyMarkerFiles()
{
    struct Marker {
        const char* file;
        bool* flag;                       // set to whether the file is there (when present)
        std::vector<const char*> items;   // made visible when the file is there
    };
    const Marker kMarkers[] = {
        {"IndexHatchPolygon.dat", &core::TheSettings().HatchIndexPolygons, {}},
        {"apLog.dat", &core::TheSettings().LogAutopilotOutput, {}},
        {"movemapcal.dat", nullptr, {"N45", "MoveMapCalibration1"}},
        {"dshift.dat", nullptr, {"N45", "DatumShift1"}},
        {"usemsiplanet.dat", &core::TheSettings().UseMsiPlanet, {}},
        {"img2kvf.exe", nullptr, {"N38", "RunImg2Kvfprogram1"}},
        {"showcornermarkers.dat", &core::Startup().ShowCornerMarkers, {}},
        {"showcalcornermarkers.dat", &core::TheSettings().ShowCalCornerMarkers, {}},
        {"lognmea.dat", &core::TheSettings().LogNmea, {}},
        {"mmscrollmap.dat", &core::TheSettings().MmScrollMap, {}},
        {"showcalpoints.dat", &core::TheSettings().ShowCalPoints, {}},
        {"multitrack.dat", nullptr, {"MultiTrack1"}},
        {"showMFT.dat", nullptr, {"TrovimapperNZTMapFiles1"}},
        {"showECW.dat", nullptr, {"ECWMaps1"}},
        {"auslig.dll", &core::TheSettings().AusligTiff, {}},
        {"ecwfull.dat", &core::TheSettings().EcwFullLoad, {}},
        {"sidfull.dat", &core::TheSettings().SidFullLoad, {}},
        {"sidscrollbar.dat", &core::TheSettings().SidScrollBar, {}},
        {"tiffull.dat", &core::TheSettings().TiffFullLoad, {}},
        {"bsbfull.dat", &core::TheSettings().BsbFullLoad, {}},
        {"tripmate.dat", &core::TheSettings().TripmateWakeUp, {}},
        {"showmm.dat", &core::TheSettings().ShowMmInfo, {}},
        {"showxy.dat", &core::TheSettings().ShowXyInfo, {}},
        {"duz.dat", &core::Startup().DuzMode, {"DUZFindMap1", "DUZDrawTrack1", "N81"}},
        {"qmb.dat", nullptr, {"QMBFindMap1", "QMBDrawTrack1"}},
        {"tfw.dat", nullptr, {"WriteTFWFile1", "N85"}},
    };
    for (const Marker& m : kMarkers) {
        const bool present = core::UpperCaseText(m.file).ends_with(".EXE") ? CompanionProgramExists(m.file)
                                                                     : ProgramFileExists(m.file);
        if (!present) continue;
        if (m.flag) *m.flag = true;
        SetVisible(m.items, true);
    }
    // These three are set either way.
    core::TheSettings().PaletteTechnique1 = ProgramFileExists("tech1.dat");
    core::TheSettings().SelectMapPalette = !ProgramFileExists("tech3.dat");
    core::TheSettings().Jpeg64 = ProgramFileExists("jpg64.dat");
}

void ReadCommandLineSwitches(const std::vector<std::string>& params)
{
    core::Startup().MmStartSwitch = core::Startup().MmControlSwitch = core::Startup().NavControlSwitch =
        core::Startup().GpsFixSwitch = false;
    if (params.empty() || core::IsBlank(params[0])) return;
    for (const std::string& p : params) {
        const std::string s = core::UpperCaseText(p);
        if (s == "/MMSTART") core::Startup().MmStartSwitch = true;
        if (s == "/MMCONTROL") core::Startup().MmControlSwitch = true;
        if (s == "/NAVCONTROL") core::Startup().NavControlSwitch = true;
        if (s == "/GPSFIX") core::Startup().GpsFixSwitch = true;
    }
}

void OpenStartupMap(StartupSteps& steps, const std::vector<std::string>& params)
{
    if (const std::string* param = FindParameter(params, ".MAP")) {
        try {
            const std::string path = ResolveParameterFile(*param, core::TheProgramFiles().MapFilePath);
            if (core::IsBlank(path))
                steps.NewBlankMap(true);
            else
                steps.OpenMap(path);
        } catch (...) {
            steps.OpenMap("");
        }
        return;
    }
    const platform::ProfileDocument ini = platform::ProfileDocument::Load(core::SettingsFilePath());
    // A first start (no last map recorded at all) shows the demo map when it is there,
    // whatever "Load Last Map" says.
    if (!ini.ValueExists(core::keys::LastMapFile.section, core::keys::LastMapFile.name)) {
        const std::string demo = UserDemoMap(
            app::FindDemoMap(),
            platform::PathFromQString(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        if (!demo.empty()) {
            QCoreApplication::processEvents();
            steps.OpenMap(demo);
            return;
        }
    }
    if (core::TheSettings().LoadLastMap) {
        QCoreApplication::processEvents();
        const std::string file = core::ReadSetting(ini, core::keys::LastMapFile);
        std::string zoom = core::Truncated(core::ReadSetting(ini, core::keys::LastMapZoom), 5);
        int x = core::ReadSetting(ini, core::keys::LastMapX);
        int y = core::ReadSetting(ini, core::keys::LastMapY);
        try {
            if (core::IsBlank(file))
                steps.NewBlankMap(true);
            else
                steps.OpenMap(file);
            if (core::TheSettings().LoadLastZoom) {
                if (zoom != "100") {
                    const double z = core::StrToInt(zoom);  // a bad text ends in the blank map below
                    if (z * core::TheMapSession().MapImageWidth * 0.01 > 32767 ||
                        z * core::TheMapSession().MapImageHeight * 0.01 > 32767) {
                        zoom = "100";
                        x = y = 0;
                    }
                    steps.SelectZoomText(zoom);
                    steps.ZoomComboChange();
                }
                if (x != 0 || y != 0) steps.ScrollMapTo(x, y);
            }
        } catch (...) {
            steps.NewBlankMap(true);
        }
        return;
    }
    if (ProgramFileExists("loadblankmap.dat")) steps.NewBlankMap(true);
}

void LoadCommandLineDataFile(StartupSteps& steps, const std::string& kind, const std::vector<std::string>& params)
{
    const std::string* param = FindParameter(params, "." + kind);
    if (!param) return;
    const std::string path = ResolveParameterFile(*param, core::TheProgramFiles().DataFilePath);
    if (core::IsBlank(path)) return;
    if (kind == "WPT") steps.ReadWaypointFile(path);
    else if (kind == "EVT") steps.ReadEventFile(path);
    else if (kind == "RTE") steps.ReadRouteFile(path);
    else if (kind == "PLT") steps.ReadTrackFile(1, path, true);
    else if (kind == "PNT") steps.ReadPointFile(1, path, true);
}

void RunSwitchActions(StartupSteps& steps)
{
    if (core::Startup().MmStartSwitch) core::RunShowingFailure([&steps] { steps.StartMovingMap(true, 0); });
    if (core::Startup().MmControlSwitch) core::RunShowingFailure([] { ShowFormByName("fmMovingMapControl"); });
    if (core::Startup().NavControlSwitch) core::RunShowingFailure([] { ShowFormByName("fmNavControl"); });
    if (core::Startup().GpsFixSwitch) core::RunShowingFailure([] { ShowFormByName("fmGPSfix"); });
}

namespace {
// What StartMainWindow set up and ShutDownMainWindow takes down again.
// No reset: what each start-up sets up and its shut-down takes down (these four)
std::unique_ptr<platform::QtDialogs> qtDialogs;
std::unique_ptr<platform::QtWalkProgress> walkProgress;  // No reset: as above
std::string callLogPath;  // No reset: as above
std::unique_ptr<RecordingStartupSteps> callLog;  // No reset: as above
// Windows opened and messages shown after start-up take their texts from it, so it
// lives until shut-down.
std::unique_ptr<platform::LanguageLibrary> language;  // No reset: as above
std::unique_ptr<core::DefaultButtonRule> defaultButtons;  // No reset: as above
}  // namespace

namespace {
// The program reads its files from its own folder: a start that cannot enter it says why
// (on the terminal too, for a start with no screen to show the box on) and ends.
void SayFolderUnusable(const std::string& folder, int error)
{
    std::fprintf(stderr, "trovim: cannot use the program folder %s: %s\n", folder.c_str(), std::strerror(error));
    platform::MessageDlg(
        "The program cannot use its folder " + platform::PathInMessage(folder) + ": " + platform::SystemReason(error),
        platform::MsgDlgType::Error, platform::mbOK);
}
}  // namespace

TfmMainForm* StartMainWindow(const ProgramStart& start)
{
    // TROVIM_CALL_LOG names a file that receives, when the program ends, the start-up and
    // shut-down calls in the order they ran (to diagnose a start that goes wrong).
    const char* logFile = std::getenv("TROVIM_CALL_LOG");
    callLogPath = logFile ? logFile : "";
    if (!callLogPath.empty()) {
        callLog = std::make_unique<RecordingStartupSteps>(StartupStepsOf());
        InstallStartupSteps(callLog.get());
    }
    StartupSteps& steps = StartupStepsOf();
    if (start.dialogs)
        platform::InstallDialogs(start.dialogs);
    else {
        qtDialogs = std::make_unique<platform::QtDialogs>();
        platform::InstallDialogs(qtDialogs.get());
    }
    walkProgress = std::make_unique<platform::QtWalkProgress>();
    platform::InstallWalkProgress(walkProgress.get());
    InstallFrameHooks();
    defaultButtons = std::make_unique<core::DefaultButtonRule>();

    const std::vector<std::string>& params = start.params;
    core::Startup().StartingUp = true;

    // The program folder, and the user's configuration folder that stands in for it
    // when it cannot be written.
    SetStartFolder(platform::PathFromQString(QDir::currentPath()));
    platform::SetUserConfigFolder(
        platform::PathFromQString(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
    core::InitProgramFolders();
    if (::chdir(platform::ExecutableFolder().c_str()) != 0) {
        SayFolderUnusable(platform::ExecutableFolder(), errno);
        return nullptr;
    }

    language = std::make_unique<platform::LanguageLibrary>();
    const std::string code = language->LoadFromFolder(platform::ExecutableFolder());
    if (!code.empty()) {
        core::TheProgramFiles().LanguageCode = core::UpperCaseText(code);
        core::TheProgramFiles().IniFileName = "trovim_" + code + ".ini";
        core::TheProgramFiles().HelpFileName = code == "esp" ? "trovimapper_esp.chm" : "trovimapper.chm";
    }
    core::TheProgramFiles().DeveloperMode = ProgramFileExists("1.dev");
    core::LoadLocalizedDefaults();
    steps.LoadDatumFile();
    steps.LoadImagePlugins();

    endOfSession.Watch();
    auto splash = std::make_unique<TSplashForm>(platform::ExecutableFolder());
    splash->show();
    QCoreApplication::processEvents();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        core::SetScreenSize(screen->geometry().width(), screen->geometry().height());
    RegisterProgramForms();
    TfmMainForm* main = CreatePermanentWindows(steps);
    mapview::MapPane& pane = app::InstallMapWindow(*main);
    ConnectMovingMapToPane(pane);
    // Client programs are answered with result 0 until the message loop runs.
    StartProgramLink();
    InstallClickNotifications(pane);
    SetWindowTogglesAtStart(*main);

    core::TheSettings().KivMCPresent = CompanionProgramExists("CreateKivMC.exe");
    if (core::TheSettings().KivMCPresent) {
        main->SetControlTag("bKivMC", 0);
        main->SetControlTag("d14", 0);
    }
    SetVisible({"bKivMC", "d14", "MapCreate1", "N76", "KivMCHelp"}, core::TheSettings().KivMCPresent);

    if (const QScreen* screen = main->screen())
        FitToolbar(screen->geometry().width(), static_cast<int>(main->logicalDpiX()));

    if (core::TheSettings().MainWindowMaximized) {
        // Also sized to the screen for displays without a window manager.
        if (const QScreen* screen = main->screen()) main->setGeometry(screen->availableGeometry());
        main->showMaximized();
    } else
        main->show();
    InitialiseObjectStores(steps);

    // The steps below that keep a setting or load the user's files run through the
    // exception handler: one that fails (a write the settings file cannot take) is shown as
    // the handler shows it and start-up goes on, for a setting that cannot be kept must not
    // keep the program from starting.
    if (ProgramFileExists("startup.html") && !endOfSession.IsRequested()) {
        splash->hide();
        core::RunShowingFailure([&steps] { steps.ShowHelpTopic("startup", "startup.html", "", false); });
        main->SetControlVisible("StartupDetails1", true);
    }
    ApplyLanguageToolbarFonts();

    const std::string settings = core::SettingsFilePath();
    if (platform::IsReadOnlyFile(settings)) platform::ClearReadOnly(settings);
    // Elevation data, profiles and the 3D export work without the 3D viewer, which Linux
    // does not have: the elevation menu and its key commands are always there (the codes
    // of "3D - Elevation Configuration", "3D - Elevation Profile", "3D - 3D Map Control"
    // and "3D - Show Elevation", entries 71, 72, 73 and 78 of the key-command table).
    steps.MarkKeyCommandsAvailable({70, 71, 72, 77});
    main->SetControlVisible("N3D1", true);
    steps.PruneMapFolderIndex();
    geodesy::NtfFranceDatumIndex = steps.FindDatumIndex("NTF France");
    core::Startup().DuzMode = core::TheSettings().TiffFullLoad = core::TheSettings().BsbFullLoad = false;
    ApplyMarkerFiles();
    if (steps.LoadRikEngine()) SetVisible({"SwedenRIKMaps1", "N31", "RIKSupportHelp1"}, true);

    if (!core::TheSettings().ToolbarVisible) core::RunShowingFailure([&steps] { steps.bHideBarClick(); });
    core::RunShowingFailure([&steps] {
        if (core::TheSettings().UserToolbarVisible)
            steps.ShowUserToolbar();
        else
            steps.HideUserToolbar();
    });
    QCoreApplication::processEvents();

    ReadCommandLineSwitches(params);
    core::RunShowingFailure([&steps, &params] { OpenStartupMap(steps, params); });
    splash.reset();

    // The start pages wait for the user: none is shown once the session is ending.
    for (const auto& [kind, page] : {std::pair{"start", "conduse.html"}, std::pair{"getstart", "getstart.html"}})
        if (!endOfSession.IsRequested())
            core::RunShowingFailure([&steps, kind = kind, page = page] { steps.ShowHelpTopic(kind, page, "", false); });
    for (const char* kind : {"WPT", "EVT", "RTE", "PLT", "PNT"})
        core::RunShowingFailure([&steps, kind, &params] { LoadCommandLineDataFile(steps, kind, params); });
    RunSwitchActions(steps);
    main->InstallLoadSubmenu();

    core::Startup().StartingUp = false;
    endOfSession.StartedUp(main);
    return main;
}

void ShutDownMainWindow()
{
    // The windows that close now end the program as much as Quit does.
    platform::BeginProgramEnd();
    endOfSession.Stop();
    StopProgramLink();
    core::FreeAllForms();
    core::FreeFileDialogs();
    platform::InstallDialogs(nullptr);
    qtDialogs.reset();
    platform::InstallWalkProgress(nullptr);
    walkProgress.reset();
    language.reset();
    defaultButtons.reset();
    if (callLog) {
        WriteCallLog(callLogPath.c_str(), callLog->Calls());
        if (&StartupStepsOf() == callLog.get()) InstallStartupSteps(nullptr);
        callLog.reset();
    }
    // What start-up joined goes with the windows it joined: no seam keeps a freed window's
    // filler (the box selection its map pane), and a next start joins them all anew.
    platform::EmptyAllSeams();
}

void EndMessageLoop()
{
    if (messageLoopRuns) QCoreApplication::exit(0);
}

int RunProgram(int argc, char** argv)
{
    core::ProgramApplication app(argc, argv);
    platform::SetExecutablePath(argc > 0 ? argv[0] : "");
    // Every unit's start values before the entry body, as each test's fresh start has
    // them: the folders, the track log's name and the receiver name characters among them.
    ResetAllState();
    ProgramStart start;
    for (int i = 1; i < argc; ++i) start.params.emplace_back(argv[i]);
    // Start-up and shut-down run outside the event loop's handler: a failure that leaves
    // them is shown as the handler shows it, and the program ends as it ends, not aborted.
    const TfmMainForm* main = nullptr;
    core::RunShowingFailure([&main, &start] { main = StartMainWindow(start); });
    // A session that ended during start-up has closed the main window already.
    int result = !main ? 1 : 0;
    if (main && main->isVisible()) {
        messageLoopRuns = true;
        result = QApplication::exec();
        messageLoopRuns = false;
    }
    core::RunShowingFailure(ShutDownMainWindow);
    return result;
}

}  // namespace app
