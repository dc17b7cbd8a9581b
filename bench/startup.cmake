# Start-up of orvik-lumeno to its first committed page against a bare WebKitGTK window loading
# the same page, and the resident memory of both: bench/startup/startup_bench.py BUILD_DIR.
if(TARGET orvik-lumeno)
  add_executable(startup-bare-webview ${CMAKE_CURRENT_LIST_DIR}/startup/bare_webview.cpp)
  target_link_libraries(startup-bare-webview PRIVATE PkgConfig::GTK3 PkgConfig::WEBKIT)
  orvik_strict(startup-bare-webview)
  add_dependencies(benchmarks startup-bare-webview orvik-lumeno)
endif()
