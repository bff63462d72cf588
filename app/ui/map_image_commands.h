// The main window's commands that write the loaded map to other files: the map saved as a
// colour or two-colour image, and the world file beside the map image.
#pragma once

#include <string>

namespace app {

// The message for an image of more pixels than may be saved, or empty when it may.
std::string MapImageTooLargeMessage(int width, int height, bool developerMode);

// ColorImage1Click, BlackWhiteImage1Click and WriteTFWFile1Click.
void RegisterMapImageCommands();

}  // namespace app
