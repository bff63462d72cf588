// The registry of image readers: which reader an extension gets, in any case, what no
// built-in kind takes, and that the loader keeps one reader open at a time.
#include "images/image_reader.h"
#include "images/map_image_loader.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include "tests/support/idle_hosts.h"

using namespace images;

namespace {

struct Registry : ::testing::Test {
    testing_support::IdleImageHost host;
    void SetUp() override { InstallMapImageHost(&host); }
    void TearDown() override
    {
        ResetState();
        InstallMapImageHost(nullptr);
    }
};

}  // namespace

TEST_F(Registry, ExtensionsPickTheirKindInAnyCase)
{
    const struct {
        const char* extension;
        std::optional<ImageKind> kind;
    } cases[] = {
        {".bmp", ImageKind::Picture},   {".Jpg", ImageKind::Picture},  {".PNG", ImageKind::Picture},
        {".gif", ImageKind::Picture},   {".xxx", ImageKind::NamedSize}, {".kvf", ImageKind::Kvf},
        {".KVF2", ImageKind::Kvf2},     {".tif", ImageKind::Tiff},      {".kap", ImageKind::Chart},
        {".NOS", ImageKind::Chart},     {".no1", ImageKind::Chart},     {".Sid", ImageKind::MrSid},
        {".rml", ImageKind::Rml},       {".HDR", ImageKind::Rml},       {".nzt", ImageKind::NzTopo},
        {".Rik", ImageKind::Rik},
        {".ecw", ImageKind::Ecw},       {".ECWP", ImageKind::Ecw},
        // No built-in kind: the loader shows "not supported" for these.
        {".tiff", ImageKind::Tiff},        {".kv", std::nullopt},          {".jpeg", ImageKind::Picture},
        {".abc", std::nullopt},         {"", std::nullopt},             {"tif", std::nullopt},
        {".N", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<ImageReader> reader = CreateImageReader(c.extension);
        EXPECT_EQ(reader ? std::optional(reader->Kind()) : std::nullopt, c.kind) << c.extension;
    }
}

TEST_F(Registry, ExtensionIsTheFileNamesLastPart)
{
    EXPECT_EQ(ImageExtension("/maps/bay.v2/chart.Kap"), ".KAP");
    EXPECT_EQ(ImageExtension("/maps/bay.v2/chart"), "");
    EXPECT_EQ(ImageExtension("map.tar.gz"), ".GZ");
}

// Every load replaces the one open reader, whichever kind opens next.
TEST_F(Registry, OneReaderIsOpenAtATime)
{
    platform::ScriptedDialogs dialogs;
    ASSERT_TRUE(LoadMapImage("64x32.xxx", false, 0));
    ASSERT_TRUE(LoadedImageState().reader);
    EXPECT_EQ(LoadedImageState().reader->Kind(), ImageKind::NamedSize);

    ASSERT_TRUE(LoadMapImage("30x20.xxx", false, 0));
    ASSERT_TRUE(LoadedImageState().reader);
    EXPECT_EQ(LoadedImageState().bitmap.width, 30);

    ASSERT_TRUE(LoadMapImage("newblank", false, 0));
    EXPECT_FALSE(LoadedImageState().reader);
}
