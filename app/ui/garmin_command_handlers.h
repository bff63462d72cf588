// Registration of the Garmin receiver commands under the main window's handler names,
// with the transfer view (stop window, receiver menu) and the track choice window.
#pragma once

namespace app {

class TfmMainForm;

void RegisterGarminCommands(TfmMainForm& form);

}  // namespace app
