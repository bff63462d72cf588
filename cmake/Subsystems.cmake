# One engine library per layer folder (its *.cpp files) and one Qt library (its
# ui/*.cpp files), in the order and on the layers of cmake/layers.txt. A library links
# the libraries of the layers below its own and nothing else, so a call that points up
# or sideways fails to link. Folders without sources yet make no library.
set(TROVIM_ENGINE_LIBS "")
set(TROVIM_UI_LIBS "")

# TROVIM_SUBSYSTEMS limits the build to some folders (for example "platform;core;geodesy")
# so that work on one subsystem is not held up by another; empty builds everything.
set(TROVIM_SUBSYSTEMS "" CACHE STRING "Folders to build (empty: all)")

function(trovim_wanted folder out)
  if(NOT TROVIM_SUBSYSTEMS OR folder IN_LIST TROVIM_SUBSYSTEMS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# trovim_included_folders(source own out): the source folders whose headers the source
# includes, also through the headers of its own folder <own> (tests, fuzz) that it includes;
# a change of any of them configures again.
function(trovim_included_folders source own out)
  set(pending ${source})
  set(seen "")
  set(folders "")
  while(pending)
    list(POP_FRONT pending file)
    if(file IN_LIST seen OR NOT EXISTS ${file})
      continue()
    endif()
    list(APPEND seen ${file})
    file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX MATCH "^#include \"([a-z_]+)/([^\"]+)\"" _ "${line}")
      if(CMAKE_MATCH_1 STREQUAL own)
        list(APPEND pending ${PROJECT_SOURCE_DIR}/${own}/${CMAKE_MATCH_2})
      else()
        list(APPEND folders ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endwhile()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${seen})
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The layer table: TROVIM_LAYER_FOLDERS in order, TROVIM_LAYER_OF_<folder> its number.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/layers.txt layer_lines REGEX "^[a-z]")
set(TROVIM_LAYER_FOLDERS "")
foreach(line ${layer_lines})
  string(REGEX MATCH "^([a-z_]+)[ \t]+([0-9]+)" _ "${line}")
  list(APPEND TROVIM_LAYER_FOLDERS ${CMAKE_MATCH_1})
  set(TROVIM_LAYER_OF_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

# trovim_add_layer(folder): trovim_<folder> and trovim_<folder>_ui, linked to the
# libraries of every lower layer already made.
function(trovim_add_layer folder)
  trovim_wanted(${folder} wanted)
  if(NOT wanted)
    return()
  endif()
  set(name trovim_${folder})
  set(layer ${TROVIM_LAYER_OF_${folder}})
  set(lower_engine "")
  set(lower_ui "")
  foreach(other ${TROVIM_LAYER_FOLDERS})
    if(TROVIM_LAYER_OF_${other} LESS layer)
      if(TARGET trovim_${other})
        list(APPEND lower_engine trovim_${other})
      endif()
      if(TARGET trovim_${other}_ui)
        list(APPEND lower_ui trovim_${other}_ui)
      endif()
    endif()
  endforeach()
  file(GLOB engine_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB ui_sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${folder}/ui/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/ui/*.h
       ${PROJECT_SOURCE_DIR}/${folder}/ui/*.qrc)
  if(engine_sources)
    add_library(${name} STATIC ${engine_sources})
    trovim_unity_batches(${name})
    target_link_libraries(${name} PUBLIC ${lower_engine} trovim_engine_deps)
    set(TROVIM_ENGINE_LIBS ${TROVIM_ENGINE_LIBS} ${name} PARENT_SCOPE)
  endif()
  if(ui_sources)
    add_library(${name}_ui STATIC ${ui_sources})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    trovim_unity_batches(${name}_ui)
    trovim_window_headers(${name}_ui)
    if(engine_sources)
      target_link_libraries(${name}_ui PUBLIC ${name})
    endif()
    target_link_libraries(${name}_ui PUBLIC ${lower_ui} ${lower_engine} trovim_engine_deps trovim_qt_deps)
    set(TROVIM_UI_LIBS ${TROVIM_UI_LIBS} ${name}_ui PARENT_SCOPE)
  endif()
endfunction()

# trovim_window_headers(target): every batch of windows parses the same Qt headers. The
# first window library precompiles them and the others use its copy: they all compile with
# the same flags, and a copy per library took about 50 CPU-seconds of a clean build.
function(trovim_window_headers target)
  get_property(owner GLOBAL PROPERTY TROVIM_WINDOW_HEADERS_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE <QWidget> <QDialog> <QPushButton> <QLabel> <QComboBox>
                              <QPainter> <QApplication> <QImage> <QTimer> <QAction> <QLineEdit> <QCheckBox>
                              <QVBoxLayout> <QKeyEvent>)
    set_property(GLOBAL PROPERTY TROVIM_WINDOW_HEADERS_OWNER ${target})
  endif()
endfunction()

# trovim_engine: every engine library; trovim_all adds the Qt side. Each library
# brings the layers below it, so the top ones are enough to name.
macro(trovim_finish_libraries)
  add_library(trovim_engine INTERFACE)
  target_link_libraries(trovim_engine INTERFACE ${TROVIM_ENGINE_LIBS} trovim_engine_deps)
  add_library(trovim_all INTERFACE)
  target_link_libraries(trovim_all INTERFACE ${TROVIM_UI_LIBS} trovim_engine trovim_qt_deps)
endmacro()
