# The pure helpers of the core command sets need no GTK: compile them straight into their test.
set(coresets_dir ${PROJECT_SOURCE_DIR}/framework/src/commands)

orvik_unit_test(coresets_path_test
  SOURCES unit/coresets/path_text_test.cpp unit/coresets/base_directory_test.cpp
          ${coresets_dir}/path_text.cpp ${coresets_dir}/base_directory.cpp
  LIBS)
target_include_directories(coresets_path_test PRIVATE ${coresets_dir})

orvik_unit_test(coresets_image_test
  SOURCES unit/coresets/rgba_image_test.cpp unit/coresets/resource_table_test.cpp
          ${coresets_dir}/rgba_image.cpp ${coresets_dir}/resource_table.cpp
  LIBS PkgConfig::GTK3)
target_include_directories(coresets_image_test PRIVATE ${coresets_dir}
  ${PROJECT_SOURCE_DIR}/framework/include)

# The menu set's readers: accelerator texts and the options of new menus and items.
orvik_unit_test(coresets_menu_test
  SOURCES unit/coresets/accelerator_test.cpp unit/coresets/menu_options_test.cpp
          ${coresets_dir}/menu/accelerator.cpp ${coresets_dir}/menu/menu_options.cpp
          ${coresets_dir}/menu/default_menu.cpp ${coresets_dir}/rgba_image.cpp
          ${PROJECT_SOURCE_DIR}/framework/src/app/json.cpp
  LIBS PkgConfig::GTK3 nlohmann_json::nlohmann_json)
target_include_directories(coresets_menu_test PRIVATE ${coresets_dir}
  ${PROJECT_SOURCE_DIR}/framework/include)
