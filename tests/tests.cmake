# tests/<folder>_<what>_test.cpp   headless GoogleTest, links kv_<folder> (see layers.txt)
# tests/<folder>_<what>_xtest.cpp  GoogleTest that opens a display: runs under its own Xvfb
# tests/<what>_test.sh            end-to-end run of the real program under Xvfb,
#                                 a test of its own per case_<name> function;
#                                 it follows the game by the screens the game
#                                 logs with KV_TEST_SCREEN_LOG=1 (front/screen_log.h)
#
# Every test runs in the build tree with KV_RUN_DIR (the run directory with
# data.pak), KV_SOURCE_DIR and KV_BUILD_DIR in its environment; tests/fixtures
# holds the small files they read.

set(KV_XVFB bash ${CMAKE_SOURCE_DIR}/tests/run_xvfb.sh)
set(KV_TEST_ENV
  KV_RUN_DIR=${KV_RUN_DIR}
  KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  KV_BUILD_DIR=${CMAKE_BINARY_DIR}
  SDL_AUDIODRIVER=dummy)
# The sanitizer build checks leaks where the GL driver allows it: not under
# a display, where Mesa's software rasteriser is unloaded before the check
# and its own allocations show as those of an unknown module.
set(KV_DISPLAY_TEST_ENV ${KV_TEST_ENV})
if(KV_SANITIZE)
  list(APPEND KV_DISPLAY_TEST_ENV
    "ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=1"
    KV_E2E_SLOWDOWN=2)
endif()

file(GLOB kv_unit_tests CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/*_test.cpp ${CMAKE_SOURCE_DIR}/tests/*_xtest.cpp)
foreach(src ${kv_unit_tests})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX MATCH "^[a-z]+" layer ${name})
  if(NOT TARGET kv_${layer})
    message(FATAL_ERROR "${src}: no library kv_${layer}")
  endif()
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE kv_${layer} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KV_RUN_DIR="${KV_RUN_DIR}" KV_BUILD_DIR="${CMAKE_BINARY_DIR}")
  if(name MATCHES "_xtest$")
    add_test(NAME ${name} COMMAND ${KV_XVFB} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(name MATCHES "_xtest$")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KV_DISPLAY_TEST_ENV}")
  else()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KV_TEST_ENV}")
  endif()
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # Unit tests of a layer may read data.pak.
  add_dependencies(${name} data_pak)
endforeach()

file(GLOB kv_script_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.sh)
# ctest -j starts the costliest tests first, by the times of the last run
# (Testing/Temporary/CTestCostData.txt). A fresh build has no such times and
# would start them in name order, leaving the solver's and the runner's long
# searches for the end of the run with little beside them; until a run has
# been timed, a script counts as longer than a unit test, and those searches
# as the longest of all.
set(KV_SCRIPT_COST 10)
# A script made of case_<name> functions (see run_cases in tests/support/e2e.sh)
# becomes one test per case, <script>.<name>, so that ctest -j runs its games
# side by side instead of one after another.
foreach(script ${kv_script_tests})
  get_filename_component(name ${script} NAME_WE)
  # A case added to a script reruns this configuration.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  file(STRINGS ${script} case_lines REGEX "^case_[a-z0-9_]+\\(\\)")
  set(cases "")
  foreach(line ${case_lines})
    string(REGEX REPLACE "^case_([a-z0-9_]+)\\(\\).*" "\\1" case ${line})
    list(APPEND cases ${case})
  endforeach()
  if(cases)
    foreach(case ${cases})
      add_test(NAME ${name}.${case} COMMAND ${KV_XVFB} bash ${script} ${case})
      set_tests_properties(${name}.${case} PROPERTIES ENVIRONMENT "${KV_DISPLAY_TEST_ENV}"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TIMEOUT 600 COST ${KV_SCRIPT_COST})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${KV_XVFB} bash ${script})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KV_DISPLAY_TEST_ENV}"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TIMEOUT 600 COST ${KV_SCRIPT_COST})
  endif()
endforeach()

set_tests_properties(level_table_test.normal level_table_test.easy levels_test PROPERTIES COST 60)

# The include order of the folders, checked on the sources themselves.
add_test(NAME layers_check COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers_check.sh ${CMAKE_SOURCE_DIR})

# The scene test builds its board from a level set up by the rules.
target_link_libraries(render_scene_xtest PRIVATE kv_sim)

# The end-to-end scripts read the screen through this probe (KV_BUILD_DIR/
# tests/support/screen_probe).
find_package(X11 REQUIRED)
add_executable(screen_probe ${CMAKE_SOURCE_DIR}/tests/support/screen_probe.cpp)
target_link_libraries(screen_probe PRIVATE X11::X11)
set_target_properties(screen_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/support)
