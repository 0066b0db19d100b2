# Two real libraries for binding the patch bridge: one with every export, one
# with only some of them.
foreach(variant full partial)
  add_library(test_bridge_${variant} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/test_bridge.cpp)
  target_include_directories(test_bridge_${variant} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endforeach()
target_compile_definitions(test_bridge_full PRIVATE TEST_BRIDGE_FULL=1)
add_dependencies(unit_tests test_bridge_full test_bridge_partial)
target_compile_definitions(unit_tests PRIVATE
  TEST_BRIDGE_FULL_PATH="$<TARGET_FILE:test_bridge_full>"
  TEST_BRIDGE_PARTIAL_PATH="$<TARGET_FILE:test_bridge_partial>")
