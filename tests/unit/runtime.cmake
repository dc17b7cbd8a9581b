# The async runtime: worker pool tasks and blocking-pool jobs.
orvik_unit_test(runtime_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/runtime/runtime_test.cpp
  LIBS framework_runtime)
target_include_directories(runtime_test PRIVATE ${PROJECT_SOURCE_DIR}/framework/src/runtime)
