# Unity batches. Each library and test program compiles its sources in batches of up to
# TROVIM_UNITY_BATCH_SIZE, included one after the other into one unit, so the Qt and gtest
# headers are parsed once per batch instead of once per source.
#
# Sources of one target that define the same file-local name (in an anonymous namespace
# or static) must not share a batch: TROVIM_UNITY_CLASHES gives each such name as
# "folder name source...", the sources being files of that folder. A source that fails to
# compile in a batch with "redefinition", "conflicting declaration" or "ambiguous" adds its
# clash here. TROVIM_UNITY_ALONE lists sources that cannot share a unit with anything, each
# with its reason. New sources need no entry unless they clash.
set(TROVIM_UNITY_BATCH_SIZE 12)

set(TROVIM_UNITY_CLASHES
  "app kCommands data_file_commands.cpp foreign_file_commands.cpp"
  "app/ui installed calibration_strip.cpp install_map_window.cpp"
  "app/ui Q config_form.cpp main_commands.cpp"
  "app/ui Text main_menu.cpp tool_bars.cpp toolbar_customise_form.cpp"
  "data BusyCursor track_file.cpp wp_text_file.cpp"
  "data DateTimeText object_stores.cpp pcx5_file.cpp"
  "data FeetPerMetre compegps_track.cpp igc_file.cpp lowrance_usr_file.cpp pcx5_file.cpp"
  "data kNone shapefile_points.cpp shapefile_tracks.cpp"
  "data Piece text_exchange_file.cpp track_dates.cpp"
  "data RoundPixel least_squares.cpp map_pixel.cpp"
  "data Status point_file.cpp point_sets.cpp track_file.cpp track_store.cpp"
  "elevation kFeetPerMetre elevation_lookup.cpp map_3d_export.cpp"
  "elevation/ui current elevation_control_window.cpp elevation_display_window.cpp
   map_profile_window.cpp"
  "elevation/ui kFeetPerMetre elevation_control_window.cpp elevation_display_window.cpp"
  "elevation/ui kSection elevation_config_window.cpp elevation_control_window.cpp
   elevation_display_window.cpp map_3d_window.cpp map_profile_window.cpp
   track_filter_window.cpp track_graph_window.cpp"
  "geodesy DegToRad datum_conversion.cpp lowrance_mercator.cpp national_grids.cpp
   transverse_mercator.cpp"
  "geodesy IsUnset projection_binding.cpp projection_binding_proj.cpp"
  "geodesy kDegToRad distance_bearing.cpp magnetic_variation.cpp projection_binding.cpp
   projection_binding_proj.cpp"
  "geodesy kRadToDeg distance_bearing.cpp magnetic_variation.cpp projection_binding.cpp
   projection_binding_proj.cpp"
  "geodesy RadToDeg datum_conversion.cpp national_grids.cpp transverse_mercator.cpp"
  "geodesy/ui Q edit_position_window.cpp user_grid_window.cpp"
  "geodesy/ui S edit_position_window.cpp user_grid_window.cpp"
  "geodesy/ui Tr datum_dialog.cpp edit_position_window.cpp user_grid_window.cpp"
  "gps BusyMark garmin_sequences.cpp nmea_input.cpp"
  "gps EndDownload garmin_commands.cpp garmin_sequences.cpp"
  "gps Frame garmin_commands.cpp lowrance_commands.cpp magellan_commands.cpp mlr_commands.cpp
   silva_commands.cpp"
  "gps installed main_thread_dispatch.cpp nmea_host.cpp"
  "gps installedView transfer_frame.cpp wpl_transfer.cpp"
  "gps kCommFailureCaption garmin_link.cpp lowrance_link.cpp"
  "gps kPollMs garmin_link.cpp lowrance_link.cpp magellan_link.cpp mlr_link.cpp silva_link.cpp"
  "gps ShowLinkMessage garmin_link.cpp magellan_link.cpp"
  "gps ToGpsDatum garmin_commands.cpp lowrance_commands.cpp"
  "gps ToWorkingDatum garmin_commands.cpp lowrance_commands.cpp magellan_commands.cpp
   mlr_commands.cpp silva_commands.cpp"
  "gps WaypointLimit garmin_commands.cpp lowrance_commands.cpp mlr_commands.cpp
   silva_commands.cpp"
  "images Clamp kvf2.cpp mrsid.cpp"
  "images Fail gif.cpp kvf.cpp"
  "images forcedMissing ecw.cpp mrsid.cpp rml.cpp"
  "images installed ecw.cpp mrsid.cpp rml.cpp"
  "images kMaxDimension kvf.cpp tiff.cpp"
  "images LibraryBackend ecw.cpp mrsid.cpp rml.cpp"
  "images Round nz_topo_map.cpp rik_map.cpp"
  "mapmaking Caption chart_import.cpp image_import.cpp"
  "mapmaking defaultWindows calibration_mode.cpp import_support.cpp"
  "mapmaking installedWindows calibration_mode.cpp import_support.cpp"
  "mapmaking Walk map_folder_import.cpp map_set_import.cpp"
  "mapmaking/ui Q calibration_panel.cpp datum_shift_window.cpp projection_windows.cpp
   waypoint_picker.cpp"
  "mapmaking/ui S calibration_panel.cpp datum_shift_window.cpp projection_windows.cpp"
  "mapmaking/ui Section chart_import_windows.cpp image_import_window.cpp"
  "mapmaking/ui Tr calibration_panel.cpp datum_shift_window.cpp feature_edit_window.cpp
   map_advanced_window.cpp mapcreate_settings_windows.cpp move_calibration_window.cpp
   projection_windows.cpp qmb_find_window.cpp waypoint_picker.cpp waypoint_shift_window.cpp"
  "mapview Round map_grids.cpp overview_thumbnail.cpp view_reads.cpp"
  "mapview/ui DrawMarker point_set_painter.cpp track_painter.cpp"
  "mapview/ui Round map_pane.cpp map_renderer.cpp print_objects.cpp"
  "navigation Fixed navigation.cpp program_interface_commands.cpp"
  "navigation Round moving_map.cpp pointer_shapes.cpp"
  "navigation Ticks moving_map.cpp track_replay.cpp vehicle_tracking.cpp"
  "navigation/ui kPlaceSection moving_map_control_window.cpp navigation_windows.cpp
   nmea_simulator_window.cpp track_replay_window.cpp"
  "navigation/ui ValueBox distance_display_window.cpp moving_map_control_window.cpp"
  "platform EqualNoCase profile_file.cpp program_folder.cpp"
  "platform installed clock.cpp dialogs.cpp"
  "tests/app/ui kDemoMap regional_map_follow_test.cpp user_walkthrough_test.cpp
   waypoint_windows_walkthrough_test.cpp"
  "tests/app/ui NmeaAngle moving_map_host_test.cpp moving_map_run_test.cpp"
  "tests/app/ui Sentence gps_link_test.cpp moving_map_host_test.cpp moving_map_run_test.cpp"
  "tests/geodesy Osgb grid_dispatch_test.cpp national_grids_test.cpp"
  "tests/geodesy Wgs84 grid_dispatch_test.cpp mgrs_maidenhead_test.cpp national_grids_test.cpp
   transverse_mercator_test.cpp"
  "tests/geodesy/ui Text edit_position_window_test.cpp grid_windows_test.cpp"
  "tests/gps Bytes lowrance_link_test.cpp silva_link_test.cpp"
  "tests/gps Hex garmin_link_test.cpp lowrance_link_test.cpp"
  "tests/gps kGpsbabel garmin_pty_test.cpp magellan_pty_test.cpp"
  "tests/gps Sentence nmea_input_test.cpp serial_link_test.cpp"
  "tests/mapview CountingReader overview_thumbnail_test.cpp view_reads_test.cpp"
  "tests/mapview/ui kBlueT objects_layer_test.cpp route_painter_test.cpp"
  "tests/mapview/ui kGreenT objects_layer_test.cpp point_sets_paint_test.cpp"
  "tests/mapview/ui kRed point_sets_paint_test.cpp route_painter_test.cpp"
  "tests/mapview/ui kRedT objects_layer_test.cpp point_sets_paint_test.cpp
   route_painter_test.cpp"
  "tests/mapview/ui kWhite objects_layer_test.cpp point_sets_paint_test.cpp
   route_painter_test.cpp"
  "tests/mapview/ui LatOfImageY map_image_save_test.cpp objects_layer_test.cpp
   point_sets_paint_test.cpp route_painter_test.cpp"
  "tests/mapview/ui LonOfImageX map_image_save_test.cpp objects_layer_test.cpp
   point_sets_paint_test.cpp route_painter_test.cpp"
  "tests/navigation RecordingView navigation_test.cpp vehicle_tracking_test.cpp"
  "windows state point_control.cpp route_editor.cpp track_control.cpp"
  "windows/ui Ask event_windows.cpp map_object_lists.cpp waypoint_list_window.cpp"
  "windows/ui kSection adv_name_search_window.cpp area_calc_window.cpp duz_track_window.cpp
   e00_file_window.cpp name_search_window.cpp poi_window.cpp point_control_window.cpp
   point_list_window.cpp project_waypoint_window.cpp shp_file_window.cpp shp_file_wp_window.cpp
   track_control_window.cpp track_point_list_window.cpp"
)

# "folder/source.cpp: reason"
set(TROVIM_UNITY_ALONE
)

# TROVIM_UNITY_APART_<path>: the sources that must not share a batch with <path>.
foreach(entry ${TROVIM_UNITY_CLASHES})
  separate_arguments(words UNIX_COMMAND "${entry}")
  list(POP_FRONT words folder name)
  list(TRANSFORM words PREPEND "${folder}/")
  foreach(path ${words})
    list(APPEND TROVIM_UNITY_APART_${path} ${words})
  endforeach()
endforeach()
set(TROVIM_UNITY_ALONE_PATHS "")
foreach(entry ${TROVIM_UNITY_ALONE})
  string(REGEX REPLACE ":.*" "" path "${entry}")
  list(APPEND TROVIM_UNITY_ALONE_PATHS ${path})
endforeach()

# trovim_unity_batches(target): puts each source of the target into the first batch that
# has room and holds none of its clashes (sources in the order given).
function(trovim_unity_batches target)
  if(NOT TROVIM_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batches 0)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    if(path IN_LIST TROVIM_UNITY_ALONE_PATHS)
      continue()
    endif()
    set(chosen "")
    set(index 0)
    while(index LESS batches)
      list(LENGTH batch_${index} size)
      if(size LESS TROVIM_UNITY_BATCH_SIZE)
        set(free TRUE)
        foreach(other ${TROVIM_UNITY_APART_${path}})
          if(other IN_LIST batch_${index})
            set(free FALSE)
            break()
          endif()
        endforeach()
        if(free)
          set(chosen ${index})
          break()
        endif()
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
    if(chosen STREQUAL "")
      set(chosen ${batches})
      math(EXPR batches "${batches} + 1")
    endif()
    list(APPEND batch_${chosen} ${path})
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${target}_${chosen})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()
