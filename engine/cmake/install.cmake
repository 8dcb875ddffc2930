# Installing the engine: the library with its SONAME link, the interface header, a CMake package
# (find_package(trov_qt) gives the target trov_qt::trov_qt) and a pkg-config file. The platform
# layer is installed beside it, since the library needs it at run time.
include(CMakePackageConfigHelpers)

install(TARGETS trov_qt EXPORT trov_qt_targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT trov_qt
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS velopis_platform
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT trov_qt)
install(FILES include/trov_qt.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT trov_qt)

set(trov_qt_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/trov_qt)
install(EXPORT trov_qt_targets NAMESPACE trov_qt:: FILE trov_qt-targets.cmake
  DESTINATION ${trov_qt_cmake_dir} COMPONENT trov_qt)
configure_package_config_file(cmake/trov_qt-config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/trov_qt-config.cmake INSTALL_DESTINATION ${trov_qt_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/trov_qt-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/trov_qt-config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/trov_qt-config-version.cmake
  DESTINATION ${trov_qt_cmake_dir} COMPONENT trov_qt)

# The pkg-config file finds the prefix from its own place, so the installed tree can move.
file(RELATIVE_PATH trov_qt_pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(cmake/trov_qt.pc.in ${CMAKE_CURRENT_BINARY_DIR}/trov_qt.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/trov_qt.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT trov_qt)
