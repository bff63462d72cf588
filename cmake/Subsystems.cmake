# One engine library per subsystem folder (its *.cpp files) and one Qt library
# (its ui/*.cpp files). Folders without sources yet make no library.
set(TROVIM_ENGINE_LIBS "")
set(TROVIM_UI_LIBS "")

# TROVIM_SUBSYSTEMS limits the build to some folders (for example "platform;app/core;geodesy")
# so that work on one subsystem is not held up by another; empty builds everything.
set(TROVIM_SUBSYSTEMS "" CACHE STRING "Folders to build (empty: all)")

function(trovim_wanted folder out)
  if(NOT TROVIM_SUBSYSTEMS OR folder IN_LIST TROVIM_SUBSYSTEMS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(trovim_add_library name folder)
  trovim_wanted(${folder} wanted)
  if(NOT wanted)
    return()
  endif()
  file(GLOB engine_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB ui_sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${folder}/ui/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/ui/*.h
       ${PROJECT_SOURCE_DIR}/${folder}/ui/*.qrc)
  if(engine_sources)
    add_library(${name} STATIC ${engine_sources})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${name} PUBLIC trovim_engine_deps)
    set(TROVIM_ENGINE_LIBS ${TROVIM_ENGINE_LIBS} ${name} PARENT_SCOPE)
  endif()
  if(ui_sources)
    add_library(${name}_ui STATIC ${ui_sources})
    target_link_libraries(${name}_ui PUBLIC trovim_engine_deps trovim_qt_deps)
    set(TROVIM_UI_LIBS ${TROVIM_UI_LIBS} ${name}_ui PARENT_SCOPE)
  endif()
endfunction()

# trovim_engine: every engine library, linked as one group so that the order of
# calls between subsystems does not matter. trovim_all adds the Qt side.
macro(trovim_finish_libraries)
  add_library(trovim_engine INTERFACE)
  if(TROVIM_ENGINE_LIBS)
    string(REPLACE ";" "," engine_group "${TROVIM_ENGINE_LIBS}")
    target_link_libraries(trovim_engine INTERFACE "$<LINK_GROUP:RESCAN,${engine_group}>")
  endif()
  target_link_libraries(trovim_engine INTERFACE trovim_engine_deps)
  add_library(trovim_all INTERFACE)
  if(TROVIM_UI_LIBS)
    string(REPLACE ";" "," ui_group "${TROVIM_UI_LIBS},${engine_group}")
    target_link_libraries(trovim_all INTERFACE "$<LINK_GROUP:RESCAN,${ui_group}>")
  endif()
  target_link_libraries(trovim_all INTERFACE trovim_engine trovim_qt_deps)
endmacro()
