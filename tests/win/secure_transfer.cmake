# The transfers' TLS, protocol and proxy rules under Wine: secure_transfer.sh
# starts the stand-in login services on 127.0.0.1 and runs the transfer
# security tests of win_tests against them.
find_program(MARROWKICK_TRANSFER_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(MARROWKICK_TRANSFER_OPENSSL openssl REQUIRED)
target_link_libraries(win_tests PRIVATE crypt32)
add_test(NAME secure_transfer
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/secure_transfer.sh $<TARGET_FILE:win_tests>
    ${PROJECT_SOURCE_DIR}/tests/unit/servers/login_service.py
    ${PROJECT_SOURCE_DIR}/tests/unit/report_server/make_certificates.sh
    ${MARROWKICK_TRANSFER_PYTHON3} ${MARROWKICK_TRANSFER_OPENSSL})
set_tests_properties(secure_transfer PROPERTIES TIMEOUT 300)
