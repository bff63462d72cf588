// State of start-up and of the main window.
#include "core/startup_state.h"
#include "platform/state_reset.h"

namespace core {

namespace detail {
StartupState startupState;
}

void ResetStartupState() { detail::startupState = StartupState{}; }
const platform::StateReset startupStateReset{"core/startup_state", ResetStartupState};

}  // namespace core
