# Compiler settings and dependencies shared by the main build (CMakeLists.txt) and the
# fuzz build (fuzz/CMakeLists.txt), which both then add src/ for the layer targets.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# Only the five exported functions may be visible outside the shared library.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

# The Qt the layers link (src/CMakeLists.txt): MRV_QT is Qt5 or Qt6.
include(${CMAKE_CURRENT_LIST_DIR}/qtmajor.cmake)
find_package(PkgConfig REQUIRED)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
find_package(ZLIB REQUIRED)
