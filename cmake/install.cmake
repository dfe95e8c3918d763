# Install rules: the library (with its SONAME links), the header, a CMake package
# (find_package(MrvPageKit) -> MrvPageKit::MrvPageKit), a pkg-config file, the preview
# tool mrvview, the Python host package, the demo skin and the documentation.
#
# A Qt 6 build installs under names ending in -qt6 (libMrvPageKit-qt6.so, the CMake
# package MrvPageKit-qt6, MrvPageKit-qt6.pc, mrvview-qt6, mrvlint-qt6), so that it and a
# Qt 5 build share one prefix. What both install (the header, the Python package, the demo
# skin, the documentation) is the same file from either.
#
# Every installed file finds the others by paths relative to itself, so a tree installed
# with `cmake --install build --prefix DIR` works wherever DIR is.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(MRV_PACKAGE_NAME "MrvPageKit${MRV_QT_SUFFIX}")
set(MRV_CMAKE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/${MRV_PACKAGE_NAME}"
  CACHE STRING "Where MrvPageKitConfig.cmake is installed (relative to the prefix)")

# The Python package goes where Debian's /usr/bin/python3 looks: lib/python3/dist-packages
# under /usr, lib/python3.X/dist-packages under any other prefix (such as /usr/local).
set(_mrv_python_dir "lib/python3/dist-packages")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND EXISTS /usr/bin/python3)
  execute_process(COMMAND /usr/bin/python3 -c "import sys; print('%d.%d' % sys.version_info[:2])"
    OUTPUT_VARIABLE _mrv_python_version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(_mrv_python_version MATCHES "^3\\.[0-9]+$")
    set(_mrv_python_dir "lib/python${_mrv_python_version}/dist-packages")
  endif()
endif()
set(MRV_PYTHON_INSTALL_DIR "${_mrv_python_dir}"
  CACHE STRING "Where the mrvpagekit Python package is installed (relative to the prefix)")

# The demo skin, as a directory and as demo.zip beside it, for first steps and examples.
set(MRV_DEMO_SKIN_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/MrvPageKit/skins/demo"
  CACHE STRING "Where the demo skin directory is installed (relative to the prefix); demo.zip goes beside it")

# A relative path from folder FROM to folder TO, both given relative to the prefix. An
# absolute TO stays absolute; with an absolute FROM, TO is made absolute under the prefix
# chosen at configure time.
function(mrv_relative_path out from to)
  if(IS_ABSOLUTE "${to}")
    set(${out} "${to}" PARENT_SCOPE)
    return()
  endif()
  if(IS_ABSOLUTE "${from}")
    set(${out} "${CMAKE_INSTALL_PREFIX}/${to}" PARENT_SCOPE)
    return()
  endif()
  set(_root "/mrv-install-prefix")
  file(RELATIVE_PATH _rel "${_root}/${from}" "${_root}/${to}")
  string(REGEX REPLACE "/+$" "" _rel "${_rel}")
  if(_rel STREQUAL "")
    set(_rel ".")
  endif()
  set(${out} "${_rel}" PARENT_SCOPE)
endfunction()

# Library and header.
set_target_properties(MrvPageKit PROPERTIES PUBLIC_HEADER "${CMAKE_SOURCE_DIR}/include/MrvPageKit.h")
install(TARGETS MrvPageKit EXPORT MrvPageKitTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# CMake package.
# Both packages give the target MrvPageKit::MrvPageKit, so a consumer switches majors
# by the package name alone.
install(EXPORT MrvPageKitTargets
  NAMESPACE MrvPageKit::
  FILE ${MRV_PACKAGE_NAME}Targets.cmake
  DESTINATION ${MRV_CMAKE_INSTALL_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/MrvPageKitConfig.cmake.in
  ${CMAKE_BINARY_DIR}/${MRV_PACKAGE_NAME}Config.cmake
  INSTALL_DESTINATION ${MRV_CMAKE_INSTALL_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR MRV_DEMO_SKIN_INSTALL_DIR)
# 0.x releases may change the interface between minor versions.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/${MRV_PACKAGE_NAME}ConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/${MRV_PACKAGE_NAME}Config.cmake
  ${CMAKE_BINARY_DIR}/${MRV_PACKAGE_NAME}ConfigVersion.cmake
  DESTINATION ${MRV_CMAKE_INSTALL_DIR})

# pkg-config file, relative to its own folder.
mrv_relative_path(MRV_PC_PREFIX "${CMAKE_INSTALL_LIBDIR}/pkgconfig" ".")
if(NOT IS_ABSOLUTE "${MRV_PC_PREFIX}")
  set(MRV_PC_PREFIX "\${pcfiledir}/${MRV_PC_PREFIX}")
endif()
foreach(_mrv_kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${_mrv_kind}}")
    set(MRV_PC_${_mrv_kind} "${CMAKE_INSTALL_${_mrv_kind}}")
  else()
    set(MRV_PC_${_mrv_kind} "\${prefix}/${CMAKE_INSTALL_${_mrv_kind}}")
  endif()
endforeach()
if(IS_ABSOLUTE "${MRV_DEMO_SKIN_INSTALL_DIR}")
  set(MRV_PC_DEMOSKINDIR "${MRV_DEMO_SKIN_INSTALL_DIR}")
else()
  set(MRV_PC_DEMOSKINDIR "\${prefix}/${MRV_DEMO_SKIN_INSTALL_DIR}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/MrvPageKit.pc.in ${CMAKE_BINARY_DIR}/${MRV_PACKAGE_NAME}.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${MRV_PACKAGE_NAME}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The preview tool and the skin checker, when the tools are part of the build.
foreach(_mrv_tool mrvview mrvlint)
  if(TARGET ${_mrv_tool})
    install(TARGETS ${_mrv_tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The Python package, with a note telling it where the library lies in this tree.
mrv_relative_path(MRV_PY_LIBRARY_DIR "${MRV_PYTHON_INSTALL_DIR}/mrvpagekit" "${CMAKE_INSTALL_LIBDIR}")
mrv_relative_path(MRV_PY_DEMO_SKIN_DIR "${MRV_PYTHON_INSTALL_DIR}/mrvpagekit" "${MRV_DEMO_SKIN_INSTALL_DIR}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/mrvpagekit_installed.py.in
  ${CMAKE_BINARY_DIR}/python/mrvpagekit/_installed.py @ONLY)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/python/mrvpagekit
  DESTINATION ${MRV_PYTHON_INSTALL_DIR}
  PATTERN "__pycache__" EXCLUDE
  PATTERN "*.pyc" EXCLUDE
  PATTERN "_installed.py" EXCLUDE
  PATTERN "*.so*" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/python/mrvpagekit/_installed.py
  DESTINATION ${MRV_PYTHON_INSTALL_DIR}/mrvpagekit)

# The demo skin: its style.json, pages and images (the image script is a source of the
# skin, not a part of it), and the archive the build packs from them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/skins/demo/ DESTINATION ${MRV_DEMO_SKIN_INSTALL_DIR}
  FILES_MATCHING PATTERN "*.json" PATTERN "*.png")
if(TARGET demo_skin_zip)
  get_filename_component(_mrv_skins_dir "${MRV_DEMO_SKIN_INSTALL_DIR}" DIRECTORY)
  install(FILES ${MRV_DEMO_ZIP} DESTINATION ${_mrv_skins_dir})
endif()

# Documentation, with the README that leads into it.
if(EXISTS ${CMAKE_SOURCE_DIR}/docs)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
