// Night vision and display intensity: the red, blue or grey colour modes and dimming of
// this program's own window colours (20 system-colour slots, applied by the window side
// to the application palette only) and of the colour tables of the map and overview
// images, re-applied after every image load.
#pragma once

#include "images/bitmap.h"
#include "images/colour_mode.h"

#include <array>

namespace mapview {

extern bool NightVisionOn;
extern int NightVisionMode;  // 0 red, 1 blue, 2 grey
extern bool DimmingOn;
extern int DisplayIntensity;  // percent, 100 normal

// The level of each of the 20 window colour slots in night vision.
extern const std::array<int, 20> NightSystemColours;
using SystemColours = std::array<images::Rgb, 20>;

images::ColourMode CurrentColourMode();
// The intensity of the window colours for a map intensity: they dim half as much.
int WindowIntensity(int mapPercent);
bool ColourModeActive();
// The map's colours are never changed in the bitmap: the renderer applies the one colour
// mode at paint time, so re-reads, zooms and new maps cannot lose it. An 8-bit bitmap is
// shown with its own table through this; 24-bit views of KVF2, ECW and MrSID images get
// the line treatment of images::Kvf2ApplyColourMode.
images::Palette MapDisplayPalette(const images::Palette& own);
bool RecolouredLineByLine();

// What night vision asks of the windows; the program installs its own.
class NightVisionHost {
public:
    virtual ~NightVisionHost() = default;
    virtual SystemColours GetSystemColours() = 0;
    virtual void SetSystemColours(const SystemColours&) = 0;
    virtual void RestoreSystemColours() = 0;
    virtual images::Bitmap* OverviewImage() = 0;
    virtual void ReloadOverviewImage() = 0;
    virtual void RefreshMapFromReader() = 0;
    // Check marks of the intensity menu: 100, 75, 50 or 25 gets the mark.
    virtual void CheckIntensityItem(int percent) = 0;
};

// No windows: nothing to recolour but the map's own tables.
class IdleNightVisionHost : public NightVisionHost {
public:
    SystemColours GetSystemColours() override { return {}; }
    void SetSystemColours(const SystemColours&) override {}
    void RestoreSystemColours() override {}
    images::Bitmap* OverviewImage() override { return nullptr; }
    void ReloadOverviewImage() override {}
    void RefreshMapFromReader() override {}
    void CheckIntensityItem(int) override {}
};
// nullptr: no windows. The windows that go first get their own colours back: the colours
// kept for the restore are theirs.
void InstallNightVisionHost(NightVisionHost* host);
// Normal colours, intensity 100 and nothing kept: the windows, while there are any, get
// their own colours back first.
void ResetNightVisionState();

void SetNightVisionMode(int mode);
void RestoreNormalColours();
void SetDisplayIntensity(int percent);
void StepDisplayIntensity();
void ApplyColourModeToMapPalette();
void ApplyIntensityToMapPalette(int percent);
void ForgetMapPalette();
void RestoreMapPalettes();
// After an image load: forget the old tables and recolour the new image when needed.
void ReapplyAfterImageLoad();

constexpr const char* kNightVisionPaletteOnly =
    "Night Vision and Intensity only functions with 2, 16 or 256 color map images";

}  // namespace mapview
