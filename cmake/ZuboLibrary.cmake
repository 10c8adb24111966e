# One library per engine folder (static unless ZUBO_ENGINE_LIBRARY_TYPE says otherwise); include paths are rooted at the repository root. LINKS names
# libraries that are linked but never included: they define what a lower library declares (a
# process-wide instance whose owner sits above the interface it implements).
# The sanitizer build makes them shared (tools/run-tests.sh): each test program would otherwise carry
# its own copy of most of the engine with the sanitizers' metadata, several hundred megabytes a program.
set(ZUBO_ENGINE_LIBRARY_TYPE STATIC CACHE STRING "STATIC or SHARED: how the engine's folder libraries are built")
function(zubo_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} ${ZUBO_ENGINE_LIBRARY_TYPE} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_LINKS})
endfunction()

# A folder that only publishes interface headers. DEPENDS names the libraries whose headers they include,
# for the layering check; it links nothing, since the programs link the engine's libraries whole and an
# archive passed on by an interface library would come twice.
function(zubo_interface_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
endfunction()

# Test support that several suites link: the named sources of the calling folder become a library of
# their own, and the folder's tests (zubo_test_sources) leave them out, so that each is compiled once.
function(zubo_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} GTest::gtest)
  set_property(DIRECTORY APPEND PROPERTY ZUBO_TEST_SUPPORT_SOURCES ${ARG_SOURCES})
endfunction()

# The test sources of the calling folder: every .cpp but the folder's test support.
function(zubo_test_sources out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_property(support DIRECTORY PROPERTY ZUBO_TEST_SUPPORT_SOURCES)
  if(support)
    list(REMOVE_ITEM sources ${support})
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The sanitizer build's test programs pay most of a test's CPU for starting (the loader's relocation of
# the sanitizers' records in the shared engine libraries, their globals, the static initialisers): there
# CTest runs each test through the launcher (tests/support/forked_tests), which forks it from a server
# of its program started once. The ThreadSanitizer build has a thread of its own in every process, and
# the others start fast: they start each test afresh.
if(ZUBO_SANITIZE)
  option(ZUBO_FORKED_TESTS "Run the sanitizer build's tests in children of a server per test program" ON)
endif()
set(ZUBO_TEST_LAUNCHER_DIRECTORY ${CMAKE_BINARY_DIR}/tests/support/forked_tests)

# Gives a GoogleTest program its main (GoogleTest's, which waits as a server when the launcher starts
# it so) and the launcher in front of its tests: before gtest_discover_tests, which reads the launcher.
function(zubo_test_main target)
  target_link_libraries(${target} PRIVATE zubo_test_main)
  if(ZUBO_SANITIZE AND ZUBO_FORKED_TESTS)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${ZUBO_TEST_LAUNCHER_DIRECTORY}/zubo_test_launcher)
    add_dependencies(${target} zubo_test_launcher)
  endif()
endfunction()

# One test executable per library, labelled with the library's name so that
# `ctest -L <name>` runs just that library's tests. Each test runs in a process of its own, unless
# SHARDS is given: then ctest runs that many processes, each a share of the tests, which suits
# suites whose every process pays for loading a GL driver. ENVIRONMENT (one NAME=value pair) is
# set for every test of the suite.
function(zubo_test_suite name)
  cmake_parse_arguments(ARG "" "SHARDS;ENVIRONMENT" "DEPENDS" ${ARGN})
  set(properties LABELS ${name})
  set(shard_environment)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
    set(shard_environment ";${ARG_ENVIRONMENT}")
  endif()
  zubo_test_sources(sources)
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPENDS} GTest::gtest zubo_lsan_options)
  zubo_test_main(${name}_tests)
  if(ARG_SHARDS)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
      # Each shard runs once with an environment of its own: a server would serve it once, so it starts
      # the program itself (a target's file, not the target, leaves the launcher out).
      add_test(NAME ${name}.shard${index} COMMAND $<TARGET_FILE:${name}_tests>
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}.shard${index} PROPERTIES LABELS ${name}
                           ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}${shard_environment}")
    endforeach()
  else()
    gtest_discover_tests(${name}_tests
      TEST_PREFIX "${name}."
      PROPERTIES ${properties}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Links engine libraries whole into <target>, so that units reached by nothing but their
# static initialisers (option declarations, start-up tables) stay in the link. The libraries
# they depend on, as far as this project builds them, are linked whole as well, each once, so
# the list names only the roots.
# The walk runs once every folder is configured, so libraries defined after <target> count; several
# calls for one target (folders adding their own modules to a runner) make one walk over all their
# roots, so that no library is linked whole twice.
function(zubo_link_engine_libraries target)
  get_property(roots TARGET ${target} PROPERTY ZUBO_WHOLE_ROOTS)
  if(NOT roots)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL zubo_link_whole_closure ${target})")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY ZUBO_WHOLE_ROOTS ${ARGN})
endfunction()

# Appends <library> to <out> after every project library it depends on (depth first), so that
# the list reversed names each library before the ones it needs and nothing is repeated.
function(zubo_collect_static_closure library out)
  set(order ${${out}})
  if(NOT TARGET ${library} OR library IN_LIST order)
    return()
  endif()
  get_target_property(type ${library} TYPE)
  get_target_property(imported ${library} IMPORTED)
  if(imported OR NOT type MATCHES "^(STATIC|SHARED)_LIBRARY$")
    return()
  endif()
  get_target_property(dependencies ${library} LINK_LIBRARIES)
  if(dependencies)
    foreach(dependency IN LISTS dependencies)
      zubo_collect_static_closure(${dependency} order)
    endforeach()
  endif()
  list(APPEND order ${library})
  set(${out} ${order} PARENT_SCOPE)
endfunction()

# Libraries the target already links plainly keep that: linked whole as well they would be
# linked twice.
function(zubo_link_whole_closure target)
  set(plain)
  get_target_property(direct ${target} LINK_LIBRARIES)
  if(direct)
    foreach(library IN LISTS direct)
      zubo_collect_static_closure(${library} plain)
    endforeach()
  endif()
  get_property(roots TARGET ${target} PROPERTY ZUBO_WHOLE_ROOTS)
  set(order)
  foreach(library IN LISTS roots)
    zubo_collect_static_closure(${library} order)
  endforeach()
  if(plain)
    list(REMOVE_ITEM order ${plain})
  endif()
  list(REVERSE order)
  set(shared_seen FALSE)
  set(shared_names)
  foreach(library IN LISTS order)
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      # A shared library keeps all its units, but the compiler's driver links with --as-needed
      # outside the sanitizer builds: a library the program only reaches through its start-up
      # tables (script modules, options) would be left out, and those tables with it.
      if(NOT shared_seen)
        target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
        set(shared_seen TRUE)
      endif()
      target_link_libraries(${target} PRIVATE ${library})
      list(APPEND shared_names "$<TARGET_FILE_NAME:${library}>")
    else()
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
      set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${library} WHOLE_ARCHIVE)
    endif()
  endforeach()
  # The player's program loads each of them at start (the loader's list, which readelf reads).
  if(ZUBO_BUILD_TESTS AND target STREQUAL "zubo" AND shared_names)
    find_program(ZUBO_READELF readelf REQUIRED)
    add_test(NAME engine_zbwin32.zubo_loads_every_shared_engine_library
             COMMAND sh -c "needed=$('${ZUBO_READELF}' -d \"$0\") || exit 1; for name; do \
case \"$needed\" in *\"[$name]\"*) ;; *) echo \"zubo does not load $name\"; exit 1 ;; esac; done"
                     $<TARGET_FILE:zubo> ${shared_names})
    set_tests_properties(engine_zbwin32.zubo_loads_every_shared_engine_library PROPERTIES LABELS engine_zbwin32)
  endif()
endfunction()

# Writes one include file at build time with a Python script of the tree (run by the system
# python3, whose numpy and scipy the fixture makers use) into <binary dir>/<DIRECTORY>, and lets
# <target> include it; the shared C++ literal helpers count as its input. STEP names the custom
# target that makes it, for other targets to wait on.
function(zubo_generated_include target)
  cmake_parse_arguments(ARG "" "SCRIPT;OUTPUT;DIRECTORY;STEP;COMMENT" "" ${ARGN})
  find_program(ZUBO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(directory ${CMAKE_CURRENT_BINARY_DIR}/${ARG_DIRECTORY})
  add_custom_command(
    OUTPUT ${directory}/${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${ZUBO_SYSTEM_PYTHON3} ${ARG_SCRIPT} ${directory}/${ARG_OUTPUT}
    DEPENDS ${ARG_SCRIPT} ${PROJECT_SOURCE_DIR}/tests/fixtures/cpp_literals.py
    COMMENT "${ARG_COMMENT}")
  add_custom_target(${ARG_STEP} DEPENDS ${directory}/${ARG_OUTPUT})
  add_dependencies(${target} ${ARG_STEP})
  # An interface target hands the include and the step on to the suites that link it.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${directory})
  else()
    target_include_directories(${target} PRIVATE ${directory})
  endif()
endfunction()

# Builds <libraries> with their module's log channel, so that the level front-ends write that
# module's lines on it whichever module started last.
function(zubo_module_log_channel channel)
  foreach(library IN LISTS ARGN)
    target_compile_definitions(${library} PRIVATE ZUBO_MODULE_LOG_CHANNEL=${channel})
  endforeach()
endfunction()

# A check that the player's program defines <symbol> (nm reads it; DYNAMIC: among the names it offers to
# the libraries and scripts it loads). Only a program that carries the engine's libraries inside it can
# be read so: a build with shared engine libraries leaves the check to the optimised build, which runs
# the label zubo_program_symbols.
function(zubo_program_symbol_test name label symbol)
  cmake_parse_arguments(ARG "DYNAMIC" "" "" ${ARGN})
  if(NOT ZUBO_ENGINE_LIBRARY_TYPE STREQUAL "STATIC")
    return()
  endif()
  find_program(ZUBO_NM nm REQUIRED)
  set(table)
  if(ARG_DYNAMIC)
    set(table -D)
  endif()
  add_test(NAME ${name} COMMAND sh -c "'${ZUBO_NM}' ${table} --defined-only '$<TARGET_FILE:zubo>' | grep -qw ${symbol}")
  set_tests_properties(${name} PROPERTIES LABELS "${label};zubo_program_symbols")
endfunction()
