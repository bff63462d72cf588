// The map feature and map comment dialogs: filled from the record, written back only on
// Save, the comment's defaults kept in the settings.
#include "windows/ui/map_object_dialogs.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/labelled_controls.h"
#include "data/object_tables.h"
#include "platform/scripted_dialogs.h"
#include "ui_fmMcProperties.h"
#include "ui_fmMfProperties.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace windows::ui {
namespace {

class MapObjectDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        app::ProgramFolder = dir.path().toStdString();
        app::IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        data::MapFeatures& f = data::MapFeatureTable[5];
        f.Lat = 50, f.Lon = 10, f.Name = " MILL ", f.Comment = "Old\r\nmill", f.AttachedFile = "mill.jpg";
        data::MapComments& c = data::MapCommentTable[7];
        c.Lat = 50, c.Lon = 10, c.Text = "Map Comment 7", c.Width = 98, c.Height = 20, c.FontSize = 8;
    }
    void TearDown() override
    {
        data::MapFeatureTable[5] = data::ClearedMapFeature();
        data::MapCommentTable[7] = data::MapComments{};
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(MapObjectDialogsTest, AFeatureIsWrittenOnlyOnSave)
{
    TfmMfProperties dialog;
    dialog.Load(5);
    EXPECT_EQ(dialog.ui->Name->text(), "MILL");
    EXPECT_FALSE(dialog.ui->WpName->isEnabled());
    dialog.ui->Name->setText("WATER MILL");
    dialog.ui->cbWaypoint->setChecked(true);
    dialog.ui->WpName->setText("WATERMILL12345678");
    EXPECT_EQ(data::MapFeatureTable[5].Name, " MILL ");
    dialog.bSaveClick();
    const data::MapFeatures& f = data::MapFeatureTable[5];
    EXPECT_EQ(f.Name, "WATER MILL");
    EXPECT_EQ(f.CreateWaypoint, 1);
    EXPECT_EQ(f.WaypointName, "WATERMILL12345");  // 14 characters
    EXPECT_EQ(f.AttachedFile, "mill.jpg");
    EXPECT_DOUBLE_EQ(f.Lat, 50);
}

TEST_F(MapObjectDialogsTest, ACommentAndItsDefaults)
{
    TfmMcProperties dialog;
    dialog.Load(7);
    dialog.ui->McWidth->setValue(130);
    dialog.ui->mcBold->setChecked(true);
    dialog.ui->Comment->setText("  Ford  ");
    dialog.bSaveClick();
    const data::MapComments& c = data::MapCommentTable[7];
    EXPECT_EQ(c.Text, "Ford");
    EXPECT_EQ(c.Width, 130);
    EXPECT_EQ(c.FontStyle, 1);
    dialog.bDefaultClick();
    EXPECT_EQ(app::CommentDefaults.Width, 130);
    EXPECT_EQ(app::ReadIniInteger("Map Comment", "Font Style", 0), 1);
    EXPECT_EQ(dialogs.Texts().back(), "Current Settings Saved as the Default");
}

}  // namespace
}  // namespace windows::ui
