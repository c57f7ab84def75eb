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

  make_into(make_handheld_standin KorvanePalm.prc)
  make_into(make_sample_capture Sample1.kcd)
  make_into(manual-pdf manual.pdf ${manual})

  add_custom_target(distribution ALL DEPENDS ${outputs})
endfunction()
