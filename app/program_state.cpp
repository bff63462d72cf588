// The reset of every owner of program-wide state, bottom layer first.
#include "app/program_state.h"

#include "core/globals.h"
#include "core/startup_services.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "gps/nmea_input.h"
#include "images/map_image_loader.h"
#include "mapview/distance_tool.h"
#include "mapview/map_click_actions.h"
#include "mapview/map_grids.h"

namespace app {

void ResetAllState()
{
    InitGlobals();
    ResetStartupState();
    images::ResetState();
    mapmaking::ResetState();
    data::ResetMapFileState();
    mapview::ResetDistanceToolState();
    mapview::ResetMapClickState();
    mapview::ResetGridState();
    gps::ResetNmeaInput();
}

}  // namespace app
