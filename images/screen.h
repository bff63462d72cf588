// The screen size the readers size their display bitmaps by (the window side sets it
// from the primary screen; 1920 x 1080 until then).
#pragma once

namespace images {

extern int ScreenWidthPixels;
extern int ScreenHeightPixels;

}  // namespace images
