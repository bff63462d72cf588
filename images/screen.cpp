// The screen size the display bitmaps are made for.
#include "images/screen.h"
#include "platform/state_reset.h"

namespace images {

int ScreenWidthPixels = 1920;
int ScreenHeightPixels = 1080;
const platform::StateReset screenReset{"images/screen", [] {
    ScreenWidthPixels = 1920;
    ScreenHeightPixels = 1080;
}};

}  // namespace images
