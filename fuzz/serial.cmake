# The packet framer and parser of the head-unit link, fed arbitrary bytes from the line.
korvane_add_fuzzer(fuzz_packet_parser
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PacketParserFuzz.cpp
  LIBS korvane_headunit)
