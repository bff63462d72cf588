// The function key assignments window: captions offered, unknown and unavailable
// bindings, and what Save and Cancel store.
#include "app/program_state.h"
#include "core/globals.h"
#include "core/key_commands.h"
#include "core/settings_store.h"
#include "app/ui/function_keys_form.h"
#include "app/ui/main_form.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FunctionKeysFixture : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override
    {
        app::ResetAllState();
        core::InitKeyCommandTable();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
    }
    void TearDown() override { app::ResetAllState(); }
};

TEST_F(FunctionKeysFixture, BindingsShownAndSaved)
{
    core::TheSettings().FunctionKeyCommands[2] = 999;  // no such command
    core::TheSettings().FunctionKeyCommands[3] = 70;   // "3D - Elevation Configuration": not offered
    core::TheSettings().FunctionKeyCommands[4] = 61;
    app::TfmFKeys form;
    EXPECT_EQ(form.cFK[2]->currentText(), "Unassigned");
    EXPECT_EQ(form.cFK[3]->currentText(), "3D - Elevation Configuration");
    EXPECT_EQ(form.cFK[4]->currentText(), "Other - Zoom 100%");
    EXPECT_EQ(form.cFK[12]->currentText(), " Unassigned");  // code 0 is the table's first entry
    // Unavailable commands are not offered to the other keys.
    EXPECT_LT(form.cFK[5]->findText("3D - Elevation Configuration"), 0);
    EXPECT_GE(form.cFK[5]->findText("Other - Zoom 100%"), 0);

    // Cancel stores nothing.
    form.cFK[5]->setCurrentText("Other - Zoom 100%");
    form.bCancelClick();
    EXPECT_EQ(core::TheSettings().FunctionKeyCommands[5], 0);
    EXPECT_EQ(core::ReadIniInteger("Function Keys", "F5", -1), -1);

    // Two keys may hold the same command; the unknown binding is stored as 0.
    form.bSaveClick();
    EXPECT_EQ(core::ReadIniInteger("Function Keys", "F2", -1), 0);
    EXPECT_EQ(core::ReadIniInteger("Function Keys", "F3", -1), 70);
    EXPECT_EQ(core::ReadIniInteger("Function Keys", "F4", -1), 61);
    EXPECT_EQ(core::ReadIniInteger("Function Keys", "F5", -1), 61);
    EXPECT_EQ(core::ReadIniInteger("Function Keys", "F12", -1), 0);
    EXPECT_EQ(core::TheSettings().FunctionKeyCommands[2], 0);
    EXPECT_EQ(core::TheSettings().FunctionKeyCommands[5], 61);
}

using FunctionKeysWindowTest = testsupport::ProgramTest;

// The list is sorted without regard to case: "lat-Lon" comes before "Other".
TEST_F(FunctionKeysWindowTest, CommandsListedInAlphabeticalOrderIgnoringCase)
{
    int latLon = -1, otherGrid = -1, unassigned = -1;
    OnNext<app::TfmFKeys>([&](app::TfmFKeys& keys) {
        latLon = keys.cFK[7]->findText("Other - Show/Hide lat-Lon Grid");
        otherGrid = keys.cFK[7]->findText("Other - Show/Hide Other Grid");
        unassigned = keys.cFK[7]->findText(" Unassigned");
        keys.bCancelClick();
    });
    form->Item("AssignFunctionKeys1")->trigger();
    ASSERT_GE(latLon, 0);
    ASSERT_GE(otherGrid, 0);
    EXPECT_LT(latLon, otherGrid);
    EXPECT_EQ(unassigned, 0);
}

}  // namespace
