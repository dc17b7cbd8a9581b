# Streaming an installer through the update chunk command against `base64 -d` on the same data.
if(TARGET orvik_shell)
  add_executable(bench_update ${CMAKE_CURRENT_LIST_DIR}/update/update_bench.cpp)
  target_link_libraries(bench_update PRIVATE orvik_shell)
  orvik_strict(bench_update)
  add_dependencies(benchmarks bench_update)
endif()
