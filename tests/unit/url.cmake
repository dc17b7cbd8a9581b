# The URL parser against the web-platform vectors, its API, and the access-table matchers.
orvik_unit_test(url_test_vectors_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/url/url_test_vectors_test.cpp
  LIBS url_cases)
orvik_unit_test(url_reparse_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/url/url_reparse_test.cpp
  LIBS url_cases)
orvik_unit_test(url_api_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/url/url_api_test.cpp
  LIBS framework_url)
orvik_unit_test(url_pattern_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/url/url_pattern_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/url/glob_test.cpp
  LIBS framework_url)
orvik_unit_test(url_matching_allocations_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/url/matching_allocations_test.cpp
  LIBS framework_url)
