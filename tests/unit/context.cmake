# The application context: manifests, access table, icon and its files, configuration, stub page.
orvik_unit_test(context_manifests_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/context/manifests_test.cpp LIBS orvik_context_acl)
orvik_unit_test(context_access_table_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/context/access_table_test.cpp LIBS orvik_context_acl orvik_settings)

pkg_check_modules(ORVIK_GDK_PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
orvik_unit_test(context_icon_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/context/icon_test.cpp
  LIBS orvik_icon_encoding PkgConfig::ORVIK_GDK_PIXBUF)
target_include_directories(context_icon_test PRIVATE ${PROJECT_SOURCE_DIR}/framework/include)
add_dependencies(context_icon_test orvik_package_icons)

orvik_unit_test(context_app_context_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/context/app_context_test.cpp
  LIBS orvik_context PkgConfig::BROTLIDEC)
