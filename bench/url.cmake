# URL parsing throughput against Node.js's built-in URL on the web-platform test inputs.
add_executable(url_bench ${CMAKE_CURRENT_LIST_DIR}/url/url_bench.cpp)
target_link_libraries(url_bench PRIVATE framework_url nlohmann_json::nlohmann_json)
target_compile_definitions(url_bench PRIVATE
  ORVIK_URL_BENCH_DATA="${PROJECT_SOURCE_DIR}/tests/data/urltestdata-part.json"
  ORVIK_URL_BENCH_NODE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/url/node_url_bench.js")
orvik_strict(url_bench)
add_dependencies(benchmarks url_bench)
