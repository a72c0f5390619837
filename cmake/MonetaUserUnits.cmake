# SPDX-License-Identifier: GPL-3.0-or-later
# MONETA_USER_UNIT_DIR: where systemd's user manager looks for units, as
# `pkg-config --variable=systemduserunitdir systemd` says, relative to the
# install prefix when it lies under systemd's own prefix (so
# cmake --install --prefix DIR keeps everything under DIR). Without systemd's
# pkg-config file, the folder its own build uses: lib/systemd/user.
if(NOT DEFINED MONETA_USER_UNIT_DIR)
  set(unit_dir lib/systemd/user)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    # A prefix no real path has, to tell the part under the prefix.
    set(marker /moneta-prefix-marker)
    execute_process(
      COMMAND ${PKG_CONFIG_EXECUTABLE} --define-variable=prefix=${marker}
              --variable=systemduserunitdir systemd
      OUTPUT_VARIABLE said OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND said MATCHES "^${marker}/(.+)$")
      set(unit_dir ${CMAKE_MATCH_1})
    elseif(NOT failed AND IS_ABSOLUTE "${said}")
      set(unit_dir ${said})
    endif()
  endif()
  set(MONETA_USER_UNIT_DIR ${unit_dir}
      CACHE STRING "Folder of the systemd user units (relative: under the install prefix)")
endif()
