# The framework's rules that need no display: access check, argument readers, channel requests,
# assets, responders, the GTK-thread posting (on a plain GLib loop), the page API script.
set(fw_unit ${CMAKE_CURRENT_LIST_DIR}/framework)

orvik_unit_test(framework_access_check_test
  SOURCES ${fw_unit}/access_check_test.cpp
  LIBS framework_acl)

orvik_unit_test(framework_glib_test
  SOURCES ${fw_unit}/gerror_out_test.cpp
  LIBS framework_glib)

orvik_unit_test(framework_rules_test
  SOURCES ${fw_unit}/args_test.cpp ${fw_unit}/channel_request_test.cpp ${fw_unit}/assets_test.cpp
          ${fw_unit}/responder_test.cpp ${fw_unit}/semver_test.cpp ${fw_unit}/page_api_script_test.cpp
          ${fw_unit}/names_test.cpp ${fw_unit}/arrival_order_test.cpp ${fw_unit}/request_text_test.cpp
  LIBS framework framework_js)
target_include_directories(framework_rules_test PRIVATE ${PROJECT_SOURCE_DIR}/framework/src/app)

orvik_unit_test(framework_main_thread_test
  SOURCES ${fw_unit}/main_thread_test.cpp
  LIBS framework)
target_include_directories(framework_main_thread_test PRIVATE ${PROJECT_SOURCE_DIR}/framework/src/app)
