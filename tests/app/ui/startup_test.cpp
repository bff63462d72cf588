// Start-up: the command-line switches and files, the last map with its zoom, the tool-bar
// fit, the order of the store initialisers and of the permanent windows, marker files.
#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "app/ui/startup.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "app/ui/startup_steps.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The steps run nothing but the creation of the windows (as the program's own): the
// stores, maps and files are only recorded.
struct WindowsOnlySteps : app::IdleStartupSteps {
    // Each override hands its call to the program's own steps; a step not overridden here stays
    // with the idle base. The fixture wraps this object in a recorder, so a forwarded call both
    // runs and appears in Calls().
    QWidget* CreateForm(const std::string& name) override { return app::ProgramStartupSteps().CreateForm(name); }
    void CreateFileDialogs() override { app::ProgramStartupSteps().CreateFileDialogs(); }
    void ReadConfiguration(app::TfmMainForm& main) override { app::ProgramStartupSteps().ReadConfiguration(main); }
    void BuildUserToolbar(app::TfmMainForm& form) override { app::ProgramStartupSteps().BuildUserToolbar(form); }
};

// Every test works in its own temporary folder with scripted dialogs and recorded steps.
// windowsOnly must stay declared before steps: members are built in declaration order, and steps
// is built from it.
struct StartupFixture : ::testing::Test {
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    std::string folder;
    WindowsOnlySteps windowsOnly;
    app::RecordingStartupSteps steps{windowsOnly};

    // The reset runs before the folders and steps are set, so nothing left by an earlier test is
    // mixed with what this one sets up.
    void SetUp() override
    {
        app::ResetAllState();
        folder = dir.path().toStdString();
        core::TheProgramFiles().ProgramFolder = folder;
        core::TheProgramFiles().IniFileName = "trovim.ini";
        // Both configured folders share one path, which is not created here; a test that needs a
        // file found there has to make the folder first.
        core::TheProgramFiles().DataFilePath = core::TheProgramFiles().MapFilePath = folder + "/configured";
        app::SetStartFolder(folder);
        platform::SetExecutableFolder(folder);
        app::InstallStartupSteps(&steps);
    }
    // The installed pointer refers to a member of this fixture, so it is taken out before the
    // fixture is destroyed.
    void TearDown() override
    {
        app::InstallStartupSteps(nullptr);
        app::SetStartFolder("");
        app::ResetAllState();
    }
    // Makes an empty file and gives its full path, the form in which the recorded calls name it. A
    // folder within the name must already exist, because opening a file does not create one.
    std::string Touch(const std::string& name)
    {
        QFile f(dir.filePath(QString::fromStdString(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName().toStdString();
    }
    // The kinds are asked for in this fixed order, so the recorded calls follow it and not the
    // order of the parameters. MAP is absent because OpenStartupMap deals with the map.
    void LoadDataFiles(const std::vector<std::string>& params)
    {
        for (const char* kind : {"WPT", "EVT", "RTE", "PLT", "PNT"}) app::LoadCommandLineDataFile(steps, kind, params);
    }
    // The zoom is taken as text so that a case can store one that is not a number.
    void WriteLastMap(const std::string& zoom)
    {
        platform::ProfileDocument ini;
        ini.WriteString("System", "Last Map File", "/maps/a.map");
        ini.WriteString("System", "Last Map Zoom", zoom);
        ini.WriteInteger("System", "Last Map X", 10);
        ini.WriteInteger("System", "Last Map Y", 20);
        ini.Save(core::SettingsFilePath());
    }
};

}  // namespace

TEST_F(StartupFixture, SwitchesAreWholeParametersWithoutRegardToCase)
{
    struct Case {
        std::vector<std::string> params;
        bool mmStart, mmControl, navControl, gpsFix;
    };
    const Case cases[] = {
        {{"/mmstart", "/GPSFIX"}, true, false, false, true},
        {{"x.map", "/MMControl", "/NAVCONTROL"}, false, true, true, false},
        {{"/MMSTARTX", "MMSTART"}, false, false, false, false},
        {{"", "/MMSTART"}, false, false, false, false},  // a blank first parameter: no switches
    };
    // The flags live on between cases, so each read has to clear them too: the second case expects
    // MmStartSwitch false just after the first has set it.
    for (const Case& c : cases) {
        app::ReadCommandLineSwitches(c.params);
        EXPECT_EQ(core::Startup().MmStartSwitch, c.mmStart);
        EXPECT_EQ(core::Startup().MmControlSwitch, c.mmControl);
        EXPECT_EQ(core::Startup().NavControlSwitch, c.navControl);
        EXPECT_EQ(core::Startup().GpsFixSwitch, c.gpsFix);
    }
}

TEST_F(StartupFixture, CommandLineFilesLoadFirstOfEachKind)
{
    // One name serves two kinds: ".MAP" inside it makes OpenStartupMap take it, and its ".WPT"
    // ending makes it the waypoint file as well.
    const std::string both = Touch("MY.MAP.WPT");
    const std::string x = Touch("x.plt");
    Touch("y.plt");
    // The blank first parameter turns the switches off but not the files, so "/MMSTART" is ignored
    // while the names after it still load. Of the two tracks only x.plt, the first, is read.
    const std::vector<std::string> params{"", "/MMSTART", "MY.MAP.WPT", "x.plt", "y.plt"};
    app::ReadCommandLineSwitches(params);
    app::OpenStartupMap(steps, params);
    LoadDataFiles(params);
    EXPECT_FALSE(core::Startup().MmStartSwitch);
    EXPECT_EQ(steps.Calls(), (std::vector<std::string>{"OpenMap(" + both + ")", "ReadWaypointFile(" + both + ")",
                                                              "ReadTrackFile(1," + x + ",1)"}));
}

TEST_F(StartupFixture, FileFoundByNameInTheConfiguredFolderOrReported)
{
    QDir().mkpath(QString::fromStdString(core::TheProgramFiles().DataFilePath));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement.
    QFile(QString::fromStdString(core::TheProgramFiles().DataFilePath + "/route.rte")).open(QIODevice::WriteOnly);
    // The first path does not exist as given, but its bare name is found in the configured folder,
    // and that path is what the reader receives. The second is found nowhere, so it gives a
    // message and no reader call.
    LoadDataFiles({"/elsewhere/route.rte", "gone.evt"});
    EXPECT_EQ(steps.Calls(),
              std::vector<std::string>{"ReadRouteFile(" + core::TheProgramFiles().DataFilePath + "/route.rte)"});
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Parameter -  gone.evt  -  not found"});
}

TEST_F(StartupFixture, MissingCommandLineMapGivesTheBlankMap)
{
    app::OpenStartupMap(steps, {"lost.map"});
    EXPECT_EQ(steps.Calls(), std::vector<std::string>{"NewBlankMap(1)"});
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Parameter -  lost.map  -  not found"});
}

TEST_F(StartupFixture, LastMapReopensWithItsZoomAndPosition)
{
    struct Case {
        std::string zoom;
        int imageWidth;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"200", 1000, {"OpenMap(/maps/a.map)", "SelectZoomText(200)", "ZoomComboChange()", "ScrollMapTo(10,20)"}},
        // 400 % of 10000 pixels exceeds what a scroll position can hold: 100 %, no scroll.
        {"400", 10000, {"OpenMap(/maps/a.map)", "SelectZoomText(100)", "ZoomComboChange()"}},
        {"abc", 1000, {"OpenMap(/maps/a.map)", "NewBlankMap(1)"}},
        {"100", 1000, {"OpenMap(/maps/a.map)", "ScrollMapTo(10,20)"}},
    };
    // Both settings are needed: one reopens the map, the other brings back its zoom.
    core::TheSettings().LoadLastMap = core::TheSettings().LoadLastZoom = true;
    for (const Case& c : cases) {
        WriteLastMap(c.zoom);
        // The recorded OpenMap loads no image, so the width that the zoom is checked against is
        // set by hand. At 200 % a width of 1000 gives 2000 pixels, which fits, and the stored
        // position is used.
        core::TheMapSession().MapImageWidth = c.imageWidth;
        // The recorder keeps adding to its list, so it is emptied to compare this case's calls
        // alone.
        steps.ClearCalls();
        app::OpenStartupMap(steps, {});
        EXPECT_EQ(steps.Calls(), c.calls) << c.zoom;
    }
    // No map opener yet: the name survives for the next start.
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, "/maps/a.map");
}

TEST_F(StartupFixture, FirstStartOpensTheUsersCopyOfTheDemoMap)
{
    // The demo beside the program; the user's data folder elsewhere.
    QTemporaryDir data;
    // Sends the user's data folder into the temporary one for as long as this object lives, so it
    // must outlast both the copying and the path lookup below.
    const testsupport::UserFoldersIn userFolders(data.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath("demo"));
    for (const char* name : {"demo/demo.map", "demo/demo.png"}) Touch(name);
    app::OpenStartupMap(steps, {});
    const QString copy = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/demo/demo.map";
    // Checks that the redirection worked, so that the copy did not land in the real user's folder.
    EXPECT_TRUE(copy.startsWith(data.path()));
    EXPECT_EQ(steps.Calls(), std::vector<std::string>{"OpenMap(" + copy.toStdString() + ")"});
    EXPECT_TRUE(QFile::exists(copy));
    // The map's image has to be copied along with it, as the map is opened from the new place.
    EXPECT_TRUE(QFile::exists(QFileInfo(copy).dir().filePath("demo.png")));
}

TEST_F(StartupFixture, WithoutLastMapTheMarkerGivesTheBlankMap)
{
    core::TheSettings().LoadLastMap = false;
    app::OpenStartupMap(steps, {});
    // With no last map wanted, no demo and no marker, nothing is opened at all. The same call
    // gives the blank map once the marker exists.
    EXPECT_TRUE(steps.Calls().empty());
    Touch("LoadBlankMap.dat");
    app::OpenStartupMap(steps, {});
    EXPECT_EQ(steps.Calls(), std::vector<std::string>{"NewBlankMap(1)"});
}

TEST_F(StartupFixture, ToolbarFitHidesByEffectiveWidth)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(app::FitToolbar(700, 96), (V{"bNameSearch", "d15", "bKivMC", "d14"}));
    EXPECT_EQ(app::FitToolbar(680, 96), (V{"bIndexMap", "d12", "bNameSearch", "d15", "bKivMC", "d14"}));
    // The width is scaled to 96 dots per inch: 960 * 96 / 120 = 768, wide enough to keep
    // bNameSearch, which goes at 700.
    EXPECT_EQ(app::FitToolbar(960, 120), (V{"bKivMC", "d14"}));
    // Each call leaves its own width behind, so this is checked before the 1024 call replaces it.
    EXPECT_EQ(core::Startup().EffectiveScreenWidth, 768);
    EXPECT_TRUE(app::FitToolbar(1024, 96).empty());
}

TEST_F(StartupFixture, StoresAndPermanentWindowsInOrder)
{
    // The steps create windows by name alone, so the names are registered first.
    app::RegisterProgramForms();
    app::TfmMainForm* main = app::CreatePermanentWindows(steps);
    app::InitialiseObjectStores(steps);
    // The user tool bar is built straight after the main window and before the other windows, and
    // the stores are cleared once all the windows exist. Within the stores, each Init call comes
    // before the Clear of the same lists.
    EXPECT_EQ(steps.Calls(),
              (std::vector<std::string>{
                  "CreateForm(fmMainForm)", "BuildUserToolbar()", "CreateForm(fmMapView)", "CreateForm(fmZoom)",
                  "CreateForm(fmMapAdv)", "CreateForm(fmDistanceDisplay)", "CreateForm(fmTrackReplay)",
                  "CreateForm(fmNMEAout)", "CreateForm(fmPointControl)", "CreateForm(fmTrackControl)",
                  "CreateForm(fmIcons)", "CreateForm(Dm1)", "CreateForm(fmConfig)", "CreateForm(fmRoutes)",
                  "CreateForm(fmGPSstop)", "ClearWaypoints(1)", "ClearEvents()", "ClearRoutes()",
                  "InitTrackLists()", "InitTrackFlags()", "ClearAllTracks(1)", "InitMapTrackLists()",
                  "ClearAllMapTracks()", "InitPointSetLists()", "ClearAllPointSets(1)", "InitMapPointSetLists()",
                  "ClearAllMapPointSets()"}));
    EXPECT_EQ(main, app::fmMainForm);
    // Windows are found without regard to case: this one was created as fmGPSstop.
    EXPECT_TRUE(core::FormExists("FMGPSSTOP"));

    // Reading only sets the flags; RunSwitchActions then shows the windows they ask for.
    app::ReadCommandLineSwitches({"/MMCONTROL"});
    app::RunSwitchActions(steps);
    // Until the window is built the switch says it is not available; no empty window shows.
    ASSERT_TRUE(core::FormExists("fmMovingMapControl"));
    // Shown (docked into the main window's right-hand panel when "Dock Controls" is on).
    EXPECT_FALSE(core::FindForm("fmMovingMapControl")->isHidden());
    // Freeing the windows must also clear the global pointer. The local main is not to be used
    // from here on.
    core::FreeAllForms();
    EXPECT_EQ(app::fmMainForm, nullptr);
}

TEST_F(StartupFixture, MarkerFilesSwitchOptionsOn)
{
    // ApplyMarkerFiles is given no window, so one is built beforehand to be asked afterwards which
    // controls are wanted.
    app::TfmMainForm main;
    Touch("TIFFULL.DAT");
    Touch("tech3.dat");
    Touch("duz.dat");
    Touch("img2kvf");  // a companion program without the Windows extension
    app::ApplyMarkerFiles();
    EXPECT_TRUE(core::TheSettings().TiffFullLoad);
    EXPECT_TRUE(core::Startup().DuzMode);
    // These options have no marker in the folder and must stay off; tech3.dat in particular does
    // not turn on PaletteTechnique1.
    EXPECT_FALSE(core::TheSettings().BsbFullLoad);
    EXPECT_FALSE(core::TheSettings().SelectMapPalette);
    EXPECT_FALSE(core::TheSettings().PaletteTechnique1);
    EXPECT_FALSE(core::TheSettings().Jpeg64);
    EXPECT_EQ(main.ControlWanted("N81"), 1);
    EXPECT_EQ(main.ControlWanted("RunImg2Kvfprogram1"), 1);
    // A control that no marker here speaks for answers -1, as against 1 for one switched on.
    EXPECT_EQ(main.ControlWanted("MultiTrack1"), -1);
}
