# commands-hidden-main: the shell's dispatcher with a main window that starts hidden, for the
# end-to-end test that the gate command shows it.
if(NOT ORVIK_UNIT_ONLY AND TARGET orvik_shell)
  add_executable(commands-hidden-main ${CMAKE_CURRENT_LIST_DIR}/commands-hidden-main/main.cpp)
  target_link_libraries(commands-hidden-main PRIVATE orvik_shell Threads::Threads)
  orvik_strict(commands-hidden-main)
endif()
