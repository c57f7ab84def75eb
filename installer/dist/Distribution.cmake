# The distribution folder, build/<flavour>/distribution: what the installer installs from, with
# the installer itself as "setup", the mark it looks for. Called at the end of the top-level
# configure step, once every folder has added its targets.
function(korvane_add_distribution)
  set(dist ${CMAKE_BINARY_DIR}/distribution)
  set(manual ${PROJECT_SOURCE_DIR}/installer/dist/manual.md)
  set(outputs)

  # copy_into(<target> <name>): a built program or library under the name the installer copies.
  macro(copy_into target name)
    add_custom_command(OUTPUT ${dist}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${dist}/${name}
      DEPENDS ${target}
      COMMENT "Distribution: ${name}"
      VERBATIM)
    list(APPEND outputs ${dist}/${name})
  endmacro()

  copy_into(installer setup)
  copy_into(KorvaneW KorvaneW)
  copy_into(KorvaneCn libKorvaneCn.so)
  copy_into(korvane_sync libkorvane_sync.so)
  copy_into(hotsync hotsync)

  # The copies must run wherever they are installed: the conduit and the HotSync host find the
  # Sync Manager library beside them ($ORIGIN), and no run path names the build tree (in the
  # build tree the host finds it in ../lib).
  set_target_properties(KorvaneW KorvaneCn korvane_sync hotsync installer PROPERTIES BUILD_RPATH_USE_ORIGIN ON)
  set_target_properties(hotsync PROPERTIES BUILD_RPATH "$ORIGIN")

  # make_into(<tool> <name> [args...]): a file that a tool of ours writes.
  macro(make_into tool name)
    add_custom_command(OUTPUT ${dist}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}
      COMMAND ${tool} ${ARGN} ${dist}/${name}
      DEPENDS ${tool} ${ARGN}
      COMMENT "Distribution: ${name}"
      VERBATIM)
    list(APPEND outputs ${dist}/${name})
  endmacro()

  # The program icon for the desktop's icon theme, one korvane-<size>.png a size the installer
  # installs (platform/shell/IconTheme.h, which the tool reads too).
  set(icons_stamp ${CMAKE_BINARY_DIR}/tools/program-icons/icons.stamp)
  add_custom_command(OUTPUT ${icons_stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}
    COMMAND program-icons ${dist}
    COMMAND ${CMAKE_COMMAND} -E touch ${icons_stamp}
    DEPENDS program-icons
    COMMENT "Distribution: program icons"
    VERBATIM)
  list(APPEND outputs ${icons_stamp})

  make_into(make_handheld_standin KorvanePalm.prc)
  make_into(make_sample_capture Sample1.kcd)
  make_into(manual-pdf manual.pdf ${manual})

  add_custom_target(distribution ALL DEPENDS ${outputs})
endfunction()
