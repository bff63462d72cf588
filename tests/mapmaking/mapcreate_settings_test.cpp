// The map-creation settings file: defaults without a file, the buffer size rules, the
// adjustment values and the feature window's page and neighbourhood.
#include "mapmaking/mapcreate_settings.h"

#include "core/globals.h"
#include "mapmaking/feature_edit_state.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mapmaking {
namespace {

class MapCreateSettingsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        // The base class sets up first; the program folder then points at the test's own folder,
        // so the tests use a settings file there.
        core::TheProgramFiles().ProgramFolder = folder.string();
    }
};

TEST_F(MapCreateSettingsTest, DefaultsAndSaveCreateTheFile)
{
    const MapCreateConfig config = ReadMapCreateConfig();
    EXPECT_EQ(config.folder, "");
    EXPECT_EQ(config.bufferSize, "256000");
    ASSERT_TRUE(StoreMapCreateConfig({"/opt/mc", "/media/cdrom", "1000"}));
    // The lines end in CR LF, and the size is kept as typed.
    EXPECT_EQ(ReadFile(MapCreateSettingsFile()),
              "[Main]\r\nMapCreate Software Path=/opt/mc\r\nMapCreate CD Drive=/media/cdrom\r\n"
              "MapCreate Buffer Size=1000\r\n");
    ApplyMapCreateConfig(FeatureEdit(), ReadMapCreateConfig());
    EXPECT_EQ(FeatureEdit().MapCreateBufferSize, 128000);  // stored as typed, used as at least 128000
    EXPECT_EQ(FeatureEdit().MapCreateDrive, "/media/cdrom");
}

// The same text is treated in two ways: saving refuses it with a message and creates no file,
// while reading falls back to 256000.
TEST_F(MapCreateSettingsTest, ABufferSizeThatIsNoIntegerIsRefusedAndReadsAs256000)
{
    EXPECT_FALSE(StoreMapCreateConfig({"/opt/mc", "", "12k"}));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Memory Buffer Size: '12k' is not a valid integer value"});
    EXPECT_FALSE(std::filesystem::exists(MapCreateSettingsFile()));
    EXPECT_EQ(BufferSizeFromText("12k"), 256000);
    EXPECT_EQ(BufferSizeFromText(""), 256000);
    EXPECT_EQ(BufferSizeFromText("300000"), 300000);
}

TEST_F(MapCreateSettingsTest, AdjustmentAndWindowValues)
{
    WriteAdjustTexts("12.9", "-3.5");
    LoadMapCreateSettings(FeatureEdit());
    // Fractions are cut towards zero, so 12.9 gives 12 and -3.5 gives -3, not -4.
    EXPECT_EQ(FeatureEdit().EastingAdjust, 12);
    EXPECT_EQ(FeatureEdit().NorthingAdjust, -3);
    EXPECT_EQ(AdjustValue("abc"), 0);
    EXPECT_EQ(FeatureEdit().MapCreateFolder, "");

    // Nothing has been stored yet, so this is the default page.
    EXPECT_EQ(ReadMapTypePage(), 0);
    WriteMapTypePage(1);
    EXPECT_EQ(ReadMapTypePage(), 1);
    int cols = 0, rows = 0;
    ReadNeighbourCounts(cols, rows);
    // The default is one column, which replaces the 0 passed in.
    EXPECT_EQ(cols, 1);
    WriteNeighbourCounts(3, 2);
    ReadNeighbourCounts(cols, rows);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
}

}  // namespace
}  // namespace mapmaking
