// Night vision and dimming of view colour tables and 24-bit lines.
#include "images/colour_mode.h"

#include <algorithm>

namespace images {

// Recolours 8-bit view palettes and 24- or 32-bit pixel lines through the same two helpers, one
// for percentage scaling and one for the grey weighting. Palettes and lines apply the two steps in
// opposite order, so rounding can differ. In grey mode at 50 percent, pure red 10 becomes 2 in a
// palette but 1 in a line.
std::uint8_t ScaleComponent(int value, int percent)
{
    const int product = value * percent;
    int q = product / 100;
    const int r = product % 100;
    // An exact half goes up only from an odd quotient: 3 at 50 percent gives 150, so 1 becomes 2,
    // while 5 gives 250 and stays 2.
    if (r > 50 || (r == 50 && (q & 1)))
        ++q;
    return std::uint8_t(std::clamp(q, 0, 255));
}

Rgb NightVisionColour(Rgb c, int mode)
{
    switch (mode) {
    case 0: return {c.r, 0, 0};
    case 1: return {0, 0, c.b};
    case 2: {
        const std::uint8_t g = NightGrey(c.r, c.g, c.b);
        return {g, g, g};
    }
    default: return c;
    }
}

Palette ApplyColourModeToPalette(const Palette& colours, const ColourMode& mode)
{
    Palette out = colours;
    for (Rgb& c : out) {
        if (mode.nightVisionOn)
            c = NightVisionColour(c, mode.nightVisionMode);
        if (mode.dimmingOn)
            c = {ScaleComponent(c.r, mode.intensity), ScaleComponent(c.g, mode.intensity),
                 ScaleComponent(c.b, mode.intensity)};
    }
    return out;
}

void Kvf2ApplyColourMode(std::uint8_t* line, int pixels, const ColourMode& mode)
{
    ApplyColourModeToPixels(line, pixels, 3, mode);
}

void ApplyColourModeToPixels(std::uint8_t* line, int pixels, int bytesPerPixel, const ColourMode& mode)
{
    for (int i = 0; i < pixels; ++i) {
        std::uint8_t* p = line + bytesPerPixel * i;  // blue, green, red
        if (mode.dimmingOn)
            for (int k = 0; k < 3; ++k) p[k] = ScaleComponent(p[k], mode.intensity);
        if (!mode.nightVisionOn) continue;
        switch (mode.nightVisionMode) {
        case 0: p[0] = p[1] = 0; break;
        case 1: p[1] = p[2] = 0; break;
        // The grey is computed from all three bytes before any is overwritten.
        case 2: p[0] = p[1] = p[2] = NightGrey(p[2], p[1], p[0]); break;
        default: break;
        }
    }
}

}  // namespace images
