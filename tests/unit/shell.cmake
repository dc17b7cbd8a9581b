# The shell's start-up rules, init script, dispatcher and command-line modes.
set(shell_test_dir ${CMAKE_CURRENT_LIST_DIR}/shell)

if(TARGET orvik_shell)
  orvik_unit_test(shell_startup_rules_test
    SOURCES ${shell_test_dir}/locale_choice_test.cpp
            ${shell_test_dir}/start_address_test.cpp
            ${shell_test_dir}/process_start_test.cpp
    LIBS orvik_shell)
  orvik_unit_test(shell_init_script_test
    SOURCES ${shell_test_dir}/js_string_literal_test.cpp
            ${shell_test_dir}/init_script_test.cpp
    LIBS orvik_shell)
  orvik_unit_test(shell_dispatch_test
    SOURCES ${shell_test_dir}/command_table_test.cpp
    LIBS orvik_shell)
  orvik_unit_test(shell_permission_policy_test
    SOURCES ${shell_test_dir}/webview_media_test.cpp
    LIBS orvik_shell)
endif()

if(TARGET orvik-lumeno)
  add_test(NAME shell.install_layout
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
            -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/shell-install-check
            -P ${shell_test_dir}/install_layout.cmake)
  set_tests_properties(shell.install_layout PROPERTIES LABELS unit)
endif()

# The init script's bridge and scope guard, run from the script file itself under node, whose
# URL is the WHATWG one as in the page.
find_program(ORVIK_NODE NAMES node nodejs)
if(ORVIK_NODE)
  add_test(NAME shell.init_script_js
    COMMAND ${ORVIK_NODE} --test ${shell_test_dir}/scope_guard.test.mjs
                                 ${shell_test_dir}/desktop_bridge.test.mjs)
  set_tests_properties(shell.init_script_js PROPERTIES LABELS unit)
endif()
