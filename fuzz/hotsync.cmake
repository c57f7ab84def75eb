# A whole HotSync of the conduit's default action over one fuzzed .pdb in a handheld folder.
korvane_add_fuzzer(fuzz_hotsync
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HotSyncFuzz.cpp
  LIBS korvane_conduit_core)

# The HotSync registry files (users, install queue, conduits, stored actions).
korvane_add_fuzzer(fuzz_registry_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegistryFileFuzz.cpp
  LIBS korvane_palm)
