# tst_mrvview runs the built preview host as a user does, on the demo skin directory and
# on the demo.zip that the build packs.
if(TARGET tst_mrvview AND TARGET mrvview AND TARGET demo_skin_zip)
  target_compile_definitions(tst_mrvview PRIVATE
    MRVVIEW_PATH="$<TARGET_FILE:mrvview>"
    MRVVIEW_INSTALL_LIBDIR="$<TARGET_PROPERTY:mrvview,MRV_INSTALL_LIBDIR_FROM_BIN>"
    MRVVIEW_LIBRARY_NAME="$<TARGET_LINKER_FILE_NAME:MrvPageKit>"
    MRV_DEMO_SKIN_DIR="${MRV_DEMO_SKIN_DIR}"
    MRV_DEMO_ZIP="${MRV_DEMO_ZIP}")
  target_sources(tst_mrvview PRIVATE ${CMAKE_SOURCE_DIR}/tools/mrvview/windowbuttons.cpp)
  target_include_directories(tst_mrvview PRIVATE ${CMAKE_SOURCE_DIR}/tools/mrvview)
  add_dependencies(tst_mrvview mrvview demo_skin_zip)
endif()
# tst_mrvlint derives the checker's tables in process and runs the built mrvlint on
# broken skins and on the demo skin.
if(TARGET tst_mrvlint AND TARGET mrvlint AND TARGET demo_skin_zip)
  target_link_libraries(tst_mrvlint PRIVATE mrvlint_core)
  target_compile_definitions(tst_mrvlint PRIVATE
    MRVLINT_PATH="$<TARGET_FILE:mrvlint>"
    MRV_DEMO_SKIN_DIR="${MRV_DEMO_SKIN_DIR}"
    MRV_DEMO_ZIP="${MRV_DEMO_ZIP}")
  add_dependencies(tst_mrvlint mrvlint demo_skin_zip)
endif()
# tst_mrvview_modes runs the preview host's --shots, --watch and --design-preview.
if(TARGET tst_mrvview_modes AND TARGET mrvview AND TARGET demo_skin_zip)
  target_compile_definitions(tst_mrvview_modes PRIVATE
    MRVVIEW_PATH="$<TARGET_FILE:mrvview>"
    MRV_DEMO_SKIN_DIR="${MRV_DEMO_SKIN_DIR}"
    MRV_DEMO_ZIP="${MRV_DEMO_ZIP}")
  add_dependencies(tst_mrvview_modes mrvview demo_skin_zip)
endif()
