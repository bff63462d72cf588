# Sources compiled on their own in a unity build: each defines a file-local helper,
# constant or type (anonymous namespace or static) under a name that another source of
# the same library or test program also defines, so the two cannot share one unit.
# A source that fails to compile in a batch with "redefinition", "conflicting
# declaration" or "ambiguous" belongs here. Paths are relative to the top folder.
set(TROVIM_UNITY_SKIP
  # app/
  app/foreign_file_commands.cpp
  # app/ui/
  app/ui/config_form.cpp
  app/ui/install_map_window.cpp
  app/ui/tool_bars.cpp
  app/ui/toolbar_customise_form.cpp
  # core/
  core/settings_store.cpp
  core/string_helpers.cpp
  # core/ui/
  core/ui/help.cpp
  # data/
  data/igc_file.cpp
  data/lowrance_usr_file.cpp
  data/map_file.cpp
  data/map_opening.cpp
  data/map_pixel.cpp
  data/object_stores.cpp
  data/pcx5_file.cpp
  data/point_sets.cpp
  data/route_file.cpp
  data/shapefile_points.cpp
  data/text_exchange_file.cpp
  data/track_file.cpp
  data/track_store.cpp
  # elevation/
  elevation/map_3d_export.cpp
  # elevation/ui/
  elevation/ui/elevation_config_window.cpp
  elevation/ui/elevation_control_window.cpp
  elevation/ui/map_3d_window.cpp
  elevation/ui/map_profile_window.cpp
  elevation/ui/track_filter_window.cpp
  elevation/ui/track_graph_window.cpp
  # geodesy/
  geodesy/distance_bearing.cpp
  geodesy/lowrance_mercator.cpp
  geodesy/national_grids.cpp
  geodesy/projection_binding.cpp
  geodesy/projection_binding_proj.cpp
  geodesy/transverse_mercator.cpp
  # geodesy/ui/
  geodesy/ui/datum_dialog.cpp
  geodesy/ui/edit_position_window.cpp
  # gps/
  gps/garmin_commands.cpp
  gps/garmin_link.cpp
  gps/garmin_sequences.cpp
  gps/lowrance_link.cpp
  gps/magellan_commands.cpp
  gps/magellan_link.cpp
  gps/mlr_commands.cpp
  gps/nmea_host.cpp
  gps/silva_commands.cpp
  gps/silva_link.cpp
  gps/transfer_frame.cpp
  # images/
  images/kvf.cpp
  images/mrsid.cpp
  images/rik_map.cpp
  images/rml.cpp
  # mapmaking/
  mapmaking/calibration_mode.cpp
  mapmaking/chart_header.cpp
  mapmaking/chart_import.cpp
  mapmaking/feature_edit.cpp
  mapmaking/map_set_import.cpp
  mapmaking/mapcreate_blocks.cpp
  # mapmaking/ui/
  mapmaking/ui/calibration_panel.cpp
  mapmaking/ui/chart_import_windows.cpp
  mapmaking/ui/datum_shift_window.cpp
  mapmaking/ui/feature_edit_window.cpp
  mapmaking/ui/mapcreate_settings_windows.cpp
  mapmaking/ui/move_calibration_window.cpp
  mapmaking/ui/projection_windows.cpp
  mapmaking/ui/qmb_find_window.cpp
  mapmaking/ui/waypoint_picker.cpp
  mapmaking/ui/waypoint_shift_window.cpp
  # mapview/
  mapview/overview_thumbnail.cpp
  mapview/view_reads.cpp
  # mapview/ui/
  mapview/ui/legend_window.cpp
  mapview/ui/map_renderer.cpp
  mapview/ui/point_set_painter.cpp
  mapview/ui/print_objects.cpp
  mapview/ui/range_rings_window.cpp
  mapview/ui/symbol_store.cpp
  mapview/ui/zoom_window.cpp
  # navigation/
  navigation/moving_map.cpp
  navigation/navigation.cpp
  navigation/vehicle_tracking.cpp
  # navigation/ui/
  navigation/ui/moving_map_control_window.cpp
  navigation/ui/navigation_windows.cpp
  navigation/ui/nmea_simulator_window.cpp
  # platform/
  platform/clock.cpp
  platform/program_folder.cpp
  # tests/app/ui/
  tests/app/ui/garmin_menu_test.cpp
  tests/app/ui/moving_map_host_test.cpp
  tests/app/ui/moving_map_run_test.cpp
  tests/app/ui/regional_map_follow_test.cpp
  tests/app/ui/user_walkthrough_test.cpp
  # tests/data/
  tests/data/foreign_formats_demo_test.cpp
  tests/data/igc_file_test.cpp
  tests/data/map_file_test.cpp
  tests/data/map_opening_test.cpp
  tests/data/mapinfo_import_test.cpp
  tests/data/position_check_test.cpp
  tests/data/text_exchange_file_test.cpp
  # tests/geodesy/
  tests/geodesy/mgrs_maidenhead_test.cpp
  tests/geodesy/national_grids_test.cpp
  tests/geodesy/transverse_mercator_test.cpp
  # tests/geodesy/ui/
  tests/geodesy/ui/grid_windows_test.cpp
  # tests/gps/
  tests/gps/garmin_pty_test.cpp
  tests/gps/lowrance_link_test.cpp
  tests/gps/nmea_input_test.cpp
  # tests/mapview/
  tests/mapview/view_reads_test.cpp
  # tests/mapview/ui/
  tests/mapview/ui/object_commands_test.cpp
  tests/mapview/ui/objects_layer_test.cpp
  tests/mapview/ui/point_sets_paint_test.cpp
  # tests/navigation/
  tests/navigation/map_change_test.cpp
  tests/navigation/vehicle_tracking_test.cpp
  # tests/support/ and tests/sim/
  tests/sim/magellan_receiver.cpp
  # windows/
  windows/point_control.cpp
  windows/route_editor.cpp
  # windows/ui/
  windows/ui/adv_name_search_window.cpp
  windows/ui/duz_track_window.cpp
  windows/ui/e00_file_window.cpp
  windows/ui/list_printout.cpp
  windows/ui/map_object_lists.cpp
  windows/ui/name_search_window.cpp
  windows/ui/poi_window.cpp
  windows/ui/point_control_window.cpp
  windows/ui/point_list_window.cpp
  windows/ui/point_property_dialogs.cpp
  windows/ui/project_waypoint_window.cpp
  windows/ui/routes_window.cpp
  windows/ui/shp_file_window.cpp
  windows/ui/shp_file_wp_window.cpp
  windows/ui/track_control_window.cpp
  windows/ui/track_point_list_window.cpp
  windows/ui/waypoint_list_window.cpp
)

# trovim_unity_skip(sources...): marks the listed ones among the given sources.
function(trovim_unity_skip)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST TROVIM_UNITY_SKIP)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
