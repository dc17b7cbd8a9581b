# url-check: runs a file of web-platform URL test vectors against the parser.
add_library(url_cases STATIC ${CMAKE_CURRENT_LIST_DIR}/url-check/url_cases.cpp)
target_include_directories(url_cases PUBLIC ${CMAKE_CURRENT_LIST_DIR}/url-check)
target_link_libraries(url_cases PUBLIC framework_url nlohmann_json::nlohmann_json)
orvik_strict(url_cases)

add_executable(url-check ${CMAKE_CURRENT_LIST_DIR}/url-check/main.cpp)
target_link_libraries(url-check PRIVATE url_cases)
orvik_strict(url-check)

add_test(NAME url_check_test_vectors
         COMMAND url-check ${PROJECT_SOURCE_DIR}/tests/data/urltestdata-part.json)
set_tests_properties(url_check_test_vectors PROPERTIES LABELS unit)
