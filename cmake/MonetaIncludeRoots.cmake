# SPDX-License-Identifier: GPL-3.0-or-later
# Each target sees its own folder, include/ and what it links, never the whole
# repository. In place of the repository root, the include path holds one root
# per folder in the build tree with links to that folder's headers under their
# repository path, so `#include "app/core/x.h"` compiles exactly where the
# folder's library (here monetacore) is linked.
set(MONETA_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# moneta_folder_root(folder out): the root that holds the headers of folder
# (relative to the repository, not recursive), made once per configure.
function(moneta_folder_root folder out)
  string(REPLACE "/" "_" name ${folder})
  set(root ${MONETA_INCLUDE_ROOTS}/${name})
  get_property(made GLOBAL PROPERTY moneta_root_${name})
  if(NOT made)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(header ${headers})
      get_filename_component(file ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${file} SYMBOLIC)
    endforeach()
    set_property(GLOBAL PROPERTY moneta_root_${name} TRUE)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# moneta_include_root(target folder...): the headers of each folder, and the
# public header, on the include path of target and (for a library) of whatever
# links it.
function(moneta_include_root target)
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "MODULE_LIBRARY")
    set(scope PRIVATE)
  endif()
  foreach(folder ${ARGN})
    moneta_folder_root(${folder} root)
    target_include_directories(${target} ${scope} ${root})
  endforeach()
  target_link_libraries(${target} ${scope} moneta_public_header)
endfunction()

# The public header, as plug-ins see it ("tazu.h") and under its repository
# path ("include/tazu.h"), for every target of the tree.
add_library(moneta_public_header INTERFACE)
moneta_folder_root(include public_root)
target_include_directories(moneta_public_header INTERFACE ${public_root} ${CMAKE_SOURCE_DIR}/include)
