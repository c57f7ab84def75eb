# The one-way layer rule of the tree, checked from the sources' own includes:
#   cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
# Every #include "folder/..." of a file must name its own folder or one the table below lets that
# folder use. Tests may also use testing/, the head-unit simulator and the test helpers of other
# folders (a .pdb writer, a FIFO guard). A lower folder that includes a higher one fails the check
# with the file and the arrow.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

# Folders of the tree, most specific first, so that a path finds its own folder.
set(folders
  platform/files platform/settings platform/docview platform/serial platform/sync platform/palm
  platform/shell platform/framework
  testing capture headunit/ui headunit conduit installer
  tools/headunit-sim tools/hotsync tools/manual-pdf tools
  desktop bench fuzz)

# What each folder may include besides itself; "*" is anything of the tree.
set(uses_platform/files      "")
set(uses_platform/settings   "")
set(uses_platform/docview    "")
set(uses_platform/serial     "")
set(uses_platform/sync       platform/files)
set(uses_platform/palm       platform/files)
set(uses_platform/shell      platform/files)
set(uses_platform/framework  platform/docview platform/settings platform/files)
set(uses_testing             "")
set(uses_capture             platform/docview platform/files)
set(uses_headunit            capture platform/serial platform/docview platform/files)
set(uses_headunit/ui         headunit capture platform/framework platform/docview platform/serial
                             platform/settings platform/files)
set(uses_conduit             capture platform/sync platform/docview platform/files)
set(uses_installer           platform/palm platform/shell platform/files capture)
set(uses_tools/headunit-sim  headunit capture platform/serial platform/files)
set(uses_tools/hotsync       conduit capture platform/sync platform/palm platform/files)
set(uses_tools/manual-pdf    "")
# Any other tool is a program of its own over the tree (the icon renderer draws the program icon).
set(uses_tools               "*")
set(uses_desktop             headunit/ui headunit capture platform/framework platform/docview
                             platform/serial platform/shell platform/settings platform/files)
set(uses_bench               "*")
set(uses_fuzz                "*")
set(uses_by_tests            testing tools/headunit-sim)

function(folder_of path out)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/")
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/*.h ${ROOT}/*.cpp)
set(violations 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^(build|\\.git)/")
    continue()
  endif()
  folder_of("${source}" own)
  if(NOT own)
    continue()
  endif()
  set(allowed ${own} ${uses_${own}})
  if(source MATCHES "/tests/")
    list(APPEND allowed ${uses_by_tests})
  endif()
  if("*" IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" target "${line}")
    folder_of("${target}" theirs)
    if(source MATCHES "/tests/" AND target MATCHES "/tests/")
      continue()
    endif()
    if(theirs AND NOT theirs IN_LIST allowed)
      message(SEND_ERROR "${source}: includes ${target}: ${own} may not use ${theirs}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${violations} include(s) against the layer rule")
endif()
message(STATUS "CheckLayers: every include points down")
