# embed_files(<target> HEADER <include/path.h> NAMESPACE <ns> ENTRIES <name>=<file> ...)
#
# Makes a static library <target> whose generated header declares, for each entry,
# `extern const std::string_view <name>;` holding the file's exact bytes (binary safe).
# The source is regenerated at build time whenever an embedded file changes.
set(ORVIK_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFileScript.cmake)

function(embed_files target)
  cmake_parse_arguments(EMBED "" "HEADER;NAMESPACE" "ENTRIES" ${ARGN})
  set(out_dir ${CMAKE_BINARY_DIR}/generated)
  set(header ${out_dir}/${EMBED_HEADER})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
  set(names "")
  set(files "")
  foreach(entry IN LISTS EMBED_ENTRIES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 file)
    list(APPEND names ${name})
    list(APPEND files ${file})
  endforeach()
  string(REPLACE ";" "|" names_arg "${names}")
  string(REPLACE ";" "|" files_arg "${files}")
  add_custom_command(
    OUTPUT ${source} ${header}
    COMMAND ${CMAKE_COMMAND}
      -DNAMES=${names_arg} -DFILES=${files_arg} -DNAMESPACE=${EMBED_NAMESPACE}
      -DHEADER=${header} -DHEADER_INCLUDE=${EMBED_HEADER} -DSOURCE=${source}
      -P ${ORVIK_EMBED_SCRIPT}
    DEPENDS ${files} ${ORVIK_EMBED_SCRIPT}
    COMMENT "Embedding ${names} into ${target}"
    VERBATIM)
  add_library(${target} STATIC ${source} ${header})
  target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
