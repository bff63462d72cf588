// Folders whose names end (or begin) with a blank, chosen in the Configuration window, saved
// and read back by a fresh start: each comes back whole, so the program searches, loads and
// imports in the folder the user chose and not in a neighbour without the blank.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/labelled_controls.h"
#include "platform/api_link.h"
#include "tests/support/program_fixture.h"
#include "tests/support/trovim_ipc_run.h"

#include "ui_fmConfig.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <array>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct FolderSettingsBlankEnd : testsupport::DemoMapTest {};

TEST_F(FolderSettingsBlankEnd, FoldersChosenInConfigurationSurviveARestartWhole)
{
    const std::string maps = Path("maps "), data = Path(" data"), images[] = {Path("images1 "), Path("images2\t"),
                                                                              Path(" images3 "), Path("images4  ")};
    for (const std::string& folder : {maps, data, images[0], images[1], images[2], images[3]})
        fs::create_directories(folder);
    // The neighbours without the blanks hold no map: a search there answers none.
    fs::create_directories(Path("maps"));
    for (const fs::directory_entry& file : fs::directory_iterator(Path("demo")))
        fs::copy_file(file.path(), fs::path(maps) / file.path().filename());

    // Each folder picked through its box's browse button, then Save.
    platform::ScriptedDialogs& script = dialogs;
    for (const std::string& folder : {maps, data, images[0], images[1], images[2], images[3]})
        script.folderAnswers.push_back(folder);
    QTimer::singleShot(0, [] {
        auto* config = qobject_cast<app::TfmConfig*>(QApplication::activeModalWidget());
        ASSERT_TRUE(config);
        for (core::TPathEditLabel* box : {config->ui->MapFilePathEdit, config->ui->DataFilePathEdit,
                                          config->ui->cImagePath1, config->ui->cImagepath2, config->ui->cImagepath3,
                                          config->ui->cImagepath4}) {
            ASSERT_TRUE(box->BrowseButton) << box->objectName().toStdString();
            box->BrowseButton->trigger();
        }
        config->ui->bSave->click();
    });
    ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    ASSERT_TRUE(script.folderAnswers.empty());
    // A map loaded from there: its folder is where the next map dialog and the map folder
    // import start, kept over the restart too.
    script.fileAnswers.push_back({true, {maps + "/demo.map"}, 1});
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_EQ(core::TheMapSession().CurrentMapFile, maps + "/demo.map");
    ASSERT_EQ(core::TheProgramFiles().MapFileFolder, maps);

    ASSERT_TRUE(form->close());  // as the user ends it: the last folders are kept
    Restart();
    EXPECT_EQ(core::TheProgramFiles().MapFilePath, maps);
    EXPECT_EQ(core::TheProgramFiles().DataFilePath, data);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(core::TheSettings().ImageFilePaths[i], images[i]) << i;
    EXPECT_EQ(core::TheProgramFiles().MapFileFolder, maps);

    // The best map at a place of the demo map, asked for through trovim-ipc in the map folder
    // of the settings.
    QProcess ipc;
    const testsupport::IpcRun run = testsupport::RunTrovimIpc(
        ipc, QString::fromStdString(platform::DefaultApiSocketPath()), {"6007", "45.3", "-29.5", "1"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, maps + "/demo.map\n");
}

}  // namespace
