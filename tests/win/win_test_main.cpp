// Entry of the Windows test executable. GoogleTest's own main is not used so
// that the tests run as a console program with wide arguments.
#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
