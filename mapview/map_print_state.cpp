// The session's map print state.
#include "mapview/map_print_state.h"

namespace mapview {

namespace {
MapPrintState state;
}

MapPrintState& PrintState() { return state; }
void ResetPrintState() { state = {}; }

}  // namespace mapview
