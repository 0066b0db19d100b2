# The fixed-DPI layout and dialog appearance tests need the launcher dialog's
# template 102 as a resource of win_tests. The dialog's resource script is
# normally included by launcher.rc, which brings <windows.h> and resource.h;
# compiled on its own it gets them through the preprocessor.
set(fixed_dpi_resources_dir ${PROJECT_SOURCE_DIR}/src/resources)
set(fixed_dpi_dialog_script ${fixed_dpi_resources_dir}/launcher_dialog.rc)
target_sources(win_tests PRIVATE ${fixed_dpi_dialog_script})
set_source_files_properties(${fixed_dpi_dialog_script} PROPERTIES
  INCLUDE_DIRECTORIES ${fixed_dpi_resources_dir}
  COMPILE_OPTIONS "--preprocessor-arg=-includewindows.h;--preprocessor-arg=-includeresource.h"
  OBJECT_DEPENDS ${fixed_dpi_resources_dir}/resource.h)
