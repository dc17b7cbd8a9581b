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
