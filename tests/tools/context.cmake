# context-stub-window: the application's own context in real windows on its embedded stub page,
# for the end-to-end test of what a local page may call.
if(NOT ORVIK_UNIT_ONLY AND TARGET orvik_context)
  add_executable(context-stub-window ${CMAKE_CURRENT_LIST_DIR}/context-stub-window/main.cpp)
  target_link_libraries(context-stub-window PRIVATE orvik_context framework)
  orvik_strict(context-stub-window)
endif()
