# Opening a link through the desktop's shell: a program the test opens, which
# records the process that started it.
add_executable(parent_recorder ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/parent_recorder.cpp)
target_compile_definitions(parent_recorder PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(parent_recorder PRIVATE marrowkick_base)
target_link_options(parent_recorder PRIVATE ${MARROWKICK_STATIC_LINK} -municode)
set_target_properties(parent_recorder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
marrowkick_warnings(parent_recorder)
add_dependencies(framework_tests parent_recorder)
target_compile_definitions(framework_tests PRIVATE PARENT_RECORDER_NAME=L"$<TARGET_FILE_NAME:parent_recorder>")
