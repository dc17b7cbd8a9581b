# Tests of the shell's sign-in commands: the signed-out-elsewhere check's decision against a
# fake window and a real marker file, and how a sign-in job's end reaches its command.
if(TARGET orvik_shell)
  orvik_unit_test(signin_cmds_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/signin_cmds/signout_check_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/signin_cmds/signin_job_test.cpp
    LIBS orvik_shell)
endif()
