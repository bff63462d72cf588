// The reset of every owner of program-wide state, bottom layer first.
#include "app/program_state.h"

#include "core/globals.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "data/place_names.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "data/text_exchange_file.h"
#include "elevation/dem_files.h"
#include "elevation/map_3d_export.h"
#include "gps/nmea_input.h"
#include "images/map_image_loader.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/ecw_import.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/feature_edit_state.h"
#include "mapview/distance_tool.h"
#include "mapmaking/calibration_mode.h"
#include "mapview/map_click_actions.h"
#include "mapview/map_index.h"
#include "mapview/night_vision.h"
#include "navigation/placed_symbols.h"
#include "navigation/vehicle_tracking.h"
#include "navigation/autopilot.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/navigation.h"
#include "navigation/nmea_simulator.h"
#include "navigation/track_replay.h"
#include "platform/clock.h"
#include "mapview/position_markers.h"
#include "windows/point_control.h"
#include "windows/route_editor.h"
#include "windows/track_control.h"
#include "mapview/map_grids.h"
#include "mapview/map_print_state.h"

namespace app {

namespace {

// Every store empty and saved, without questions: the flags say saved first, so the
// stores' own clear routines have nothing to ask about.
void EmptyStores()
{
    data::InitTrackFlags();
    data::ClearAllTracks(false);
    data::ClearAllMapTracks();
    data::ClearAllPointSets(false);
    data::ClearAllMapPointSets();
    for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
    for (auto& e : data::EventTable) e = data::ClearedEvent();
    for (auto& f : data::MapFeatureTable) f = data::ClearedMapFeature();
    for (auto& c : data::MapCommentTable) c = data::MapComments{};
    data::ClearRouteTable(platform::GetClock().Now());
}

}  // namespace

void ResetAllState()
{
    core::InitGlobals();
    EmptyStores();
    core::ResetStartupState();
    images::ResetState();
    data::ResetState();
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
    navigation::ResetMultiTrackState();
    navigation::ResetAvlState();
    navigation::ResetProgramInterfaceState();
    mapmaking::ResetChartImportState();
    mapmaking::ResetEcwImportState();
    mapmaking::ResetImportDefaults();
    mapmaking::ResetFeatureEditState();
    mapview::ResetPositionMarkers();
    data::ResetSearchCircle();
    data::ResetNameSearchMark();
    elevation::ResetDemState();
    elevation::ResetSection3DState();
    windows::ResetRouteEditorState();
    windows::ResetTrackControlState();
    windows::ResetPointControlState();
    mapview::ResetGridState();
    mapview::ResetPrintState();
    mapview::ResetMapIndexState();
    mapview::ResetNightVisionState();
    // Waits sleep on the program's clock again until the windows' start-up hands them to
    // the event loop: a fake clock never moves during a real-time wait.
    core::SetWaitHook(nullptr);
}

}  // namespace app
