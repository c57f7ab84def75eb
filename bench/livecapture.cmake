# CPU of a live capture in KorvaneW against the head-unit simulator, beside the idle program.
if(KORVANE_WITH_QT)
  add_executable(livecapture_cpu_bench ${CMAKE_CURRENT_LIST_DIR}/LiveCaptureCpuBench.cpp
    ${PROJECT_SOURCE_DIR}/headunit/tests/SimProcess.cpp)
  korvane_target_defaults(livecapture_cpu_bench)
  target_compile_definitions(livecapture_cpu_bench PRIVATE KORVANE_HEADUNIT_SIM="$<TARGET_FILE:headunit-sim>")
  target_link_libraries(livecapture_cpu_bench PRIVATE korvane_desktop benchmark::benchmark)
  add_dependencies(livecapture_cpu_bench headunit-sim)
endif()
