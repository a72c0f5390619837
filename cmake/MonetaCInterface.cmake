# SPDX-License-Identifier: GPL-3.0-or-later
# moneta_export_c_interface(target): the shared library exports the upper-case
# C names of its public header and nothing else (the linker script says how).
function(moneta_export_c_interface target)
  set(map ${PROJECT_SOURCE_DIR}/cmake/c_interface.map)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
