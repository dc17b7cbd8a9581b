# The shell: start-up, setup hook, init script, command dispatcher and the own commands
# (src/main, src/main/commands) with the sign-in commands (src/signin); orvik-lumeno is a thin
# main over the library, so that tests can link the real handlers.
set(shell_dir ${CMAKE_CURRENT_LIST_DIR})
set(shell_src_root ${CMAKE_CURRENT_SOURCE_DIR})

pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET icu-uc)

embed_files(orvik_shell_js HEADER orvik/shell_embedded.h NAMESPACE orvik::shell::embedded
            ENTRIES init_script_js=${shell_dir}/init-script.js)

file(GLOB shell_sources CONFIGURE_DEPENDS
     ${shell_dir}/*.cpp ${shell_dir}/commands/*.cpp ${shell_src_root}/signin/*.cpp)
list(REMOVE_ITEM shell_sources ${shell_dir}/main.cpp)

# The layers below land independently; the shell is wired once all of them exist.
if(TARGET framework AND TARGET orvik_context AND TARGET shared_signin)
  add_library(orvik_shell STATIC ${shell_sources})
  target_include_directories(orvik_shell PUBLIC ${shell_src_root})
  target_link_libraries(orvik_shell
    PUBLIC framework orvik_context shared_signin orvik_settings
    PRIVATE orvik_shell_js PkgConfig::ICU_UC Threads::Threads)
  orvik_strict(orvik_shell)

  if(NOT ORVIK_UNIT_ONLY)
    add_executable(orvik-lumeno ${shell_dir}/main.cpp)
    target_link_libraries(orvik-lumeno PRIVATE orvik_shell)
    orvik_strict(orvik-lumeno)
    # Installed as bin/ with a sibling lib/, whose libraries come before the system's. The build
    # tree gets the same path: the shell links no shared library of its own, and a path padded
    # for rewriting at install time would hold empty entries, which the loader reads as the
    # current directory.
    set_target_properties(orvik-lumeno PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src/main
      INSTALL_RPATH "$ORIGIN/../lib"
      BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS orvik-lumeno RUNTIME DESTINATION bin)
  endif()
endif()
