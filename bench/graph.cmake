# graph_bench: drawing the curves of one 1000-pixel-wide graph view of a 900,000-sample capture
# with five curves, decimated to four points a pixel column against a line to every point.
if(KORVANE_WITH_QT)
  add_executable(graph_bench ${CMAKE_CURRENT_LIST_DIR}/GraphBench.cpp)
  korvane_target_defaults(graph_bench)
  target_link_libraries(graph_bench PRIVATE korvane_graphview benchmark::benchmark)
endif()
