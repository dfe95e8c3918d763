# Install test: cmake --install into a temporary prefix, then a consumer project built
# with find_package(MrvPageKit), a pkg-config build, the installed Python package and
# the installed mrvview (see run_install_test.cmake).
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/cmake/install.cmake)
  return()
endif()
# The install rules may be read after this file: take the folders from GNUInstallDirs as
# they do, and let the script find the Python package under the prefix.
include(GNUInstallDirs)
if(TARGET mrvview)
  set(_mrv_have_mrvview ON)
else()
  set(_mrv_have_mrvview OFF)
endif()
if(NOT DEFINED MRV_HOST_PYTHON)
  set(MRV_HOST_PYTHON /usr/bin/python3)
endif()
get_target_property(_mrv_soversion MrvPageKit SOVERSION)
add_test(NAME install_consumer
  COMMAND ${CMAKE_COMMAND}
    -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test
    -DCONSUMER_DIR=${CMAKE_CURRENT_LIST_DIR}/consumer
    -DGENERATOR=${CMAKE_GENERATOR}
    -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DVERSION=${PROJECT_VERSION}
    -DSOVERSION=${_mrv_soversion}
    -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
    -DINCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR}
    -DBINDIR=${CMAKE_INSTALL_BINDIR}
    -DPYTHON=${MRV_HOST_PYTHON}
    -DQT_MAJOR=${MRVPAGEKIT_QT_MAJOR}
    -DSUFFIX=${MRV_QT_SUFFIX}
    -DHAVE_MRVVIEW=${_mrv_have_mrvview}
    -DDATADIR=${CMAKE_INSTALL_DATADIR}
    -DDOCS_DIR=${CMAKE_SOURCE_DIR}/docs
    -P ${CMAKE_CURRENT_LIST_DIR}/run_install_test.cmake)
set_tests_properties(install_consumer PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600 LABELS install)
