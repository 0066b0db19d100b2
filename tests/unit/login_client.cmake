# The login client's tests talk to a stand-in login service, a Python script
# run with the system's interpreter, and make their TLS certificate with the
# openssl program.
find_program(MARROWKICK_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(MARROWKICK_OPENSSL openssl REQUIRED)
target_compile_definitions(unit_tests PRIVATE
  LOGIN_SERVICE_PYTHON="${MARROWKICK_SYSTEM_PYTHON3}"
  LOGIN_SERVICE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/servers/login_service.py"
  OPENSSL_PROGRAM="${MARROWKICK_OPENSSL}")
