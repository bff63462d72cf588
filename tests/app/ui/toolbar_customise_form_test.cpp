// The tool bar customisation window: closing it writes back what it shows, so every
// stored choice of place and look survives a visit, and the buttons edited are stored.
#include "app/program_state.h"
#include "app/ui/toolbar_customise_form.h"

#include "core/globals.h"
#include "core/key_commands.h"
#include "core/settings_store.h"
#include "platform/profile_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test works on its own settings file in a temporary folder. Store fills that file, a window
// built afterwards shows its values and writes them back on closing, and Stored reads the result
// for the checks. Store therefore has to run before the window is constructed; the colour test
// skips it and opens the window without a prepared file.
struct CustomiseFixture : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        core::InitKeyCommandTable();
    }
    void TearDown() override { app::ResetAllState(); }
    void Store(const char* position, bool flow, bool flat)
    {
        platform::ProfileDocument ini;
        // An entry outside the tool bar's section, to prove that closing the window leaves the
        // rest of the file alone.
        ini.WriteString("Other", "Kept", "yes");
        ini.WriteString("Toolbar", "Position", position);
        ini.WriteBool("Toolbar", "Flow to Next Line", flow);
        ini.WriteBool("Toolbar", "Flat Buttons", flat);
        // The file holds the command's number, while Entries holds what FindKeyCommand returns for
        // it, so the checks convert 61 first.
        ini.WriteInteger("Toolbar", "1", 61);
        ini.Save(core::SettingsFilePath());
    }
    // Loads from disk at each call, so a check sees what was really saved.
    platform::ProfileDocument Stored() { return platform::ProfileDocument::Load(core::SettingsFilePath()); }
};

}  // namespace

TEST_F(CustomiseFixture, EveryPlaceAndLookSurvivesOpeningAndClosing)
{
    for (const char* position : {"Top", "Bottom", "Left", "Right"})
        for (bool look : {false, true}) {
            // Flow and flat get opposite values, so swapping the two settings would fail: look
            // false stores flow off and flat on.
            Store(position, look, !look);
            {
                app::TfmCustToolbar window;
                window.accept();
            }
            const core::UserToolbarSettings s = core::ReadUserToolbarSettings(Stored());
            EXPECT_EQ(s.Position, position);
            EXPECT_EQ(s.Flow, look) << position;
            EXPECT_EQ(s.Flat, !look) << position;
            EXPECT_EQ(s.Entries, std::vector<int>{core::FindKeyCommand(61)});
            EXPECT_EQ(Stored().ReadString("Other", "Kept", ""), "yes");
        }
}

TEST_F(CustomiseFixture, AddedButtonAndChangedLookAreStoredOnClose)
{
    Store("Top", true, true);
    {
        app::TfmCustToolbar window;
        window.cTbPosition->setCurrentIndex(3);
        window.cTbFlat->setChecked(false);
        window.avList->setCurrentRow(0);  // the separator
        // With no current row the new button goes to the end: the separator, entry 1, follows
        // command 61.
        window.curList->setCurrentRow(-1);
        window.bAddClick();
        window.reject();  // closing by the window's frame stores as well
    }
    const core::UserToolbarSettings s = core::ReadUserToolbarSettings(Stored());
    EXPECT_EQ(s.Position, "Right");
    EXPECT_FALSE(s.Flat);
    EXPECT_EQ(s.Entries, (std::vector<int>{core::FindKeyCommand(61), 1}));
}

TEST_F(CustomiseFixture, BothListsDrawSmallItemsWhiteOnNavyWhenChosen)
{
    app::TfmCustToolbar window;
    for (QListWidget* list : {window.avList, window.curList}) {
        EXPECT_EQ(list->font().pointSize(), 8) << list->objectName().toStdString();
        EXPECT_FALSE(list->font().bold());
        // Qt keeps separate colours for active and inactive windows, so the chosen row must be
        // checked in both.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(list->palette().color(group, QPalette::Base), QColor(Qt::white));
            EXPECT_EQ(list->palette().color(group, QPalette::Highlight), QColor(0, 0, 128));
            EXPECT_EQ(list->palette().color(group, QPalette::HighlightedText), QColor(Qt::white));
        }
    }
}
