# Installs the build into a fresh prefix and checks that bin/orvik-lumeno looks for its
# libraries in the sibling lib/ before the system's folders.
#   cmake -DBUILD_DIR=<build tree> -DPREFIX=<scratch dir> -P install_layout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "installing failed: ${installed}")
endif()
set(binary "${PREFIX}/bin/orvik-lumeno")
if(NOT EXISTS "${binary}")
  message(FATAL_ERROR "bin/orvik-lumeno was not installed")
endif()
execute_process(COMMAND readelf -d "${binary}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE read)
file(REMOVE_RECURSE "${PREFIX}")
if(NOT read EQUAL 0)
  message(FATAL_ERROR "readelf failed")
endif()
string(REGEX MATCH "Library (rpath|runpath): \\[([^]]*)\\]" found "${dynamic}")
if(NOT CMAKE_MATCH_2 STREQUAL "$ORIGIN/../lib")
  message(FATAL_ERROR "library search path is '${CMAKE_MATCH_2}', not '$ORIGIN/../lib'")
endif()
