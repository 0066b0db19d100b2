# A patch-bridge library built with the launcher's toolchain, for binding tests
# under Wine.
add_library(win_test_bridge SHARED ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/win_test_bridge.cpp)
set_target_properties(win_test_bridge PROPERTIES PREFIX "")
target_link_options(win_test_bridge PRIVATE ${MARROWKICK_STATIC_LINK})
add_dependencies(win_tests win_test_bridge)
target_compile_definitions(win_tests PRIVATE WIN_TEST_BRIDGE_NAME=L"$<TARGET_FILE_NAME:win_test_bridge>")
set_target_properties(win_test_bridge win_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
