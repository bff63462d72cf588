// Night vision and dimming of window colours and image colour tables.
#include "mapview/night_vision.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "images/map_image_loader.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace mapview {

// Holds the current colour mode and applies it to the window colours, the overview image and the
// map view. The setters first save the normal window colours, then derive new ones and pass them
// to the host. An 8-bit overview gets a new colour table computed from a saved one, a 24-bit
// overview is reloaded and recoloured by rows, and the map is redrawn with the mode read at paint
// time. The flags must therefore be set before a redraw, and the originals saved before a change.
bool NightVisionOn = false;
int NightVisionMode = 0;
bool DimmingOn = false;
int DisplayIntensity = 100;

const std::array<int, 20> NightSystemColours = {192, 85, 40, 128, 192, 255, 0, 0, 0, 255,
                                                192, 192, 128, 40, 255, 192, 128, 128, 0, 192};

namespace {

IdleNightVisionHost noHost;
// Never null, so calls need no check: without windows it points to noHost.
NightVisionHost* host = &noHost;

// True while savedSystem holds the normal colours of the current host's windows.
bool systemSaved = false;
SystemColours savedSystem{};
bool tablesSaved = false;
images::Palette savedOverview{};

using images::Rgb;

void SaveSystemColours()
{
    // Only the first call saves. A later one would read colours already changed and lose the
    // normal ones.
    if (!systemSaved) {
        savedSystem = host->GetSystemColours();
        systemSaved = true;
    }
}

bool PalettedMap()
{
    const images::Bitmap& map = images::LoadedImageState().bitmap;
    return !map.Empty() && map.bitsPerPixel == 8;
}

images::Bitmap* PalettedOverview()
{
    images::Bitmap* o = host->OverviewImage();
    return o && !o->Empty() && o->bitsPerPixel == 8 ? o : nullptr;
}

const images::ImageReader* OpenReader() { return images::LoadedImageState().reader.get(); }

// The window's pixels come from the open reader, so a colour change needs a redraw.
bool ReaderFillsWindow() { return OpenReader() && OpenReader()->ReadMode() != images::ImageReadMode::Whole; }

void CheckNightVisionImage()
{
    if (!RecolouredLineByLine() && !PalettedMap())
        platform::MessageDlg(core::ResourceString(kNightVisionPaletteOnly), platform::MsgDlgType::Warning,
                             platform::mbOK);
}

void SaveTables()
{
    if (tablesSaved)
        return;
    if (images::Bitmap* o = PalettedOverview())
        savedOverview = o->palette;
    // Set even when there is no 8-bit overview to save.
    tablesSaved = true;
}

void SetOverviewTable(const images::Palette& overview)
{
    if (images::Bitmap* o = PalettedOverview())
        o->palette = overview;
}

void ReloadOverviewImage()
{
    // Not for a TIFF, chart or KVF image read from its file.
    using images::ImageKind;
    const images::ImageReader* reader = OpenReader();
    const bool paletteFile = reader && (reader->Kind() == ImageKind::Tiff || reader->Kind() == ImageKind::Chart ||
                                        reader->Kind() == ImageKind::Kvf || reader->Kind() == ImageKind::Kvf2);
    if (!(paletteFile && ReaderFillsWindow()))
        host->ReloadOverviewImage();
}

void RecolourOverview24()
{
    images::Bitmap* o = host->OverviewImage();
    if (!o || o->Empty() || o->bitsPerPixel != 24)
        return;
    // The rows are recoloured in place, so each change starts from a fresh image; otherwise
    // dimming to 75 and then to 50 percent would add up.
    host->ReloadOverviewImage();
    // Fetched again, since the reload may have replaced the bitmap or left none.
    o = host->OverviewImage();
    if (!o || o->bitsPerPixel != 24)
        return;
    for (int y = 0; y < o->height; ++y)
        images::Kvf2ApplyColourMode(o->Row(y), o->width, CurrentColourMode());
}

// The colours are applied at paint time: every kind of map needs its picture drawn again.
void RefreshMapFromReader() { host->RefreshMapFromReader(); }

// Works from the saved table, not the one in use, so repeated steps do not add up. Night vision is
// included, because this table replaces the one that NightVision made.
images::Palette Intensity(const images::Palette& saved, int percent)
{
    images::Palette out = saved;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Rgb s = saved[i];
        Rgb c{images::ScaleComponent(s.r, percent), images::ScaleComponent(s.g, percent),
              images::ScaleComponent(s.b, percent)};
        if (NightVisionOn) {
            if (NightVisionMode == 0)
                c.g = c.b = 0;
            else if (NightVisionMode == 1)
                c.g = c.r = 0;
            else if (NightVisionMode == 2) {
                // Grey is taken from the undimmed colour and then dimmed once.
                const std::uint8_t g = images::ScaleComponent(images::NightGrey(s.r, s.g, s.b), percent);
                c = {g, g, g};
            }
        }
        out[i] = c;
    }
    return out;
}

images::Palette NightVision(const images::Palette& saved)
{
    images::Palette out = saved;
    for (Rgb& c : out)
        c = images::NightVisionColour(c, NightVisionMode);
    return out;
}

}  // namespace

images::ColourMode CurrentColourMode() { return {NightVisionOn, NightVisionMode, DimmingOn, DisplayIntensity}; }

bool ColourModeActive() { return NightVisionOn || DimmingOn; }

images::Palette MapDisplayPalette(const images::Palette& own)
{
    return ColourModeActive() ? images::ApplyColourModeToPalette(own, CurrentColourMode()) : own;
}

bool RecolouredLineByLine()
{
    const images::ImageReader* reader = OpenReader();
    if (!reader) return false;
    const images::ImageKind kind = reader->Kind();
    // An ECW or MrSID image loaded whole is a plain true-colour bitmap.
    const bool drawnByView = reader->ReadMode() != images::ImageReadMode::Whole;
    return kind == images::ImageKind::Kvf2 ||
           (drawnByView && (kind == images::ImageKind::Ecw || kind == images::ImageKind::MrSid));
}

namespace {
const platform::HostWatch watchedNightVisionHost{"InstallNightVisionHost", host, &noHost};
}  // namespace
void InstallNightVisionHost(NightVisionHost* newHost)
{
    // The old host must restore its windows before the switch, since the saved colours are theirs.
    // Clearing the flag makes the next change save the new host's colours. Installing the same
    // host again changes nothing here.
    if (systemSaved && newHost != host) {
        host->RestoreSystemColours();
        systemSaved = false;
    }
    host = newHost ? newHost : &noHost;
}

void ResetNightVisionState()
{
    // Must come before systemSaved is cleared, which is the only sign that there is something to
    // restore.
    if (systemSaved) host->RestoreSystemColours();
    NightVisionOn = false;
    NightVisionMode = 0;
    DimmingOn = false;
    DisplayIntensity = 100;
    systemSaved = false;
    savedSystem = {};
    tablesSaved = false;
    savedOverview = {};
}
const platform::StateReset nightVisionReset{"mapview/night_vision", ResetNightVisionState};

// Half of the missing brightness is given back: 50 becomes 50 + 25 = 75, and 25 becomes 25 + 37 =
// 62 by integer division.
int WindowIntensity(int mapPercent) { return mapPercent + (100 - mapPercent) / 2; }

void SetNightVisionMode(int mode)
{
    NightVisionMode = mode;
    SaveSystemColours();
    SystemColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto level = std::uint8_t(NightSystemColours[i]);
        // Slot 0 with level 192 becomes {192, 0, 0} in mode 0 and {0, 0, 192} in mode 1. Other
        // modes give equal parts.
        colours[i] = mode == 0 ? Rgb{level, 0, 0} : mode == 1 ? Rgb{0, 0, level} : Rgb{level, level, level};
    }
    host->SetSystemColours(colours);
    // The flags are set before the palette call, because RecolourOverview24 and the map redraw
    // read them through CurrentColourMode.
    NightVisionOn = true;
    DimmingOn = false;
    DisplayIntensity = 100;
    ApplyColourModeToMapPalette();
    host->CheckIntensityItem(100);
}

void RestoreNormalColours()
{
    if (systemSaved)
        host->RestoreSystemColours();
    // systemSaved stays true, so a later mode change still starts from the same normal colours.
    RestoreMapPalettes();
    NightVisionOn = false;
    DimmingOn = false;
    DisplayIntensity = 100;
    // Runs after the flags are cleared, so the reloaded overview is treated with the normal mode.
    RecolourOverview24();
    RefreshMapFromReader();
    host->CheckIntensityItem(100);
}

void SetDisplayIntensity(int percent)
{
    SaveSystemColours();
    const int systemPercent = WindowIntensity(percent);
    // Starts from the saved colours, so going from 50 to 75 percent brightens again.
    SystemColours colours = savedSystem;
    for (Rgb& c : colours) {
        c = {images::ScaleComponent(c.r, systemPercent), images::ScaleComponent(c.g, systemPercent),
             images::ScaleComponent(c.b, systemPercent)};
        if (NightVisionOn && NightVisionMode == 0)
            c.g = c.b = 0;
        else if (NightVisionOn && NightVisionMode == 1)
            c.g = c.r = 0;
    }
    host->SetSystemColours(colours);
    ApplyIntensityToMapPalette(percent);
    // Only dimming ends at 100; night vision stays as it was.
    DimmingOn = percent != 100;
    DisplayIntensity = percent;
    RecolourOverview24();
    RefreshMapFromReader();
    host->CheckIntensityItem(percent);  // the intensity items are one choice
}

// Goes down by 10 and wraps round: 100, 90 and so on to 20, 10, then 100 again.
void StepDisplayIntensity() { SetDisplayIntensity(DisplayIntensity >= 20 ? DisplayIntensity - 10 : 100); }

void ApplyColourModeToMapPalette()
{
    CheckNightVisionImage();
    SaveTables();
    SetOverviewTable(NightVision(savedOverview));
    RecolourOverview24();
    RefreshMapFromReader();
}

void ApplyIntensityToMapPalette(int percent)
{
    // Going back to 100 needs no warning about the kind of image.
    if (percent != 100)
        CheckNightVisionImage();
    SaveTables();
    SetOverviewTable(Intensity(savedOverview, percent));
    if (percent == 100)
        ReloadOverviewImage();
}

// Makes the next SaveTables take the table of the image then loaded.
void ForgetMapPalette() { tablesSaved = false; }

void RestoreMapPalettes()
{
    if (tablesSaved)
        SetOverviewTable(savedOverview);
    ReloadOverviewImage();
}

void ReapplyAfterImageLoad()
{
    // Must come first, or the new overview would be given colours computed from the old image's
    // table.
    ForgetMapPalette();
    if (NightVisionOn)
        ApplyColourModeToMapPalette();
    // With both modes on, this table replaces the one set just above; Intensity applies the night
    // colours as well.
    if (DimmingOn)
        ApplyIntensityToMapPalette(DisplayIntensity);
}

}  // namespace mapview
