// The display colour modes (night vision red, blue or grey, and dimming) as they apply to
// a colour table of an 8-bit view and to a line of 24-bit blue-green-red pixels.
#pragma once

#include "images/bitmap.h"

#include <cstdint>

namespace images {

struct ColourMode {
    bool nightVisionOn = false;
    int nightVisionMode = 0;  // 0 red, 1 blue, 2 grey
    bool dimmingOn = false;
    int intensity = 100;  // percent
};

// (blue x 29 + green x 150 + red x 77) div 256.
inline std::uint8_t NightGrey(int red, int green, int blue)
{
    return std::uint8_t((blue * 29 + green * 150 + red * 77) / 256);
}
// value x percent / 100 rounded to the nearest integer, halves to even (exact, in
// integers), at most 255.
std::uint8_t ScaleComponent(int value, int percent);
// The night-vision colour of one entry: red keeps red, blue keeps blue, grey the grey.
Rgb NightVisionColour(Rgb colour, int mode);

// An 8-bit view's colour table: night vision first, then dimming.
Palette ApplyColourModeToPalette(const Palette& colours, const ColourMode& mode);
// One line of n blue-green-red pixels of a 24-bit view: dimming first, then night vision.
void Kvf2ApplyColourMode(std::uint8_t* line, int pixels, const ColourMode& mode);
// The same for pixels of bytesPerPixel bytes that start blue, green, red (a fourth byte,
// alpha, stays as it is).
void ApplyColourModeToPixels(std::uint8_t* line, int pixels, int bytesPerPixel, const ColourMode& mode);

}  // namespace images
