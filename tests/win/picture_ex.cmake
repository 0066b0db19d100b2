# The animated picture control's Wine tests load GIF resources from the test
# executable: a small one of their own and the launcher's progress
# animations (found through the src/ include folder). The ids are given to
# the resource script and the tests alike.
target_sources(win_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/picture_ex_test.rc)
target_compile_definitions(win_tests PRIVATE
  PICTURE_EX_TEST_GIF=7301 PICTURE_EX_TEST_CURRENT_BAR=7302 PICTURE_EX_TEST_TOTAL_BAR=7303)
