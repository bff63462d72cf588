// A main window in a fresh program folder, with every program-wide state and window
// registration reset before and after it.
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

class MainFormTest : public ::testing::Test {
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
