# shell-permission-view: one bare web view with the shell's own media switches and permission
# handler, for the end-to-end tests that need what the shell never switches on itself (mock
# capture devices) or a host the test chooses.
if(NOT ORVIK_UNIT_ONLY AND TARGET orvik_shell)
  add_executable(shell-permission-view ${CMAKE_CURRENT_LIST_DIR}/shell-permission-view/main.cpp)
  target_link_libraries(shell-permission-view PRIVATE orvik_shell)
  orvik_strict(shell-permission-view)
endif()

# shell-setup-probe: runs the shell's real setup hook in a real app, then prints what it made
# of the main web view (and of a plain secondary web view) as one JSON line and exits.
if(NOT ORVIK_UNIT_ONLY AND TARGET orvik_shell)
  add_executable(shell-setup-probe ${CMAKE_CURRENT_LIST_DIR}/shell-setup-probe/main.cpp)
  target_link_libraries(shell-setup-probe PRIVATE orvik_shell)
  orvik_strict(shell-setup-probe)
endif()
