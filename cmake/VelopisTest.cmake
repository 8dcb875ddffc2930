# velopis_test(NAME SOURCES src... [LIBS lib...] [ENV VAR=value...])
# One GoogleTest executable per test file, registered with CTest; GoogleTest is needed only when
# the tests are built. Every test sees the shared fixture helpers of platform/tests/support.
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
endif()

function(velopis_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests/support)
  add_test(NAME ${name} COMMAND ${name})
  if(T_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
endfunction()

# velopis_fuzz(NAME SOURCES src... [LIBS lib...] [INCLUDES dir...] [SEEDS file...] [SECONDS n])
# A libFuzzer target, run for a bounded time as a CTest test labelled "fuzz"; the SEEDS files
# start its corpus.
# The fuzz build compiles only the fuzz targets (fuzz_all) and what they need.
if(VELOPIS_FUZZ)
  add_custom_target(fuzz_all)
endif()

function(velopis_fuzz name)
  if(NOT VELOPIS_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SECONDS" "SOURCES;LIBS;INCLUDES;SEEDS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 60)
  endif()
  add_executable(${name} ${F_SOURCES})
  add_dependencies(fuzz_all ${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${F_INCLUDES})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  if(F_SEEDS)
    file(COPY ${F_SEEDS} DESTINATION ${corpus})
  endif()
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=10 ${corpus})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
