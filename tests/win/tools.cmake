# The outside parties in tools/ (kv.dll, ZuUpdate.exe, zuclient.exe), run by
# the tools_*_test.cpp tests from a game folder that each test lays out.
add_dependencies(win_tests kv ZuUpdate zuclient)
file(RELATIVE_PATH tools_relative_dir ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_BINARY_DIR}/tools)
target_compile_definitions(win_tests PRIVATE TOOLS_RELATIVE_DIR=L"${tools_relative_dir}")
# The script parser is portable; its table of cases runs here.
target_sources(win_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/tools/updater/update_script.cpp
  ${PROJECT_SOURCE_DIR}/tools/updater/updater_settings.cpp)
target_include_directories(win_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools)
