# SPDX-License-Identifier: GPL-3.0-or-later
# The plug-in kit of moneta-dev: a pkg-config file (moneta-plugin) and a CMake
# package (MonetaPlugin, target Moneta::plugin) naming the installed public
# headers. Both are arch-independent, in share/.
include(CMakePackageConfigHelpers)
set(MONETA_PLUGIN_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/moneta)
set(MONETA_PLUGIN_CMAKE_DIR ${CMAKE_INSTALL_DATADIR}/cmake/MonetaPlugin)

# The CMake package finds the headers relative to itself, so it follows the prefix.
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/plugin_kit/MonetaPluginConfig.cmake.in
  ${CMAKE_BINARY_DIR}/plugin_kit/MonetaPluginConfig.cmake
  INSTALL_DESTINATION ${MONETA_PLUGIN_CMAKE_DIR}
  PATH_VARS MONETA_PLUGIN_INCLUDE_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/plugin_kit/MonetaPluginConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${CMAKE_BINARY_DIR}/plugin_kit/MonetaPluginConfig.cmake
              ${CMAKE_BINARY_DIR}/plugin_kit/MonetaPluginConfigVersion.cmake
        DESTINATION ${MONETA_PLUGIN_CMAKE_DIR})

# The pkg-config file names the prefix it is installed under, known only at
# install time.
install(CODE "
  set(MONETA_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(MONETA_PC_INCLUDEDIR \"${MONETA_PLUGIN_INCLUDE_DIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/cmake/plugin_kit/moneta-plugin.pc.in\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/pkgconfig/moneta-plugin.pc\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/pkgconfig/moneta-plugin.pc\")
")
