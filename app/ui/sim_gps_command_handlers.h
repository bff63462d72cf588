// "Simulated GPS": the simulated receiver screen of the configured make, fed by the store
// hooks, the symbol pictures and the tool-mode-4 click.
#pragma once

namespace app {

class TfmMainForm;

void RegisterSimGpsCommands(TfmMainForm& form);

}  // namespace app
