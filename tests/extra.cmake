# tst_mrvview runs the built preview host as a user does, on the demo skin directory and
# on the demo.zip that the build packs.
if(TARGET tst_mrvview AND TARGET mrvview AND TARGET demo_skin_zip)
  target_compile_definitions(tst_mrvview PRIVATE
    MRVVIEW_PATH="$<TARGET_FILE:mrvview>"
    MRV_DEMO_SKIN_DIR="${MRV_DEMO_SKIN_DIR}"
    MRV_DEMO_ZIP="${MRV_DEMO_ZIP}")
  target_sources(tst_mrvview PRIVATE ${CMAKE_SOURCE_DIR}/tools/mrvview/windowbuttons.cpp)
  target_include_directories(tst_mrvview PRIVATE ${CMAKE_SOURCE_DIR}/tools/mrvview)
  add_dependencies(tst_mrvview mrvview demo_skin_zip)
endif()
