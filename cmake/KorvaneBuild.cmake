# Shared build settings and helpers of the Korvane tree.

# Our own code builds with every warning on; system headers (Qt, GoogleTest) come in as -isystem.
# Warnings are fatal only where we ask for it, as our CI does (scripts/test.sh sets the
# environment variable KORVANE_WERROR=ON, which then wins over the cached choice): someone
# building the suite with another compiler or build type gets the warnings, not a failed build.
option(KORVANE_WERROR "Treat warnings in our own code as errors" OFF)
if(DEFINED ENV{KORVANE_WERROR})
  set(KORVANE_WERROR $ENV{KORVANE_WERROR} CACHE BOOL "Treat warnings in our own code as errors" FORCE)
endif()
set(KORVANE_WARNINGS -Wall -Wextra)
if(KORVANE_WERROR)
  list(APPEND KORVANE_WARNINGS -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # At -O3 (Release) GCC 12 reports -Wrestrict inside libstdc++'s string code where nothing
    # overlaps, and -Wmaybe-uninitialized inside std::vector for tables that initialise every
    # member (known false positives); there they stay warnings.
    list(APPEND KORVANE_WARNINGS $<$<CONFIG:Release>:-Wno-error=restrict> $<$<CONFIG:Release>:-Wno-error=maybe-uninitialized>)
  endif()
endif()

if(KORVANE_SANITIZE)
  set(KORVANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${KORVANE_SANITIZER_FLAGS})
  add_link_options(${KORVANE_SANITIZER_FLAGS})
  # GCC's flow analysis gets noisy under the sanitizers; those warnings stay warnings there.
  list(APPEND KORVANE_WARNINGS -Wno-error=maybe-uninitialized -Wno-error=null-dereference)
endif()

# korvane_add_sanitizer_defaults(): gives every program of the tree the sanitizer settings of
# testing/SanitizerDefaults.cpp (what is Qt's own to leave alone). Run once every folder has
# added its targets.
function(korvane_add_sanitizer_defaults)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/testing/SanitizerDefaults.cpp)
      endif()
    endforeach()
  endwhile()
endfunction()
if(KORVANE_SANITIZE)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL korvane_add_sanitizer_defaults)
endif()

if(KORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVANE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Libraries get coverage instrumentation; only the fuzz targets link the libFuzzer main.
  set(KORVANE_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_compile_options(${KORVANE_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# korvane_library(name [STATIC|SHARED] SOURCES ... [LIBS ...])
# Gives a target of ours the warnings and the tree's include root (#include "capture/DataPoint.h").
function(korvane_target_defaults target)
  target_compile_options(${target} PRIVATE ${KORVANE_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# The screens on which the real-display tests of a Qt test program run (see testing/RealDisplay.h).
set(KORVANE_X11_SCREENS 1024x768 1600x1000)

# korvane_add_gtest(name SOURCES ... LIBS ... [LABELS ...] [X11])
# One GoogleTest program, its tests discovered by ctest. Label "core" marks plain-C++ tests,
# which the sanitizer build runs as well; Qt tests get label "qt". With X11, the program's suites
# whose names end in "X11" run once more on a private Xvfb screen of each size in
# KORVANE_X11_SCREENS with Qt's xcb platform (label "x11"); offscreen they skip.
function(korvane_add_gtest name)
  if(NOT KORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "X11" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  korvane_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(NOT ARG_LABELS)
    set(ARG_LABELS core)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
  if(ARG_X11)
    foreach(screen IN LISTS KORVANE_X11_SCREENS)
      add_test(NAME ${name}.X11.${screen}
        COMMAND ${PROJECT_SOURCE_DIR}/testing/run-on-xvfb.sh ${screen} $<TARGET_FILE:${name}>
                --gtest_filter=*X11.*:*X11/*
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      set_tests_properties(${name}.X11.${screen} PROPERTIES LABELS "qt;x11" TIMEOUT 600)
    endforeach()
  endif()
endfunction()

# korvane_add_fuzzer(name SOURCES ... LIBS ...)
# A libFuzzer target; its seed corpus lives in fuzz/corpus/<name>/.
function(korvane_add_fuzzer name)
  if(NOT KORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  korvane_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
