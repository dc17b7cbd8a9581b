# Page -> native -> page command round trips through the full channel against a bare WebKit
# script-message echo in the same window: bench/framework/ipc_roundtrip.py BUILD_DIR.
if(TARGET testapp)
  add_dependencies(benchmarks testapp)
endif()
