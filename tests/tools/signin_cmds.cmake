# signin-focus-window: the shell's app with a main window that has only the sign-out focus hook
# (no watcher thread), and focus changes sent to it on request, for the end-to-end test that a
# focus gain runs the signed-out-elsewhere check.
if(NOT ORVIK_UNIT_ONLY AND TARGET orvik_shell)
  add_executable(signin-focus-window ${CMAKE_CURRENT_LIST_DIR}/signin-focus-window/main.cpp)
  target_link_libraries(signin-focus-window PRIVATE orvik_shell Threads::Threads)
  orvik_strict(signin-focus-window)
endif()
