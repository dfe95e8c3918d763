# Which Qt the build uses: -DMRVPAGEKIT_QT_MAJOR=5 (the default, and the reference for
# every pixel) or 6. Everything else names ${MRV_QT}::Module, never Qt5:: or Qt6::.
#
# A Qt 6 build installs beside a Qt 5 one under names carrying MRV_QT_SUFFIX, as
# Qt libraries shipped for both majors do (KDSingleApplication, QtKeychain, Poppler):
#   Qt 5: libMrvPageKit.so      find_package(MrvPageKit)      MrvPageKit.pc      mrvview
#   Qt 6: libMrvPageKit-qt6.so  find_package(MrvPageKit-qt6)  MrvPageKit-qt6.pc  mrvview-qt6
set(MRVPAGEKIT_QT_MAJOR 5 CACHE STRING "Qt major version to build against (5 or 6)")
set_property(CACHE MRVPAGEKIT_QT_MAJOR PROPERTY STRINGS 5 6)

if(MRVPAGEKIT_QT_MAJOR STREQUAL "5")
  set(MRV_QT Qt5)
  set(MRV_QT_MIN_VERSION 5.15)
  set(MRV_QT_SUFFIX "")
  find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets)
elseif(MRVPAGEKIT_QT_MAJOR STREQUAL "6")
  set(MRV_QT Qt6)
  set(MRV_QT_MIN_VERSION 6.2)
  set(MRV_QT_SUFFIX "-qt6")
  # QTextCodec (the GBK text of skins) lives in Core5Compat on Qt 6.
  find_package(Qt6 6.2 REQUIRED COMPONENTS Core Gui Widgets Core5Compat)
else()
  message(FATAL_ERROR "MRVPAGEKIT_QT_MAJOR must be 5 or 6, not '${MRVPAGEKIT_QT_MAJOR}'")
endif()
message(STATUS "MrvPageKit: building against ${MRV_QT} ${${MRV_QT}Core_VERSION}")

# What the base layer's text decoding needs beyond Gui (QTextCodec).
set(MRV_QT_TEXTCODEC ${MRV_QT}::Core)
if(MRV_QT STREQUAL "Qt6")
  set(MRV_QT_TEXTCODEC Qt6::Core5Compat)
endif()
