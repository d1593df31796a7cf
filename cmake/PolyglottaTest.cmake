# SPDX-License-Identifier: GPL-3.0-or-later
# polyglotta_add_test(NAME [QT | X11 | WAYLAND] SOURCES <files...> LIBS <targets...>
#                     [RUN_UNDER <command...>])
# One GoogleTest executable, registered with ctest test by test. Discovery runs
# when ctest runs, not at build time, so it sees the test environment.
#   QT   the shared Qt test main: offscreen platform, private runtime folder
#   X11  the shared X11 test main: a private Xvfb with openbox (support/x11_session.h)
#   WAYLAND  the shared Wayland test main: a private headless sway (support/wayland_session.h)
# Without either, GoogleTest's own main.
#   RUN_UNDER  a command the test (and its discovery) runs under, such as
#              `dbus-run-session --` for a private session bus

include(GoogleTest)
find_package(GTest REQUIRED)

function(polyglotta_add_test name)
  cmake_parse_arguments(ARG "QT;X11;WAYLAND" "" "SOURCES;LIBS;RUN_UNDER" ${ARGN})
  set(support ${PROJECT_SOURCE_DIR}/tests/support)
  set(sources ${ARG_SOURCES})
  if(ARG_QT)
    list(APPEND sources ${support}/qt_test_main.cpp)
  elseif(ARG_X11)
    list(APPEND sources ${support}/x11_test_main.cpp ${support}/x11_session.cpp)
  elseif(ARG_WAYLAND)
    list(APPEND sources ${support}/wayland_test_main.cpp ${support}/wayland_session.cpp)
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT OR ARG_X11 OR ARG_WAYLAND)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(ARG_RUN_UNDER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_RUN_UNDER}")
  endif()
  if(POLYGLOTTA_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.cpp)
  endif()
  if(ARG_WAYLAND)
    # The compositor's keyboard focus is shared by everything in it: alone too.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES RUN_SERIAL TRUE)
  elseif(ARG_X11)
    # Typing into other programs depends on them reading a changed keymap in
    # time: an X11 test runs alone, never beside other tests.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
