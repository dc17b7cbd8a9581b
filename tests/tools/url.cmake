# url-check: runs a file of web-platform URL test vectors against the parser.
add_library(url_cases STATIC ${CMAKE_CURRENT_LIST_DIR}/url-check/url_cases.cpp)
target_include_directories(url_cases PUBLIC ${CMAKE_CURRENT_LIST_DIR}/url-check)
target_link_libraries(url_cases PUBLIC framework_url nlohmann_json::nlohmann_json)
orvik_strict(url_cases)

add_executable(url-check ${CMAKE_CURRENT_LIST_DIR}/url-check/main.cpp)
target_link_libraries(url-check PRIVATE url_cases)
orvik_strict(url-check)

# The one known failure: libidn2 applies the IDNA2008 code point rules, which refuse U+2603 where
# UTS #46 maps it (the same list is in tests/unit/url/url_test_vectors_test.cpp).
add_test(NAME url_check_test_vectors
         COMMAND url-check ${PROJECT_SOURCE_DIR}/tests/data/urltestdata-part.json
                 --known-failure "ftp://%e2%98%83")
set_tests_properties(url_check_test_vectors PROPERTIES LABELS unit)
