# The application context: configuration, package information, icon, stub page and the
# access-control data. Included from src/CMakeLists.txt.
set(orvik_context_dir ${CMAKE_CURRENT_LIST_DIR})

# The picture, shared by the window icon and the build-time writer of the package's icon files.
add_library(orvik_icon_drawing STATIC ${orvik_context_dir}/app_icon.cpp)
target_include_directories(orvik_icon_drawing PUBLIC ${PROJECT_SOURCE_DIR}/src)
orvik_strict(orvik_icon_drawing)

find_package(ZLIB REQUIRED)
add_library(orvik_icon_encoding STATIC ${orvik_context_dir}/tools/icon_encoding.cpp)
target_link_libraries(orvik_icon_encoding PUBLIC orvik_icon_drawing PRIVATE ZLIB::ZLIB)
orvik_strict(orvik_icon_encoding)

add_executable(orvik_icon_files ${orvik_context_dir}/tools/write_icon_files.cpp)
target_link_libraries(orvik_icon_files PRIVATE orvik_icon_encoding)
orvik_strict(orvik_icon_files)

# The build tree is the prefix the configuration's icon paths stand behind.
set(ORVIK_ICON_PREFIX ${CMAKE_BINARY_DIR})
set(orvik_icon_dir ${ORVIK_ICON_PREFIX}/panels/lumeno/desktop-icons)
set(orvik_icon_outputs
  ${orvik_icon_dir}/32x32.png ${orvik_icon_dir}/128x128.png ${orvik_icon_dir}/128x128@2x.png
  ${orvik_icon_dir}/icon.png ${orvik_icon_dir}/icon.ico)
add_custom_command(
  OUTPUT ${orvik_icon_outputs}
  COMMAND orvik_icon_files ${orvik_icon_dir}
  DEPENDS orvik_icon_files
  COMMENT "Drawing the package icons into ${orvik_icon_dir}"
  VERBATIM)
add_custom_target(orvik_package_icons ALL DEPENDS ${orvik_icon_outputs})

# The stub page is stored brotli-compressed; the asset scheme decompresses it when serving.
find_program(ORVIK_BROTLI brotli REQUIRED)
set(orvik_stub_source ${PROJECT_SOURCE_DIR}/dist-stub/index.html)
set(orvik_stub_compressed ${CMAKE_CURRENT_BINARY_DIR}/context/index.html.br)
add_custom_command(
  OUTPUT ${orvik_stub_compressed}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/context
  COMMAND ${ORVIK_BROTLI} --quality=11 --force --no-copy-stat --output=${orvik_stub_compressed}
          ${orvik_stub_source}
  DEPENDS ${orvik_stub_source}
  COMMENT "Compressing the stub page"
  VERBATIM)
embed_files(orvik_stub_page HEADER orvik/stub_page.h NAMESPACE orvik::embedded
            ENTRIES index_html_br=${orvik_stub_compressed})

# The access-control data: manifests, the capability and the resolved table. No GTK in here.
add_library(orvik_context_acl STATIC
  ${orvik_context_dir}/access_table_resolver.cpp
  ${orvik_context_dir}/app_manifest.cpp
  ${orvik_context_dir}/authority_manifests.cpp
  ${orvik_context_dir}/capability.cpp
  ${orvik_context_dir}/core_command_sets.cpp
  ${orvik_context_dir}/core_manifests.cpp
  ${orvik_context_dir}/permission_identifier.cpp)
target_include_directories(orvik_context_acl PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(orvik_context_acl
  PUBLIC framework_acl framework_url nlohmann_json::nlohmann_json
  PRIVATE orvik_settings)
orvik_strict(orvik_context_acl)

# The whole context as the framework's builder takes it.
add_library(orvik_context STATIC
  ${orvik_context_dir}/app_config.cpp
  ${orvik_context_dir}/build_app_context.cpp
  ${orvik_context_dir}/embedded_assets.cpp)
target_include_directories(orvik_context PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(orvik_context PRIVATE ORVIK_ICON_PREFIX="${ORVIK_ICON_PREFIX}")
target_link_libraries(orvik_context
  PUBLIC orvik_context_acl orvik_icon_drawing framework
  PRIVATE orvik_stub_page)
add_dependencies(orvik_context orvik_package_icons)
orvik_strict(orvik_context)
