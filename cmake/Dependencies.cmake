# Outside libraries, gathered into two interface targets: trovim_engine_deps for the
# plain C++ engines and trovim_qt_deps for the Qt side.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PROJ REQUIRED IMPORTED_TARGET proj)
find_library(GCTP_LIBRARY NAMES gctp REQUIRED)
find_library(SHP_LIBRARY NAMES shp REQUIRED)
find_library(GEOTIFF_LIBRARY NAMES geotiff REQUIRED)
find_path(GEOTIFF_INCLUDE_DIR NAMES geotiff.h PATH_SUFFIXES geotiff libgeotiff REQUIRED)

add_library(trovim_engine_deps INTERFACE)
target_include_directories(trovim_engine_deps INTERFACE ${PROJECT_SOURCE_DIR} ${GEOTIFF_INCLUDE_DIR})
target_link_libraries(trovim_engine_deps INTERFACE
  ZLIB::ZLIB JPEG::JPEG TIFF::TIFF PNG::PNG GIF::GIF PkgConfig::PROJ
  ${GCTP_LIBRARY} ${SHP_LIBRARY} ${GEOTIFF_LIBRARY} Threads::Threads ${CMAKE_DL_LIBS})

# Qt's code generators (moc, uic, rcc) are turned on per target, only where its sources
# have work for them: each target that has them on costs a generator run and a unit of its
# own in a clean build.
set(CMAKE_AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/resources/forms)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Multimedia SerialPort)
add_library(trovim_qt_deps INTERFACE)
target_link_libraries(trovim_qt_deps INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::Multimedia Qt6::SerialPort)
