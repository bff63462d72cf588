// Registration of the Lowrance/Eagle receiver commands under the main window's handler
// names, with the track number window and the event merge.
#pragma once

namespace app {

class TfmMainForm;

void RegisterLowranceCommands(TfmMainForm& form);

}  // namespace app
