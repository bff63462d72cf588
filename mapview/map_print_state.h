// What outlives a map print run: the area selected for printing, kept for the whole session
// (not in the settings file), and the Esc request of the run in progress.
#pragma once

#include "mapview/map_print_layout.h"

namespace mapview {

struct MapPrintState {
    ImageRect selection;  // left, top, right, bottom in image pixels; all 0 until selected
    bool abort = false;
};

MapPrintState& PrintState();
void ResetPrintState();

}  // namespace mapview
