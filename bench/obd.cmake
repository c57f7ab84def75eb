# The OBD-II poll thread's processor use against a simulated head unit whose car never answers.
add_executable(obd_poll_cpu_bench ${CMAKE_CURRENT_LIST_DIR}/ObdPollCpuBench.cpp)
korvane_target_defaults(obd_poll_cpu_bench)
target_link_libraries(obd_poll_cpu_bench PRIVATE korvane_headunit benchmark::benchmark)
target_compile_definitions(obd_poll_cpu_bench PRIVATE KORVANE_HEADUNIT_SIM="$<TARGET_FILE:headunit-sim>")
add_dependencies(obd_poll_cpu_bench headunit-sim)
