// The main window as its constructor builds it from the menu, tool-bar and file-panel
// tables, in a fresh program folder, without the start-up that then shows, hides, checks
// and labels its items by the settings and the files present: for the tests of those
// tables only. A test that needs the main window as the program has it starts the program
// (tests/support/program_fixture.h).
#pragma once

#include "app/program_state.h"
#include "core/ui/form_registry.h"
#include "app/ui/form_catalogue.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class MainFormAsBuiltTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FreeAllForms();
        // The commands of every folder, without their windows: a command that opens a
        // window says it is not available.
        core::ClearCommands();
        app::RegisterProgramForms();
        core::ForgetFormClasses();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        form = std::make_unique<app::TfmMainForm>();
    }
    void TearDown() override
    {
        form.reset();
        core::FreeAllForms();
        core::ForgetFormClasses();
        app::ResetAllState();
    }

    QTemporaryDir dir;
    std::unique_ptr<app::TfmMainForm> form;
};

}  // namespace testsupport
