orvik_unit_test(text_utf8_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text/utf8_test.cpp
  LIBS framework_text)
