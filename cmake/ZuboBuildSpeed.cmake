# Keeps the cold build cheap: every C++ target compiles its units in unity batches, and the heavy
# headers most of its units include are precompiled once per target. A per-file build
# (-DZUBO_UNITY_BUILD=OFF, as tools/check-units.sh checks it) compiles each unit alone with nothing
# shared, so a unit that misses an include fails there.
option(ZUBO_UNITY_BUILD "Compile units in batches with precompiled headers (OFF: one unit at a time)" ON)
set(ZUBO_UNITY_BATCH_SIZE 32 CACHE STRING "Units per unity batch")
# A precompiled header costs about as much as parsing its headers in two or three batches (measured
# on the sanitizer build: 4-7 s a header, 1.5-7 s of parsing saved a batch), so only targets of at
# least this many batches get one.
set(ZUBO_PRECOMPILE_MIN_BATCHES 3 CACHE STRING "Batches a target needs before its headers are precompiled")

# The test programs link most of the engine, whole, with a sanitizer's runtime: lld, or else mold,
# links them two to three times faster than the default linker (on two cores mold is no faster
# than lld). -DZUBO_LINKER_LLD=OFF -DZUBO_LINKER_MOLD=OFF keep the default.
include(CheckLinkerFlag)
foreach(linker IN ITEMS lld mold)
  string(TOUPPER ${linker} name)
  check_linker_flag(CXX -fuse-ld=${linker} ZUBO_LINKER_${name})
  if(ZUBO_LINKER_${name})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# The address sanitizer build's programs are fixed-address executables: position-independent,
# they carried about a quarter of their size in start-up relocations, which the linker wrote and
# the loader applied at every test's start. (Their units stay position-independent code, which
# links either way.)
if(ZUBO_SANITIZE)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Static libraries are thin archives: they name their objects instead of holding a second copy
# of them.
foreach(language IN ITEMS C CXX)
  set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# Standard headers nearly every unit reaches through the engine's own headers.
set(ZUBO_PRECOMPILED_STANDARD_HEADERS
    <cstdint> <cstring> <cstdio> <cstdlib> <cmath> <string> <string_view> <vector> <array> <map>
    <set> <unordered_map> <deque> <optional> <memory> <functional> <algorithm> <utility> <atomic>
    <mutex> <condition_variable> <thread> <chrono> <filesystem> <fstream> <sstream>)

# Heavy outside headers, precompiled where at least a quarter of a target's units include them.
# Python.h leads: it sets feature macros that must come before any system header.
set(ZUBO_PRECOMPILED_OUTSIDE_HEADERS Python.h gtest/gtest.h gmock/gmock.h benchmark/benchmark.h SDL.h)

# Whether <folder> lies under tests/ and whether under bench/.
function(zubo_test_or_bench_folder folder in_tests in_bench)
  set(tests_root ${PROJECT_SOURCE_DIR}/tests)
  set(bench_root ${PROJECT_SOURCE_DIR}/bench)
  cmake_path(IS_PREFIX tests_root ${folder} NORMALIZE under_tests)
  cmake_path(IS_PREFIX bench_root ${folder} NORMALIZE under_bench)
  set(${in_tests} ${under_tests} PARENT_SCOPE)
  set(${in_bench} ${under_bench} PARENT_SCOPE)
endfunction()

# Most targets are a batch or two, too few to pay for a precompiled header of their own, yet each
# batch parsed the standard headers again (and a test program's GoogleTest's, a benchmark's Google
# Benchmark's): about 1.3 s a test batch. Targets of a kind that compile with the same options share
# one header precompiled by a small target of that kind: test programs, benchmarks and libraries.
# (The compiler checks that a shared header fits; one that does not is parsed as text, with a warning.)
option(ZUBO_SHARED_PRECOMPILED_HEADERS "Targets of few batches share a precompiled header per kind" ON)
# The compile options <target>'s libraries hand on to it (-pthread from a package's flags), sorted,
# with the definitions they hand on that standard headers read (reserved names, NDEBUG).
function(zubo_usage_options target out)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(seen)
  set(found)
  while(links)
    list(POP_FRONT links library)
    # A package imported in a folder of its own is out of sight here; its flags are in the cache.
    if(library MATCHES "^PkgConfig::(.+)$" AND NOT TARGET ${library})
      list(APPEND found $CACHE{${CMAKE_MATCH_1}_CFLAGS_OTHER})
      continue()
    endif()
    if(NOT TARGET ${library} OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    get_target_property(options ${library} INTERFACE_COMPILE_OPTIONS)
    if(options)
      list(APPEND found ${options})
    endif()
    get_target_property(definitions ${library} INTERFACE_COMPILE_DEFINITIONS)
    if(definitions)
      list(FILTER definitions INCLUDE REGEX "^(_|NDEBUG)")
      list(APPEND found ${definitions})
    endif()
    get_target_property(more ${library} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND links ${more})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES found)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(zubo_share_common_headers target)
  if(NOT ZUBO_SHARED_PRECOMPILED_HEADERS)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(links ${target} LINK_LIBRARIES)
  zubo_test_or_bench_folder(${source_dir} in_tests in_bench)
  if(type STREQUAL "EXECUTABLE" AND in_tests AND "GTest::gtest" IN_LIST links)
    set(kind test)
    set(headers <gtest/gtest.h> <gmock/gmock.h>)
  elseif(type STREQUAL "EXECUTABLE" AND in_bench AND "benchmark::benchmark" IN_LIST links)
    set(kind bench)
    set(headers <benchmark/benchmark.h>)
  elseif(type MATCHES "LIBRARY$" AND NOT in_tests AND NOT in_bench)
    set(kind library)
    set(headers)
  else()
    return()
  endif()
  set(producer zubo_${kind}_headers)
  if(NOT TARGET ${producer})
    set(source ${PROJECT_BINARY_DIR}/shared_headers/${kind}.cpp)
    if(kind STREQUAL "library")
      file(CONFIGURE OUTPUT ${source} CONTENT "// The libraries' shared precompiled header.\n")
      add_library(${producer} OBJECT ${source})
    else()
      file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
      add_executable(${producer} ${source})
      if(kind STREQUAL "test")
        target_link_libraries(${producer} PRIVATE GTest::gtest)
      else()
        target_link_libraries(${producer} PRIVATE benchmark::benchmark)
      endif()
      if(ZUBO_SANITIZE OR ZUBO_TSAN)
        target_compile_options(${producer} PRIVATE -O0)
      endif()
    endif()
    target_precompile_headers(${producer} PRIVATE ${ZUBO_PRECOMPILED_STANDARD_HEADERS} ${headers})
  endif()
  # Other options (a level of its own, the battle's floating-point rules, -pthread from a package's
  # flags) would not fit the header.
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(shared_options ${producer} COMPILE_OPTIONS)
  if(NOT "${options}" STREQUAL "${shared_options}")
    return()
  endif()
  # Clang refuses a header precompiled with other symbol visibility.
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  if(visibility)
    return()
  endif()
  # Nor would a definition the standard headers read (a checked library, a file offset size).
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(definitions)
    list(FILTER definitions INCLUDE REGEX "^(_|NDEBUG)")
    if(definitions)
      return()
    endif()
  endif()
  zubo_usage_options(${target} usage)
  zubo_usage_options(${producer} shared_usage)
  if(NOT "${usage}" STREQUAL "${shared_usage}")
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${producer})
  # A unit with definitions or options of its own (a checked standard library, another character
  # set) parses its headers itself.
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_source_file_property(definitions ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(source_options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(definitions OR source_options)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

function(zubo_precompile_common_headers target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(units 0)
  foreach(header IN LISTS ZUBO_PRECOMPILED_OUTSIDE_HEADERS)
    set(count_${header} 0)
  endforeach()
  foreach(source IN LISTS sources)
    # The headers are C++ ones: a target with C units gets none.
    if(source MATCHES "\\.c$")
      return()
    elseif(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    math(EXPR units "${units} + 1")
    # Units generated at build time are not there to read yet.
    if(NOT EXISTS ${source})
      continue()
    endif()
    file(STRINGS ${source} includes REGEX "^#include <")
    foreach(header IN LISTS ZUBO_PRECOMPILED_OUTSIDE_HEADERS)
      if("#include <${header}>" IN_LIST includes)
        math(EXPR count_${header} "${count_${header}} + 1")
      endif()
    endforeach()
  endforeach()
  if(ZUBO_UNITY_BATCH_SIZE GREATER 0)
    math(EXPR batches "(${units} + ${ZUBO_UNITY_BATCH_SIZE} - 1) / ${ZUBO_UNITY_BATCH_SIZE}")
    if(batches LESS ZUBO_PRECOMPILE_MIN_BATCHES)
      # A unit that includes Python.h wants it before any system header, which a shared one has.
      if(units GREATER 0 AND count_Python.h EQUAL 0)
        zubo_share_common_headers(${target})
      endif()
      return()
    endif()
  endif()
  math(EXPR least "(${units} + 3) / 4")
  set(outside)
  foreach(header IN LISTS ZUBO_PRECOMPILED_OUTSIDE_HEADERS)
    if(count_${header} GREATER_EQUAL least)
      list(APPEND outside <${header}>)
    endif()
  endforeach()
  list(POP_FRONT outside first)
  if(first STREQUAL "<Python.h>")
    target_precompile_headers(${target} PRIVATE <Python.h> ${ZUBO_PRECOMPILED_STANDARD_HEADERS} ${outside})
  else()
    target_precompile_headers(${target} PRIVATE ${ZUBO_PRECOMPILED_STANDARD_HEADERS} ${first} ${outside})
  endif()
endfunction()

# In the sanitizer builds the code of the tests and benchmarks themselves (not the engine libraries
# they link) compiles without optimisation: it runs little, and optimising its long functions of
# assertions took half of a test unit's compile time. The sanitizers check it the same at -O0.
# A target that names its own level keeps it, and so does one marked ZUBO_KEEP_OPTIMISED (its tests
# run long in code of their own, such as std::regex).
# So do a script module's binding rows (a library marked ZUBO_BINDING_ROWS) in the address sanitizer
# build, which Clang compiles: glue between the interpreter and the engine that runs little, whose
# thousands of small wrappers Clang took longer to optimise than to compile (engine_pymirel's batches:
# 128 s of CPU at -O1, 55 s at -O0; GCC's -O1, in the ThreadSanitizer build, costs it nothing more).
function(zubo_leave_unoptimised target)
  get_target_property(keep ${target} ZUBO_KEEP_OPTIMISED)
  if(keep)
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  zubo_test_or_bench_folder(${source_dir} in_tests in_bench)
  get_target_property(binding_rows ${target} ZUBO_BINDING_ROWS)
  if(NOT in_tests AND NOT in_bench AND NOT (binding_rows AND ZUBO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    return()
  endif()
  # The options a target starts with are its folder's.
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_directory_property(folder_options DIRECTORY ${source_dir} COMPILE_OPTIONS)
  list(FILTER options INCLUDE REGEX "^-O")
  list(FILTER folder_options INCLUDE REGEX "^-O")
  list(LENGTH options levels)
  list(LENGTH folder_options folder_levels)
  if(levels GREATER folder_levels)
    return()
  endif()
  target_compile_options(${target} PRIVATE -O0)
endfunction()

function(zubo_speed_up_target target)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  if(ZUBO_SANITIZE OR ZUBO_TSAN)
    zubo_leave_unoptimised(${target})
  endif()
  if(ZUBO_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZUBO_UNITY_BATCH_SIZE})
    zubo_precompile_common_headers(${target})
  endif()
endfunction()

# Every target of <directory> and the folders below it.
function(zubo_speed_up_directory directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    zubo_speed_up_target(${target})
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    zubo_speed_up_directory(${subdirectory})
  endforeach()
endfunction()

# The ThreadSanitizer build compiles only the tests its pass runs (tools/tsan-suites.txt): its
# programs leave out the units whose every test the pass skips (tools/tsan-sources.py says which), so
# the build no longer compiles some seventy test programs whole for a few tests each.
function(zubo_tsan_leave_out_unrun_tests)
  set(suites ${PROJECT_SOURCE_DIR}/tools/tsan-suites.txt)
  file(STRINGS ${suites} lines REGEX "^[^#]")
  set(manifest)
  set(targets)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^ \t]+" names "${line}")
    string(REPLACE "," ";" names "${names}")
    foreach(target IN LISTS names)
      if(NOT TARGET ${target} OR target IN_LIST targets)
        continue()
      endif()
      list(APPEND targets ${target})
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        string(APPEND manifest "${target}\t${source}\n")
      endforeach()
    endforeach()
  endforeach()
  set(manifest_file ${PROJECT_BINARY_DIR}/tsan-test-units.txt)
  file(WRITE ${manifest_file} "${manifest}")
  find_program(ZUBO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  execute_process(COMMAND ${ZUBO_SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/tsan-sources.py ${suites} ${manifest_file}
                  OUTPUT_VARIABLE left_out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tools/tsan-sources.py failed")
  endif()
  string(REGEX REPLACE "\n$" "" left_out "${left_out}")
  string(REPLACE "\n" ";" left_out "${left_out}")
  # A test added to a unit left out, or a suite's line changed, decides again. A unit kept is built
  # whatever it gains or loses, so only the units left out are watched: every test source watched
  # made each edit of a test of these programs configure the whole tree again.
  set(watched)
  foreach(entry IN LISTS left_out)
    string(REGEX REPLACE "^[^\t]+\t" "" source "${entry}")
    list(APPEND watched ${source})
  endforeach()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${suites}
               ${PROJECT_SOURCE_DIR}/tools/tsan-sources.py ${watched})
  set(count 0)
  foreach(entry IN LISTS left_out)
    string(REGEX MATCH "^[^\t]+" target "${entry}")
    string(REGEX REPLACE "^[^\t]+\t" "" source "${entry}")
    list(APPEND left_out_${target} ${source})
    math(EXPR count "${count} + 1")
  endforeach()
  foreach(target IN LISTS targets)
    if(NOT left_out_${target})
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(kept)
    foreach(source IN LISTS sources)
      set(path ${source})
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${source_dir})
      if(NOT path IN_LIST left_out_${target})
        list(APPEND kept ${source})
      endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  endforeach()
  message(STATUS "ThreadSanitizer build: ${count} test units its pass does not run left out")
endfunction()
option(ZUBO_TSAN_ONLY_PASS_TESTS "ThreadSanitizer build: compile only the tests its pass runs (OFF: every test)" ON)
if(ZUBO_TSAN AND ZUBO_TSAN_ONLY_PASS_TESTS)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zubo_tsan_leave_out_unrun_tests)
endif()

# Runs once every folder is configured, so that targets made by hand get the same treatment as
# those of zubo_library and zubo_test_suite.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zubo_speed_up_directory ${PROJECT_SOURCE_DIR})
