# commands-hidden-main: the shell's dispatcher with a main window that starts hidden, for the
# end-to-end test that the gate command shows it.
if(NOT ORVIK_UNIT_ONLY AND TARGET orvik_shell)
  add_executable(commands-hidden-main ${CMAKE_CURRENT_LIST_DIR}/commands-hidden-main/main.cpp)
  target_link_libraries(commands-hidden-main PRIVATE orvik_shell Threads::Threads)
  orvik_strict(commands-hidden-main)
endif()

# commands-other-main: the shell's dispatcher with a window labelled "main" that the shell did
# not build at start, for the end-to-end test that the own-page check goes by the window itself.
if(NOT ORVIK_UNIT_ONLY AND TARGET orvik_shell)
  add_executable(commands-other-main ${CMAKE_CURRENT_LIST_DIR}/commands-other-main/main.cpp)
  target_link_libraries(commands-other-main PRIVATE orvik_shell)
  orvik_strict(commands-other-main)
endif()
