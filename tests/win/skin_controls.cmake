# Pictures of the skin control tests, compiled into the test executable as
# resources of type "GIF".
set(skin_controls_dir ${CMAKE_CURRENT_SOURCE_DIR}/skin_controls)
target_sources(win_tests PRIVATE ${skin_controls_dir}/skin_controls.rc)
set_source_files_properties(${skin_controls_dir}/skin_controls.rc PROPERTIES
  INCLUDE_DIRECTORIES ${skin_controls_dir}
  OBJECT_DEPENDS "${skin_controls_dir}/close_strip.gif;${skin_controls_dir}/strip_102.gif;${skin_controls_dir}/strip_16.bmp;${skin_controls_dir}/skin_test_resources.h")
