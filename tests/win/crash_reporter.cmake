# The crash reporter's Wine tests: a small program that sets the reporter up
# and fails on purpose, run by win_tests, which drives its report window.
add_executable(crash_probe ${CMAKE_CURRENT_SOURCE_DIR}/crash_probe/crash_probe.cpp)
target_link_libraries(crash_probe PRIVATE marrowkick_shell)
# The launcher window it fills is the tests' shared fake (tests/support).
target_include_directories(crash_probe PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_options(crash_probe PRIVATE ${MARROWKICK_STATIC_LINK} -municode -mconsole)
marrowkick_warnings(crash_probe)
# Unoptimised, so each failure happens exactly as written (the optimiser may
# drop a pure virtual call it can see is undefined).
target_compile_options(crash_probe PRIVATE -O0)
set_target_properties(crash_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(win_tests crash_probe)
target_compile_definitions(win_tests PRIVATE CRASH_PROBE_NAME=L"$<TARGET_FILE_NAME:crash_probe>")

# Sending a report: crash_report_send.sh starts two TLS report servers on
# 127.0.0.1 (one trusted through the test's own CA, one not) and runs the
# sending tests of win_tests against them.
find_program(MARROWKICK_SEND_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(MARROWKICK_SEND_OPENSSL openssl REQUIRED)
add_test(NAME crash_report_send
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/crash_report_send.sh $<TARGET_FILE:win_tests>
    ${PROJECT_SOURCE_DIR}/tests/unit/report_server/report_server.py
    ${PROJECT_SOURCE_DIR}/tests/unit/report_server/make_certificates.sh
    ${MARROWKICK_SEND_PYTHON3} ${MARROWKICK_SEND_OPENSSL})
set_tests_properties(crash_report_send PROPERTIES TIMEOUT 300)
