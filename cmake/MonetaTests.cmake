# SPDX-License-Identifier: GPL-3.0-or-later
# moneta_gtests(LIBS lib...): one GoogleTest program per *_test.cpp in the current
# folder, named <folder>_<file>, each run under ctest with a Qt application
# (offscreen) created by the shared test main.
function(moneta_gtests)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${tests})
    get_filename_component(file ${src} NAME_WE)
    set(name ${folder}_${file})
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${A_LIBS} moneta_test_main GTest::gtest GTest::gmock)
    moneta_include_root(${name} tests/${folder})
    # Plug-ins a test loads bind to the engine linked into the test itself.
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      # Rows are named by their generator, never by a dump of their value.
      NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()
