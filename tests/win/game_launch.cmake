# A stand-in game client that records how it was started, for the launch tests.
add_executable(recording_client ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/recording_client.cpp)
target_compile_definitions(recording_client PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(recording_client PRIVATE marrowkick_base shell32)
target_link_options(recording_client PRIVATE ${MARROWKICK_STATIC_LINK} -municode)
set_target_properties(recording_client PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
marrowkick_warnings(recording_client)
add_dependencies(win_tests recording_client)
target_compile_definitions(win_tests PRIVATE RECORDING_CLIENT_NAME=L"$<TARGET_FILE_NAME:recording_client>")
