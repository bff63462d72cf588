// The key rows and per-window key families write the names and values the settings file
// has always had, and read them back from a file written by hand.
#include "core/settings_keys.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "platform/profile_file.h"
#include "tests/support/settings_fixture.h"

namespace {

TEST_F(SettingsFolderTest, MapBookWindowKeysAreTheFilesNames)
{
    // As a map-book window keeps them: the choice of a map, then its place when it closes.
    const core::MapBookWindowKeys finder = core::MapBookWindow("DUZ Find");
    const core::TrackBoxKeys track = core::TrackBoxes("QMB Track");
    core::WriteSetting(finder.MapPath, "/maps");
    core::WriteSetting(finder.LastMap, "/maps/sheet.map");
    core::WriteSetting(finder.Place.Left, 40);
    core::WriteSetting(finder.Place.Top, -7);
    core::WriteSetting(track.Number, 3);
    core::WriteSetting(track.Width, 2);
    core::WriteSetting(track.Color, 255);
    EXPECT_EQ(ReadFile(iniPath), "[DUZ Find]\r\nMap Path=/maps\r\nLast Map=/maps/sheet.map\r\nLeft=40\r\nTop=-7\r\n\r\n"
                                 "[QMB Track]\r\nTrack No=3\r\nTrack Width=2\r\nTrack Color=255\r\n");

    // An absent key reads as the window's default.
    const core::MapBookWindowKeys other = core::MapBookWindow("QMB Find");
    const core::TrackBoxKeys fresh = core::TrackBoxes("DUZ Track");
    EXPECT_EQ(core::ReadSetting(other.LastMap), "");
    EXPECT_EQ(core::ReadSetting(other.Place.Left), 100);
    EXPECT_EQ(core::ReadSetting(other.Place.Top), 100);
    EXPECT_EQ(core::ReadSetting(fresh.Number), 1);
    EXPECT_EQ(core::ReadSetting(fresh.Width), 1);
    EXPECT_EQ(core::ReadSetting(fresh.Color), 0xFF0000);

    // The map folder of an import window.
    core::WriteSetting(core::ImportMapFolder("BSB Map Import"), "/charts");
    EXPECT_EQ(core::ReadIniString("BSB Map Import", "Map File Path", ""), "/charts");
}

TEST_F(SettingsFolderTest, ToolbarKeysReadAFileWrittenByHandAndWriteItsNames)
{
    const platform::ProfileDocument stored =
        platform::ProfileDocument::FromText("[Toolbar]\r\nPosition=Right\r\nFlow to Next Line=0\r\nFlat Buttons=0\r\n");
    EXPECT_EQ(core::ReadSetting(stored, core::keys::ToolbarPosition), "Right");
    EXPECT_FALSE(core::ReadSetting(stored, core::keys::ToolbarFlow));
    EXPECT_FALSE(core::ReadSetting(stored, core::keys::ToolbarFlat));

    const platform::ProfileDocument empty;
    EXPECT_EQ(core::ReadSetting(empty, core::keys::ToolbarPosition), "Top");
    EXPECT_TRUE(core::ReadSetting(empty, core::keys::ToolbarFlow));
    EXPECT_TRUE(core::ReadSetting(empty, core::keys::ToolbarFlat));

    platform::ProfileDocument written;
    core::WriteSetting(written, core::keys::ToolbarPosition, "Left");
    core::WriteSetting(written, core::keys::ToolbarFlow, true);
    core::WriteSetting(written, core::keys::ToolbarFlat, false);
    EXPECT_EQ(written.Text(), "[Toolbar]\r\nPosition=Left\r\nFlow to Next Line=1\r\nFlat Buttons=0\r\n");
}

}  // namespace
