// Night vision and dimming: window colour slots, the map colours shown (derived from the
// bitmap's own table, which never changes) and the overview colour tables.
#include "images/map_image_loader.h"
#include "mapview/night_vision.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/idle_hosts.h"

#include <gtest/gtest.h>

using namespace mapview;
using images::Rgb;

namespace {

struct FakeWindows : testing_support::IdleNightVisionHost {
    SystemColours current{};
    std::vector<int> checks;
    images::Bitmap overview = images::CreateGreyDib(2, 2);
    FakeWindows()
    {
        for (std::size_t i = 0; i < current.size(); ++i)
            current[i] = {200, 100, std::uint8_t(i)};
    }
    SystemColours GetSystemColours() override { return current; }
    void SetSystemColours(const SystemColours& c) override { current = c; }
    void RestoreSystemColours() override { current = FakeWindows().current; }
    images::Bitmap* OverviewImage() override { return &overview; }
    void CheckIntensityItem(int percent) override { checks.push_back(percent); }
};

struct NightVision : ::testing::Test {
    FakeWindows windows;
    platform::ScriptedDialogs dialogs;
    void SetUp() override
    {
        InstallNightVisionHost(&windows);
        images::LoadedImageState().bitmap = images::CreateGreyDib(4, 4);
        images::LoadedImageState().bitmap.palette[7] = {50, 200, 100};
        ForgetMapPalette();
    }
    void TearDown() override
    {
        RestoreNormalColours();
        InstallNightVisionHost(nullptr);
    }
};

}  // namespace

TEST_F(NightVision, ModesRecolourWindowsAndPalettes)
{
    SetNightVisionMode(0);
    EXPECT_TRUE(NightVisionOn);
    EXPECT_EQ(windows.current[1], (Rgb{85, 0, 0}));
    EXPECT_EQ(MapDisplayPalette(images::LoadedImageState().bitmap.palette)[7], (Rgb{50, 0, 0}));
    SetNightVisionMode(2);  // from the saved colours, not from the red ones
    EXPECT_EQ(windows.current[5], (Rgb{255, 255, 255}));
    const std::uint8_t grey = (100 * 29 + 200 * 150 + 50 * 77) / 256;
    EXPECT_EQ(MapDisplayPalette(images::LoadedImageState().bitmap.palette)[7], (Rgb{grey, grey, grey}));
    EXPECT_EQ(windows.overview.palette[9], (Rgb{9, 9, 9}));

    // A newly loaded image is recoloured from its own colours.
    images::LoadedImageState().bitmap = images::CreateGreyDib(4, 4);
    images::LoadedImageState().bitmap.palette[7] = {10, 20, 30};
    ReapplyAfterImageLoad();
    EXPECT_EQ(MapDisplayPalette(images::LoadedImageState().bitmap.palette)[7].r, (30 * 29 + 20 * 150 + 10 * 77) / 256);

    RestoreNormalColours();
    EXPECT_FALSE(NightVisionOn);
    // The bitmap itself never changed colours.
    EXPECT_EQ(images::LoadedImageState().bitmap.palette[7], (Rgb{10, 20, 30}));
    EXPECT_EQ(MapDisplayPalette(images::LoadedImageState().bitmap.palette)[7], (Rgb{10, 20, 30}));
    EXPECT_EQ(windows.current[3], (Rgb{200, 100, 3}));
}

TEST_F(NightVision, DimmingAndItsSteps)
{
    SetDisplayIntensity(50);
    EXPECT_TRUE(DimmingOn);
    EXPECT_EQ(windows.current[3], (Rgb{150, 75, 2}));  // windows at 75 %: 2.25 -> 2
    EXPECT_EQ(MapDisplayPalette(images::LoadedImageState().bitmap.palette)[7], (Rgb{25, 100, 50}));

    // Night vision on after dimming: intensity back to 100, "Normal" checked.
    SetNightVisionMode(1);
    EXPECT_EQ(DisplayIntensity, 100);
    EXPECT_FALSE(DimmingOn);
    EXPECT_EQ(windows.checks.back(), 100);
    EXPECT_EQ(MapDisplayPalette(images::LoadedImageState().bitmap.palette)[7], (Rgb{0, 0, 100}));

    // Grey night vision dims window colours without making them grey.
    SetNightVisionMode(2);
    SetDisplayIntensity(50);
    EXPECT_EQ(windows.current[3], (Rgb{150, 75, 2}));
    const int grey = (100 * 29 + 200 * 150 + 50 * 77) / 256;  // 143 -> 71.5 -> 72
    EXPECT_EQ(MapDisplayPalette(images::LoadedImageState().bitmap.palette)[7], (Rgb{72, 72, 72}));
    EXPECT_EQ(grey, 143);

    DisplayIntensity = 10;
    StepDisplayIntensity();
    EXPECT_EQ(DisplayIntensity, 100);
    StepDisplayIntensity();
    EXPECT_EQ(DisplayIntensity, 90);
}

TEST_F(NightVision, TrueColourImagesWarn)
{
    images::LoadedImageState().bitmap = images::CreateRgbDib(4, 4);
    SetNightVisionMode(0);
    EXPECT_EQ(dialogs.Texts().back(), kNightVisionPaletteOnly);
    EXPECT_EQ(windows.current[0], (Rgb{192, 0, 0}));  // window colours change anyway
}

TEST_F(NightVision, ResetAndWindowsThatGoGiveTheWindowColoursBack)
{
    SetNightVisionMode(1);
    SetDisplayIntensity(50);
    ResetNightVisionState();
    EXPECT_FALSE(NightVisionOn);
    EXPECT_FALSE(DimmingOn);
    EXPECT_EQ(DisplayIntensity, 100);
    EXPECT_EQ(windows.current, FakeWindows().current);
    EXPECT_EQ(MapDisplayPalette(images::LoadedImageState().bitmap.palette)[7], (Rgb{50, 200, 100}));

    // Windows dimmed, then replaced: the old ones get their colours back and the new
    // ones' colours are the ones kept from then on.
    SetDisplayIntensity(50);
    FakeWindows next;
    next.current[3] = {1, 2, 3};
    InstallNightVisionHost(&next);
    EXPECT_EQ(windows.current, FakeWindows().current);
    SetDisplayIntensity(100);
    EXPECT_EQ(next.current[3], (Rgb{1, 2, 3}));
    ResetNightVisionState();
    InstallNightVisionHost(&windows);
}
