// The reset of every owner of program-wide state, bottom layer first.
#include "app/program_state.h"

#include "core/globals.h"
#include "core/startup_services.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/text_exchange_file.h"
#include "gps/nmea_input.h"
#include "images/map_image_loader.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/import_defaults.h"
#include "mapview/distance_tool.h"
#include "mapmaking/calibration_mode.h"
#include "mapview/map_click_actions.h"
#include "navigation/autopilot.h"
#include "navigation/moving_map.h"
#include "navigation/navigation.h"
#include "navigation/nmea_simulator.h"
#include "navigation/track_replay.h"
#include "mapview/position_markers.h"

namespace app {

void ResetAllState()
{
    InitGlobals();
    ResetStartupState();
    images::ResetState();
    mapmaking::ResetState();
    mapmaking::ResetCalibrationModeState();
    data::ResetMapFileState();
    data::ResetTextFileState();
    mapview::ResetDistanceToolState();
    mapview::ResetMapClickState();
    gps::ResetState();
    navigation::ResetState();
    navigation::ResetSimulatorState();
    navigation::ResetReplayState();
    navigation::ResetNavigationState();
    navigation::ResetAutopilotState();
    mapmaking::ResetChartImportState();
    mapmaking::ResetImportDefaults();
    mapview::ResetPositionMarkers();
}

}  // namespace app
