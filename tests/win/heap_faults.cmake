# Wine's heap checks, with the settings of the heap-check pass, find a planted
# overrun, double free and write after free, and report nothing for a clean
# run: the proof that the pass can fail.
add_executable(heap_faults ${CMAKE_CURRENT_SOURCE_DIR}/heap_faults/heap_faults.cpp)
target_link_options(heap_faults PRIVATE ${MARROWKICK_STATIC_LINK})
# The faults are the point: no warning about them.
target_compile_options(heap_faults PRIVATE -w)
add_test(NAME heap_check_finds_planted_faults
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/heap_faults/heap_check.sh $<TARGET_FILE:heap_faults>)
set_tests_properties(heap_check_finds_planted_faults PROPERTIES TIMEOUT 120)
