// The session's map print state.
#include "mapview/map_print_state.h"
#include "platform/state_reset.h"

namespace mapview {

namespace {
MapPrintState state;
}

MapPrintState& PrintState() { return state; }
void ResetPrintState() { state = {}; }
const platform::StateReset mapPrintStateReset{"mapview/map_print_state", ResetPrintState};

}  // namespace mapview
