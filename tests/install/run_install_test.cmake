# Installs the build into a fresh prefix, checks the installed tree, then uses it the
# ways users do: a CMake project with find_package(MrvPageKit), a program compiled with
# the pkg-config flags, the Python package, and the mrvview tool.
#
# Run by ctest as cmake -D... -P run_install_test.cmake, with BUILD_DIR, WORK_DIR,
# CONSUMER_DIR, GENERATOR, CXX_COMPILER, VERSION, SOVERSION, LIBDIR, INCLUDEDIR, BINDIR,
# PYTHON, HAVE_MRVVIEW, DATADIR, DOCS_DIR, QT_MAJOR and SUFFIX ("" for Qt 5, "-qt6" for Qt 6)
# set.
# With MRV_INSTALL_PREFIX set in the environment, the tree already installed there is
# checked and used instead (tests/install/side_by_side.sh installs both Qt majors into
# one prefix).
cmake_minimum_required(VERSION 3.16)
if(NOT DEFINED QT_MAJOR)
  set(QT_MAJOR 5)
endif()
set(name "MrvPageKit${SUFFIX}")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  message(STATUS "${what}: ok")
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

function(expect_link path target)
  if(NOT IS_SYMLINK "${path}")
    message(FATAL_ERROR "${path} is not a symbolic link")
  endif()
  file(READ_SYMLINK "${path}" got)
  if(NOT got STREQUAL "${target}")
    message(FATAL_ERROR "${path} points to ${got}, expected ${target}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(NOT "$ENV{MRV_INSTALL_PREFIX}" STREQUAL "")
  set(prefix "$ENV{MRV_INSTALL_PREFIX}")
  message(STATUS "using the tree installed in ${prefix}")
else()
  set(prefix "${WORK_DIR}/prefix")
  run("cmake --install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
endif()


# The installed tree: the library with its SONAME links, header, packages, tool, Python.
set(lib "${prefix}/${LIBDIR}")
expect_file("${lib}/lib${name}.so.${VERSION}")
expect_link("${lib}/lib${name}.so.${SOVERSION}" "lib${name}.so.${VERSION}")
expect_link("${lib}/lib${name}.so" "lib${name}.so.${SOVERSION}")
expect_file("${prefix}/${INCLUDEDIR}/MrvPageKit.h")
expect_file("${lib}/cmake/${name}/${name}Config.cmake")
expect_file("${lib}/cmake/${name}/${name}ConfigVersion.cmake")
expect_file("${lib}/cmake/${name}/${name}Targets.cmake")
expect_file("${lib}/pkgconfig/${name}.pc")
# The Python package lies in a site folder under the prefix (lib/python3/dist-packages,
# or lib/python3.X/dist-packages outside /usr).
file(GLOB python_packages LIST_DIRECTORIES true "${prefix}/lib/python3*/dist-packages/mrvpagekit")
list(LENGTH python_packages python_count)
if(NOT python_count EQUAL 1)
  message(FATAL_ERROR "expected one mrvpagekit package under ${prefix}/lib/python3*/dist-packages, found: ${python_packages}")
endif()
get_filename_component(python_site "${python_packages}" DIRECTORY)
expect_file("${python_site}/mrvpagekit/__init__.py")
expect_file("${python_site}/mrvpagekit/_installed.py")
if(HAVE_MRVVIEW)
  expect_file("${prefix}/${BINDIR}/mrvview${SUFFIX}")
endif()
# The demo skin (a directory and its archive) and the README.
set(demo_skin "${prefix}/${DATADIR}/MrvPageKit/skins/demo")
expect_file("${demo_skin}/style.json")
expect_file("${demo_skin}/views.json")
expect_file("${demo_skin}/images")
expect_file("${prefix}/${DATADIR}/MrvPageKit/skins/demo.zip")
expect_file("${prefix}/${DATADIR}/doc/MrvPageKit/README.md")
if(EXISTS "${demo_skin}/make_images.py")
  message(FATAL_ERROR "the demo skin's image script is installed with the skin")
endif()
run("readelf SONAME" readelf -d "${lib}/lib${name}.so.${VERSION}")
if(NOT run_output MATCHES "Library soname: \\[lib${name}.so.${SOVERSION}\\]")
  message(FATAL_ERROR "lib${name}.so.${VERSION} has no SONAME lib${name}.so.${SOVERSION}:\n${run_output}")
endif()
# Linked against its own Qt major only, directly and through its dependencies.
if(NOT run_output MATCHES "Shared library: \\[libQt${QT_MAJOR}Widgets\\.so")
  message(FATAL_ERROR "lib${name}.so.${VERSION} does not link Qt ${QT_MAJOR} Widgets:\n${run_output}")
endif()
find_program(LDD ldd)
if(LDD)
  run("ldd" ${LDD} "${lib}/lib${name}.so.${VERSION}")
endif()
foreach(other 5 6)
  if(NOT other EQUAL QT_MAJOR AND run_output MATCHES "libQt${other}")
    message(FATAL_ERROR "lib${name}.so.${VERSION} brings in Qt ${other}:\n${run_output}")
  endif()
endforeach()

# A CMake consumer: configure, build, run.
run("configure the consumer" ${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_BUILD_TYPE=Debug
  "-DMRV_PACKAGE=${name}" "-DEXPECTED_VERSION=${VERSION}" "-DEXPECTED_PREFIX=${prefix}"
  "-DEXPECTED_QT_MAJOR=${QT_MAJOR}")
run("build the consumer" ${CMAKE_COMMAND} --build "${WORK_DIR}/build" -j 2)
run("run the consumer" "${WORK_DIR}/build/consumer" "${WORK_DIR}/skin")
message(STATUS "${run_output}")

# pkg-config: the flags compile and link a C host against the installed tree.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} "${lib}/pkgconfig")
  run("pkg-config" ${PKG_CONFIG} --cflags --libs ${name})
  separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
  file(WRITE "${WORK_DIR}/pcuser.c"
    "#include <MrvPageKit.h>\nint main(void) { bool ok = mrvLoadSkinFile(0); return ok ? 1 : 0; }\n")
  run("compile a C host with the pkg-config flags" "${CXX_COMPILER}" -x c "${WORK_DIR}/pcuser.c" -x none
    ${pc_flags} -o "${WORK_DIR}/pcuser")
else()
  message(STATUS "pkg-config not found: its file is only checked for presence")
endif()

# The Python package of the installed tree finds the installed library by itself.
set(python_check [=[
import os, sys
from PyQt@QT_MAJOR@.QtWidgets import QApplication
import mrvpagekit
app = QApplication([])
kit = mrvpagekit.PageKit()
kit.init()
kit.load_skin(sys.argv[1])
page = kit.create_page("hello")
print(mrvpagekit.__file__)
print(os.path.realpath(kit.library_path))
print(kit.find_control("hello", page).metaObject().className())
print("demo skin:", os.path.realpath(mrvpagekit.demo_skin()))
]=])
string(CONFIGURE "${python_check}" python_check @ONLY)
run("the installed Python package" ${CMAKE_COMMAND} -E env --unset=MRVPAGEKIT_LIBRARY
  "PYTHONPATH=${python_site}" PYTHONDONTWRITEBYTECODE=1
  "${PYTHON}" -c "${python_check}" "${WORK_DIR}/skin")
file(REAL_PATH "${lib}/lib${name}.so" real_lib)
string(FIND "${run_output}" "${python_site}/mrvpagekit/__init__.py" at_package)
string(FIND "${run_output}" "${real_lib}" at_library)
string(FIND "${run_output}" "MrvQtLib::MrvQPushButton" at_button)
file(REAL_PATH "${prefix}/${DATADIR}/MrvPageKit/skins/demo" real_demo)
string(FIND "${run_output}" "demo skin: ${real_demo}" at_demo)
if(at_package LESS 0 OR at_library LESS 0 OR at_button LESS 0 OR at_demo LESS 0)
  message(FATAL_ERROR "the installed Python package did not use the installed tree:\n${run_output}")
endif()

if(HAVE_MRVVIEW)
  run("mrvview${SUFFIX} --help" "${prefix}/${BINDIR}/mrvview${SUFFIX}" --help)
endif()

# The C++ example of docs/host-api.md, as it is written there: its program and its CMake
# file, built against the installed tree and run against the installed demo skin.
file(READ "${DOCS_DIR}/host-api.md" host_api)
string(FIND "${host_api}" "## C++ host" at)
if(at LESS 0)
  message(FATAL_ERROR "docs/host-api.md has no \"## C++ host\" section")
endif()
string(SUBSTRING "${host_api}" ${at} -1 host_api)
function(code_block text fence out)
  string(FIND "${text}" "```${fence}\n" begin)
  if(begin LESS 0)
    message(FATAL_ERROR "the C++ host section of docs/host-api.md has no ${fence} block")
  endif()
  string(LENGTH "```${fence}\n" fence_length)
  math(EXPR begin "${begin} + ${fence_length}")
  string(SUBSTRING "${text}" ${begin} -1 rest)
  string(FIND "${rest}" "\n```" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${rest}" 0 ${end} block)
  set(${out} "${block}" PARENT_SCOPE)
endfunction()
code_block("${host_api}" "cpp" example_cpp)
code_block("${host_api}" "cmake" example_cmake)
if(QT_MAJOR EQUAL 6)
  # As the text after the example says for Qt 6: the Qt 6 packages in place of the Qt 5 ones.
  string(REPLACE "find_package(Qt5 5.15 REQUIRED" "find_package(Qt6 REQUIRED" example_cmake "${example_cmake}")
  string(REPLACE "Qt5::Widgets" "Qt6::Widgets" example_cmake "${example_cmake}")
  string(REPLACE "find_package(MrvPageKit 0.1" "find_package(MrvPageKit-qt6 0.1" example_cmake "${example_cmake}")
endif()
file(WRITE "${WORK_DIR}/host-api/main.cpp" "${example_cpp}")
file(WRITE "${WORK_DIR}/host-api/CMakeLists.txt" "${example_cmake}")
run("configure the host-api example" ${CMAKE_COMMAND} -S "${WORK_DIR}/host-api" -B "${WORK_DIR}/host-api/build"
  -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_PREFIX_PATH=${prefix}")
run("build the host-api example" ${CMAKE_COMMAND} --build "${WORK_DIR}/host-api/build")
run("run the host-api example" "${WORK_DIR}/host-api/build/northwind")
if(NOT run_output MATCHES "page 0 built from ${demo_skin}")
  message(FATAL_ERROR "the host-api example did not use the installed demo skin:\n${run_output}")
endif()
# Every result is checked: a skin it cannot read is reported as a failure.
execute_process(COMMAND "${WORK_DIR}/host-api/build/northwind" "${WORK_DIR}/no-such-skin"
  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
if(status EQUAL 0 OR NOT err MATCHES "cannot read the skin's style.json")
  message(FATAL_ERROR "the host-api example took a missing skin for success (${status}): ${err}")
endif()
message(STATUS "the host-api example: ok")
message(STATUS "installed tree in ${prefix} works")
