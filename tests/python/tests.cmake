# Python host tests: each test_*.py module runs in its own /usr/bin/python3 process
# (the library's state is per process), loading the built library through ctypes and
# driving it with the matching binding: PyQt5 for a Qt 5 build, PyQt6 for a Qt 6 one.
set(MRV_HOST_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter with PyQt for the host tests")
set(MRV_PYQT PyQt${MRVPAGEKIT_QT_MAJOR})

if(NOT EXISTS ${MRV_HOST_PYTHON})
  message(WARNING "Python host tests not registered: ${MRV_HOST_PYTHON} does not exist")
  return()
endif()
execute_process(COMMAND ${MRV_HOST_PYTHON} -c "import ${MRV_PYQT}.QtWidgets, ${MRV_PYQT}.QtTest"
  RESULT_VARIABLE _mrv_pyqt_missing OUTPUT_QUIET ERROR_QUIET)
string(TOLOWER "${MRV_PYQT}" _mrv_pyqt_package)
if(_mrv_pyqt_missing)
  # Registered all the same: a missing PyQt must fail the run, not hide the tests.
  message(WARNING "${MRV_HOST_PYTHON} cannot import ${MRV_PYQT} (Debian package python3-${_mrv_pyqt_package}): "
                  "the Python host tests will fail")
endif()

file(GLOB MRV_PY_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
set(MRV_PY_ENV
  "QT_QPA_PLATFORM=offscreen"
  "PYTHONDONTWRITEBYTECODE=1"
  "PYTHONPATH=${CMAKE_SOURCE_DIR}/python:${CMAKE_CURRENT_LIST_DIR}"
  "MRVPAGEKIT_LIBRARY=$<TARGET_FILE:MrvPageKit>"
  "MRV_PROJECT_VERSION=${PROJECT_VERSION}"
  "MRV_QT_MAJOR=${MRVPAGEKIT_QT_MAJOR}"
  "MRV_DEMO_SKIN=${CMAKE_SOURCE_DIR}/examples/skins/demo")
if(TARGET mrvview)
  list(APPEND MRV_PY_ENV "MRVVIEW=$<TARGET_FILE:mrvview>")
endif()

foreach(_mrv_py ${MRV_PY_TESTS})
  get_filename_component(_mrv_module ${_mrv_py} NAME_WE)
  string(REGEX REPLACE "^test_" "python_" _mrv_name ${_mrv_module})
  add_test(NAME ${_mrv_name}
    COMMAND ${MRV_HOST_PYTHON} -m unittest -v ${_mrv_module}
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(${_mrv_name} PROPERTIES ENVIRONMENT "${MRV_PY_ENV}" TIMEOUT 300 LABELS python)
endforeach()
