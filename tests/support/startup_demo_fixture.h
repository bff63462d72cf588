// The main window as start-up builds it (program forms registered, permanent windows, object
// stores) in a fresh program folder, with the demo map loaded through "Load Map" and the
// questions answered by a script. OnNext works the next modal window as a user would.
#pragma once

#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testsupport {

class StartupDemoMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        platform::SetExecutableFolder(programDir.path().toStdString());
        core::TheProgramFiles().ProgramFolder = programDir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        app::RegisterProgramForms();
        form = app::CreatePermanentWindows();
        app::InstallMapWindow(*form);
        form->resize(900, 700);
        form->show();
        app::InitialiseObjectStores();
        dialogs.AcceptFile(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map");
        ASSERT_TRUE(core::RunCommand("LoadMapClick"));
        ASSERT_TRUE(core::TheMapSession().MapLoaded);
        dialogs.asked.clear();
    }
    void TearDown() override
    {
        core::FreeAllForms();
        core::FreeFileDialogs();
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    // Runs act on the next modal window of the class once its event loop runs.
    template <class Dialog>
    static void OnNext(std::function<void(Dialog&)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "another window is in front";
            act(*dialog);
        });
    }
    std::string DataPath(const char* name) const { return dataDir.filePath(name).toStdString(); }

    QTemporaryDir programDir, dataDir;
    platform::ScriptedDialogs dialogs;
    app::TfmMainForm* form = nullptr;
};

}  // namespace testsupport
