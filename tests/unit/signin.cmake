# Tests of the shared sign-in library: pure rules as tables, the device lock across real
# processes, the secret-store entry against a real Secret Service (gnome-keyring in a private
# D-Bus session, one per test), the server calls against a local HTTPS fake.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
set(signin_test_dir ${CMAKE_CURRENT_LIST_DIR}/signin)

add_executable(signin_lock_helper ${signin_test_dir}/lock_helper.cpp)
target_link_libraries(signin_lock_helper PRIVATE shared_signin)
orvik_strict(signin_lock_helper)

add_library(signin_test_support STATIC
  ${signin_test_dir}/support/child_process.cpp
  ${signin_test_dir}/support/connect_proxy.cpp
  ${signin_test_dir}/support/fake_signin_server.cpp
  ${signin_test_dir}/support/stopped_secret_service.cpp
  ${signin_test_dir}/support/temp_dir.cpp
  ${signin_test_dir}/support/test_ca.cpp)
target_include_directories(signin_test_support PUBLIC ${signin_test_dir})
target_link_libraries(signin_test_support PUBLIC shared_signin GTest::gtest PRIVATE PkgConfig::HTTPLIB)
target_compile_definitions(signin_test_support PRIVATE
  ORVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SIGNIN_LOCK_HELPER="$<TARGET_FILE:signin_lock_helper>")
add_dependencies(signin_test_support signin_lock_helper)
orvik_strict(signin_test_support)

# signin_unit_test(<name> [SECRET_SERVICE | BUS_WITHOUT_SECRETS] SOURCES ...): each test case
# runs in a process of its own; SECRET_SERVICE gives each one a fresh unlocked keyring,
# BUS_WITHOUT_SECRETS a session bus on which no Secret Service can be started.
function(signin_unit_test name)
  cmake_parse_arguments(T "SECRET_SERVICE;BUS_WITHOUT_SECRETS" "" "SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE signin_test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  orvik_strict(${name})
  if(T_SECRET_SERVICE)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
      "${PROJECT_SOURCE_DIR}/scripts/with-secret-service.sh;--")
  elseif(T_BUS_WITHOUT_SECRETS)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
      "dbus-run-session;--config-file=${signin_test_dir}/bus-without-secrets.conf;--")
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "signin." DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

signin_unit_test(signin_rules_test SOURCES
  ${signin_test_dir}/signin_dir_test.cpp
  ${signin_test_dir}/switch_and_clock_test.cpp
  ${signin_test_dir}/shared_record_test.cpp
  ${signin_test_dir}/handoff_address_test.cpp)
signin_unit_test(signin_lock_test SOURCES
  ${signin_test_dir}/device_lock_test.cpp
  ${signin_test_dir}/signed_out_marker_test.cpp)
signin_unit_test(signin_lock_stress_test SOURCES ${signin_test_dir}/lock_stress_test.cpp)
signin_unit_test(signin_client_test SOURCES ${signin_test_dir}/signin_client_test.cpp)
signin_unit_test(signin_vault_test SECRET_SERVICE SOURCES
  ${signin_test_dir}/vault_test.cpp
  ${signin_test_dir}/sign_out_test.cpp
  ${signin_test_dir}/startup_signin_test.cpp)
signin_unit_test(signin_no_vault_test BUS_WITHOUT_SECRETS SOURCES
  ${signin_test_dir}/no_vault_test.cpp)
