# The Windows programs of the whole-process benchmarks, built by the win32
# preset with the launcher's toolchain and flags (included from the top-level
# CMakeLists.txt for Windows builds). All end up in ${CMAKE_BINARY_DIR}/bench.
#   bench_baseline.exe   the floor: one layered window of the skin's size (and,
#                        with --dialog, the launcher dialog's system controls)
#   process_probe.exe    reads another process's memory, objects and controls
#   gdi_counter.dll      loaded into that process to count its GDI objects
# They run in the project's 32-bit Wine prefix only.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  return()
endif()
set(bench_windows_dir ${CMAKE_CURRENT_LIST_DIR}/win)

function(marrowkick_bench_program target)
  # The resource owners of the base library (base/owners_win.h) and the
  # helpers shared with the tests (tests/support), header only.
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include/marrowkick_base
    ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
    _WIN32_WINNT=0x0601 WINVER=0x0601)
  target_link_options(${target} PRIVATE ${MARROWKICK_STATIC_LINK})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  marrowkick_warnings(${target})
endfunction()

add_executable(bench_baseline WIN32 ${bench_windows_dir}/baseline_window_win.cpp
  ${bench_windows_dir}/baseline_dialog.rc)
# The dialog floor reads the launcher's template 102 with the base library's
# codec; the resource ids and the template come from src/resources.
target_include_directories(bench_baseline PRIVATE ${PROJECT_SOURCE_DIR}/src/resources)
target_link_libraries(bench_baseline PRIVATE marrowkick_base user32 gdi32)
target_link_options(bench_baseline PRIVATE -municode)
marrowkick_bench_program(bench_baseline)

add_executable(process_probe ${bench_windows_dir}/process_probe_win.cpp ${bench_windows_dir}/remote_call_win.cpp)
target_link_libraries(process_probe PRIVATE user32 psapi)
target_link_options(process_probe PRIVATE -municode)
marrowkick_bench_program(process_probe)

add_library(gdi_counter SHARED ${bench_windows_dir}/gdi_counter_win.cpp)
set_target_properties(gdi_counter PROPERTIES PREFIX "" OUTPUT_NAME gdi_counter)
target_link_libraries(gdi_counter PRIVATE gdi32 user32)
# Undecorated export names, so the probe finds CountGdiObjects by name.
target_link_options(gdi_counter PRIVATE -Wl,--kill-at)
marrowkick_bench_program(gdi_counter)
add_dependencies(process_probe gdi_counter)
