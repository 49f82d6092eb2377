# game_test(<name> [SERIAL] SOURCES ... LIBS ...): a GoogleTest executable registered with CTest.
# SERIAL keeps its tests from running beside others (for tests that run in real time).
function(game_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}" RUN_SERIAL ${serial})
endfunction()

# game_bench(<name> SOURCES ... LIBS ...): a Google Benchmark executable. The tests run each of
# its benchmarks once, for no figure: only to see that the work it times happens (it exits with 1
# when a benchmark's work did not happen, see bench/WorkDone.h).
function(game_bench name)
  if(NOT GAME_BENCH OR NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} bench_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name}_does_its_work COMMAND ${name} --benchmark_min_time=0)
  set_tests_properties(${name}_does_its_work
    PROPERTIES ENVIRONMENT "GAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

include(GoogleTest)
