# testapp: a small application on the framework (not the shell) for the framework's end-to-end
# tests and benchmark; see tests/tools/testapp/main.cpp for its switches and commands.
if(NOT ORVIK_UNIT_ONLY)
  set(testapp_dir ${CMAKE_CURRENT_LIST_DIR}/testapp)
  # The embedded start page is stored brotli-compressed, as an app's stub page is.
  set(testapp_page_br ${CMAKE_CURRENT_BINARY_DIR}/testapp-assets/index.html.br)
  add_custom_command(OUTPUT ${testapp_page_br}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/testapp-assets
    COMMAND brotli -f -q 11 -c ${testapp_dir}/index.html > ${testapp_page_br}
    DEPENDS ${testapp_dir}/index.html
    COMMENT "Compressing the test application's embedded page")
  embed_files(testapp_assets HEADER testapp/embedded_assets.h NAMESPACE testapp::embedded
              ENTRIES index_html_br=${testapp_page_br} plain_txt=${testapp_dir}/plain.txt)

  add_executable(testapp ${testapp_dir}/main.cpp ${testapp_dir}/test_commands.cpp
                         ${testapp_dir}/test_context.cpp)
  target_link_libraries(testapp PRIVATE framework testapp_assets)
  orvik_strict(testapp)
endif()
