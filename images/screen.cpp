// The screen size the display bitmaps are made for.
#include "images/screen.h"

namespace images {

int ScreenWidthPixels = 1920;
int ScreenHeightPixels = 1080;

}  // namespace images
