# Page -> native -> page command round trips through the full channel against a bare WebKit
# script-message echo in the same window: bench/framework/ipc_roundtrip.py BUILD_DIR.
if(TARGET testapp)
  add_dependencies(benchmarks testapp)
endif()

# The GTK thread's longest stall and the peak RSS while the channel takes one large request:
# bench/framework/channel_stall.py BUILD_DIR.
if(TARGET framework AND NOT ORVIK_UNIT_ONLY)
  add_executable(bench_channel_stall ${CMAKE_CURRENT_LIST_DIR}/framework/channel_stall.cpp)
  target_link_libraries(bench_channel_stall PRIVATE framework)
  orvik_strict(bench_channel_stall)
  add_dependencies(benchmarks bench_channel_stall)
endif()
