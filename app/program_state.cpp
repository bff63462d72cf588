// The reset of every owner of program-wide state: each registers its own where its state
// is defined.
#include "app/program_state.h"

#include "platform/state_reset.h"

namespace app {

void ResetAllState() { platform::ResetRegisteredState(); }

}  // namespace app
