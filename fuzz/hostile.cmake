# The head-unit link end to end over arbitrary replies: configuration, fault counters, OBD-II.
if(TARGET korvane_headunit)
  korvane_add_fuzzer(fuzz_link_replies
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LinkRepliesFuzz.cpp
    LIBS korvane_headunit)
endif()

# The settings profile through the application settings' load, save and load again.
if(TARGET korvane_config)
  korvane_add_fuzzer(fuzz_settings_profile
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsProfileFuzz.cpp
    LIBS korvane_config)
endif()

# The hand-over message of opening by the shell.
if(TARGET korvane_shell_open_message)
  korvane_add_fuzzer(fuzz_shell_open_message
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellOpenMessageFuzz.cpp
    LIBS korvane_shell_open_message)
endif()
