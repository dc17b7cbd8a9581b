# The shell's own command rules, tested without GTK: each test compiles the rule sources it needs.
set(commands_dir ${PROJECT_SOURCE_DIR}/src/main/commands)
set(commands_unit ${CMAKE_CURRENT_LIST_DIR}/commands)

orvik_unit_test(commands_speech_rules
  SOURCES ${commands_unit}/speech_arguments_test.cpp ${commands_dir}/speech_arguments.cpp
  LIBS orvik_settings framework_text)

orvik_unit_test(commands_update_rules
  SOURCES ${commands_unit}/installer_name_test.cpp ${commands_unit}/lenient_base64_test.cpp
          ${commands_unit}/update_progress_test.cpp
          ${commands_dir}/installer_name.cpp ${commands_dir}/lenient_base64.cpp
          ${commands_dir}/update_progress.cpp
  LIBS nlohmann_json::nlohmann_json)

orvik_unit_test(commands_update_files
  SOURCES ${commands_unit}/update_folder_test.cpp ${commands_unit}/installer_signature_test.cpp
          ${commands_unit}/update_slot_test.cpp ${commands_unit}/installer_copy_test.cpp
          ${commands_dir}/update_folder.cpp ${commands_dir}/installer_signature.cpp
          ${commands_dir}/installer_copy.cpp
          ${commands_dir}/os_error.cpp
  LIBS framework_url PkgConfig::CRYPTO)

orvik_unit_test(commands_window_rules
  SOURCES ${commands_unit}/window_rules_test.cpp ${commands_dir}/window_rules.cpp)

orvik_unit_test(commands_child_process
  SOURCES ${commands_unit}/child_process_test.cpp ${commands_dir}/child_process.cpp
          ${commands_dir}/os_error.cpp
  LIBS framework_url)

# The command bodies that need no window, linked against the shell library itself.
if(TARGET orvik_shell)
  orvik_unit_test(commands_bodies
    SOURCES ${commands_unit}/update_flow_test.cpp ${commands_unit}/panel_host_test.cpp
    LIBS orvik_shell PkgConfig::CRYPTO)
endif()
