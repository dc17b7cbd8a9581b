# The build's own checks of its settings: a malformed update key stops the configuration.
set(bad_update_keys
  "too-short|abc"
  "one-character-short|ZAoTV/WXPcY03GEgwhlnuy0NOCmfnc3zXICC8Tqznb="
  "url-safe-alphabet|ZAoTV_WXPcY03GEgwhlnuy0NOCmfnc3zXICC8Tqznbg=")
foreach(entry IN LISTS bad_update_keys)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 case_name)
  list(GET entry 1 bad_key)
  add_test(NAME build.update_key_refused.${case_name}
           COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}
                   -B ${CMAKE_CURRENT_BINARY_DIR}/bad-update-key-${case_name}
                   -DORVIK_UPDATE_PUBLIC_KEY=${bad_key})
  set_tests_properties(build.update_key_refused.${case_name} PROPERTIES
    LABELS unit
    PASS_REGULAR_EXPRESSION "ORVIK_UPDATE_PUBLIC_KEY (must be the base64 of 32 bytes|is not base64)")
endforeach()
