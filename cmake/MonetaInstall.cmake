# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install: the programs, the libraries they load, the plug-in folder,
# the help pages, the man pages, the desktop entry, icons and metainfo, the
# shell completions, the plug-in kit and the user units, by the Freedesktop
# and Debian conventions, under any prefix.
set(moneta_programs)
foreach(target moneta moneta-flags)
  if(TARGET ${target})
    list(APPEND moneta_programs ${target})
  endif()
endforeach()
install(TARGETS ${moneta_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The server host is started by the client control only, so it is no command
# of the user's: it lies in libexec/moneta and finds the libraries from there.
if(TARGET tazu)
  set_target_properties(tazu PROPERTIES INSTALL_RPATH "$ORIGIN/${MONETA_PRIVATE_LIB_FROM_HELPER_DIR}")
  install(TARGETS tazu RUNTIME DESTINATION ${MONETA_HELPER_DIR})
endif()

set(moneta_libraries)
foreach(target tazuplat tazuplatgui tazutls tazuv moneta_window moneta_update moneta_download
               moneta_keyring moneta_history moneta_chart)
  if(TARGET ${target})
    list(APPEND moneta_libraries ${target})
  endif()
endforeach()
install(TARGETS ${moneta_libraries} LIBRARY DESTINATION ${MONETA_PRIVATE_LIBDIR})

# The service plug-ins: every library made under plugins/ (the test plug-ins
# the tests build beside them stay out), and the folder even when there is none.
function(moneta_plugin_targets dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    moneta_plugin_targets(${subdir} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
install(DIRECTORY DESTINATION ${MONETA_PRIVATE_LIBDIR}/plugins)
if(EXISTS ${CMAKE_SOURCE_DIR}/plugins/CMakeLists.txt)
  moneta_plugin_targets(${CMAKE_SOURCE_DIR}/plugins moneta_plugins)
  if(moneta_plugins)
    install(TARGETS ${moneta_plugins} LIBRARY DESTINATION ${MONETA_PRIVATE_LIBDIR}/plugins)
  endif()
endif()

# The help pages, from the folder the help viewer reads in the source tree
# (MONETA_HELP_SOURCE_DIR, set before the tests are configured).
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/moneta/help)
if(EXISTS ${MONETA_HELP_SOURCE_DIR})
  install(DIRECTORY ${MONETA_HELP_SOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/moneta/help)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/app/data/moneta.1 ${CMAKE_SOURCE_DIR}/app/data/moneta-flags.1
              ${CMAKE_SOURCE_DIR}/app/data/tazu.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/app/data/moneta.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/data/org.moneta.Moneta.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/app/data/moneta.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${MONETA_ICON_SIZES})
  install(FILES ${MONETA_ICON_BUILD_DIR}/${size}x${size}/moneta.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/app/data/completion/moneta.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME moneta)
install(FILES ${CMAKE_SOURCE_DIR}/app/data/completion/_moneta
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# The plug-in kit: the public headers, self-contained in their folder
# (cc $(pkg-config --cflags moneta-plugin)), with a pkg-config file and a CMake
# package (find_package(MonetaPlugin) gives Moneta::plugin).
install(FILES ${CMAKE_SOURCE_DIR}/include/tazu.h ${CMAKE_SOURCE_DIR}/include/tazu_types.h
              ${CMAKE_SOURCE_DIR}/include/tazuv.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/moneta)
include(MonetaPluginKit)

# The unattended update from the bank's reference rates: a user service and
# its daily timer, installed but not enabled, where systemd's user manager
# looks for them. The service names the installed program, so it is written at
# install time, when the prefix is known.
include(MonetaUserUnits)
install(CODE "
  set(MONETA_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/moneta\")
  set(unit_dir \"${MONETA_USER_UNIT_DIR}\")
  if(NOT IS_ABSOLUTE \"\${unit_dir}\")
    set(unit_dir \"\${CMAKE_INSTALL_PREFIX}/\${unit_dir}\")
  endif()
  configure_file(\"${CMAKE_SOURCE_DIR}/app/data/moneta-update.service.in\"
    \"\$ENV{DESTDIR}\${unit_dir}/moneta-update.service\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${unit_dir}/moneta-update.service\")
")
install(FILES ${CMAKE_SOURCE_DIR}/app/data/moneta-update.timer DESTINATION ${MONETA_USER_UNIT_DIR})
