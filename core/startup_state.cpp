// State of start-up and of the main window.
#include "core/startup_state.h"

namespace core {

namespace detail {
StartupState startupState;
}

void ResetStartupState() { detail::startupState = StartupState{}; }

}  // namespace core
