# The skin window's tests need its template 181 and skin picture 183 as
# resources of win_tests, from the launcher's own resource folder.
set(skin_window_resources_dir ${PROJECT_SOURCE_DIR}/src/resources)
set(skin_window_script ${CMAKE_CURRENT_SOURCE_DIR}/skin_window/skin_window.rc)
target_sources(win_tests PRIVATE ${skin_window_script})
set_source_files_properties(${skin_window_script} PROPERTIES
  INCLUDE_DIRECTORIES ${skin_window_resources_dir}
  OBJECT_DEPENDS "${skin_window_resources_dir}/skin_dialog.rc;${skin_window_resources_dir}/artwork/skin.png;${skin_window_resources_dir}/resource.h")
