# Unity batches. Each library and test program compiles its sources in batches of up to
# TROVIM_UNITY_BATCH_SIZE, included one after the other into one unit, so the Qt and gtest
# headers are parsed once per batch instead of once per source.
#
# Sources of one target that define the same file-local name (in an anonymous namespace
# or static) must not share a batch: TROVIM_UNITY_CLASHES gives each such name as
# "folder name source...", the sources being files of that folder. A source that fails to
# compile in a batch with "redefinition", "conflicting declaration" or "ambiguous" adds its
# clash here, and so do file-local functions of one name with different parameters, which a
# batch would join into one overload set without a word. TROVIM_UNITY_ALONE lists sources
# that cannot share a unit with anything, each with its reason. New sources need no entry
# unless they clash.
set(TROVIM_UNITY_BATCH_SIZE 12)

set(TROVIM_UNITY_CLASHES
  "app kCommands data_file_commands.cpp foreign_file_commands.cpp"
  "app/ui installed calibration_strip.cpp install_map_window.cpp"
  "app/ui Q config_form.cpp main_commands.cpp"
  "core/ui Tr help.cpp small_dialogs.cpp"
  "data AltitudeText igc_file.cpp object_stores.cpp pcx5_file.cpp"
  "data AskSaveName point_file.cpp track_file.cpp"
  "data BusyCursor track_file.cpp wp_text_file.cpp"
  "data BusyScope event_file.cpp route_file.cpp"
  "data ChooseAndRead lowrance_data_file.cpp mapinfo_import.cpp pcx5_file.cpp"
  "data DateTimeFields text_exchange_file.cpp wp_text_file.cpp"
  "data DateTimeText object_stores.cpp pcx5_file.cpp"
  "data Fail atomic_file.cpp lowrance_usr_file.cpp"
  "data FeetPerMetre compegps_track.cpp igc_file.cpp lowrance_usr_file.cpp pcx5_file.cpp"
  "data HookSlot map_open_hooks.cpp object_stores.cpp"
  "data generations object_tables.cpp point_sets.cpp track_store.cpp"
  "data InitialFolder igc_file.cpp lowrance_usr_file.cpp"
  "data Join map_opening.cpp poi_sets.cpp"
  "data kNone shapefile_points.cpp shapefile_tracks.cpp"
  "data lastGeneration object_tables.cpp point_sets.cpp track_store.cpp"
  "data NewPoint point_sets.cpp track_store.cpp"
  "data Piece text_exchange_file.cpp track_dates.cpp"
  "data PointLine map_file.cpp point_file.cpp"
  "data Progress point_file.cpp track_file.cpp"
  "data ReadPosition lowrance_usr_file.cpp pcx5_file.cpp wp_text_file.cpp"
  "data RoundPixel least_squares.cpp map_pixel.cpp"
  "data ShellSlot map_open_hooks.cpp object_stores.cpp"
  "data Splice point_sets.cpp track_store.cpp"
  "data StartsYes map_file.cpp own_map.cpp"
  "data WritePoints point_file.cpp track_file.cpp"
  "geodesy Pi lowrance_mercator.cpp transverse_mercator.cpp"
  "gps BusyMark garmin_sequences.cpp nmea_input.cpp"
  "gps Decode nmea_input.cpp silva_link.cpp"
  "gps EndDownload garmin_commands.cpp garmin_sequences.cpp"
  "gps EndWaypointDownload garmin_commands.cpp mlr_commands.cpp"
  "gps installed main_thread_dispatch.cpp nmea_host.cpp"
  "gps kCommFailureCaption garmin_link.cpp lowrance_link.cpp"
  "gps kFeetPerMetre nmea_input.cpp silva_link.cpp"
  "gps ShowLinkMessage garmin_link.cpp magellan_link.cpp"
  "gps StoreWaypoint garmin_commands.cpp lowrance_commands.cpp mlr_commands.cpp"
  "gps ToGpsDatum garmin_commands.cpp lowrance_commands.cpp"
  "gps ValidRoute lowrance_commands.cpp silva_link.cpp"
  "images Clamp kvf2.cpp mrsid.cpp"
  "images Fail gif.cpp kvf.cpp"
  "images forcedMissing ecw.cpp mrsid.cpp rml.cpp"
  "images installed ecw.cpp mrsid.cpp rml.cpp"
  "images kMaxDimension kvf.cpp tiff.cpp"
  "images LibraryBackend ecw.cpp mrsid.cpp rml.cpp"
  "images Round nz_topo_map.cpp rik_map.cpp"
  "mapmaking Caption chart_import.cpp image_import.cpp"
  "mapmaking defaultWindows calibration_mode.cpp import_support.cpp"
  "mapmaking Fits mapcreate_blocks.cpp traced_block.cpp"
  "mapmaking installedWindows calibration_mode.cpp import_support.cpp"
  "mapmaking Steps mapcreate_blocks.cpp traced_block.cpp"
  "mapmaking Walk map_folder_import.cpp map_set_import.cpp"
  "mapmaking Word chart_header.cpp mapcreate_region.cpp"
  "mapmaking/ui Button calibration_panel.cpp mapcreate_settings_windows.cpp"
  "mapmaking/ui Edit calibration_panel.cpp datum_shift_window.cpp"
  "mapmaking/ui Section chart_import_windows.cpp image_import_window.cpp"
  "mapview Round map_grids.cpp overview_thumbnail.cpp view_reads.cpp"
  "mapview/ui DrawMarker point_set_painter.cpp track_painter.cpp"
  "mapview/ui kAqua object_symbols.cpp symbol_store.cpp"
  "mapview/ui kBlack object_symbols.cpp symbol_store.cpp"
  "mapview/ui kFuchsia object_symbols.cpp symbol_store.cpp"
  "mapview/ui kNavy distance_tool_painter.cpp track_painter.cpp"
  "mapview/ui kPlace legend_window.cpp overview_window.cpp zoom_window.cpp"
  "mapview/ui kWhite object_symbols.cpp symbol_store.cpp"
  "mapview/ui OutlineRect object_items.cpp point_set_painter.cpp"
  "mapview/ui Round map_pane.cpp map_renderer.cpp print_objects.cpp"
  "navigation Elapsed moving_map.cpp vehicle_tracking.cpp"
  "navigation Fixed navigation.cpp program_interface_commands.cpp"
  "navigation installedView navigation.cpp vehicle_tracking.cpp"
  "navigation NextBackoff moving_map.cpp vehicle_tracking.cpp"
  "navigation Round moving_map.cpp pointer_shapes.cpp"
  "navigation/ui Box navigation_windows.cpp nmea_simulator_window.cpp"
  "navigation/ui Button navigation_windows.cpp nmea_simulator_window.cpp"
  "navigation/ui Tool moving_map_control_window.cpp track_replay_window.cpp"
  "navigation/ui ValueBox distance_display_window.cpp moving_map_control_window.cpp"
  "platform EqualNoCase profile_file.cpp program_folder.cpp"
  "platform installed clock.cpp dialogs.cpp"
  "tests/app/ui kDemoFolder name_search_map_test.cpp user_walkthrough_test.cpp"
  "tests/app/ui kDiscard main_form_test.cpp user_walkthrough_test.cpp"
  "tests/app/ui LatOfY name_search_map_test.cpp regional_map_follow_test.cpp
   user_walkthrough_test.cpp"
  "tests/app/ui Lines moving_map_run_test.cpp user_walkthrough_test.cpp"
  "tests/app/ui LonOfX name_search_map_test.cpp regional_map_follow_test.cpp
   user_walkthrough_test.cpp"
  "tests/app/ui NmeaAngle moving_map_host_test.cpp moving_map_run_test.cpp"
  "tests/app/ui Sentence gps_link_test.cpp moving_map_host_test.cpp moving_map_run_test.cpp"
  "tests/data Ch1903 calibration_engine_test.cpp text_exchange_file_test.cpp"
  "tests/data Day igc_file_test.cpp pcx5_file_test.cpp"
  "tests/data FreshState blank_map_test.cpp map_file_test.cpp"
  "tests/data Ireland65 calibration_engine_test.cpp text_exchange_file_test.cpp"
  "tests/data kGeoJson mapinfo_import_test.cpp shapefile_points_test.cpp"
  "tests/data Osgb calibration_engine_test.cpp text_exchange_file_test.cpp"
  "tests/data Position foreign_formats_demo_test.cpp map_open_images_test.cpp"
  "tests/data Rt90 calibration_engine_test.cpp text_exchange_file_test.cpp"
  "tests/data Second igc_file_test.cpp track_file_test.cpp"
  "tests/data Wgs84 calibration_engine_test.cpp mapinfo_import_test.cpp position_check_test.cpp
   text_exchange_file_test.cpp"
  "tests/gps CollectingSink garmin_pty_test.cpp serial_link_test.cpp"
  "tests/gps Fix garmin_pvt_test.cpp nmea_input_test.cpp"
  "tests/gps Hex garmin_link_test.cpp lowrance_link_test.cpp"
  "tests/gps kGpsbabel garmin_pty_test.cpp magellan_pty_test.cpp"
  "tests/mapview/ui kDemo map_pane_test.cpp object_commands_test.cpp"
  "windows/ui Ask event_windows.cpp map_object_lists.cpp waypoint_list_window.cpp"
  "windows/ui BulkItem event_windows.cpp waypoint_list_window.cpp"
  "windows/ui Column event_windows.cpp waypoint_list_window.cpp"
  "windows/ui Host point_control_window.cpp routes_window.cpp track_control_window.cpp"
  "windows/ui installedHost point_control_window.cpp routes_window.cpp track_control_window.cpp"
  "windows/ui kBulkItems event_windows.cpp waypoint_list_window.cpp"
  "windows/ui liveList point_list_window.cpp track_point_list_window.cpp"
  "windows/ui noHost point_control_window.cpp routes_window.cpp track_control_window.cpp"
  "windows/ui NumberOf event_windows.cpp waypoint_list_window.cpp"
  "windows/ui Yes routes_window.cpp track_point_list_window.cpp"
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
