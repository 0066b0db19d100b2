# The crash report upload tests talk to a stand-in report server on
# 127.0.0.1, a Python script run with the system's interpreter, over TLS with
# certificates that a shell script makes with the openssl program.
find_program(MARROWKICK_REPORT_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(MARROWKICK_REPORT_OPENSSL openssl REQUIRED)
target_compile_definitions(unit_tests PRIVATE
  REPORT_SERVER_PYTHON="${MARROWKICK_REPORT_PYTHON3}"
  REPORT_SERVER_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/report_server/report_server.py"
  REPORT_CERTIFICATE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/report_server/make_certificates.sh"
  REPORT_OPENSSL="${MARROWKICK_REPORT_OPENSSL}")
