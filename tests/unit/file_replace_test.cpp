/*
 * Exercises WriteFileAtomically on a real temporary folder: after success the target holds exactly
 * the new bytes, and after a failed replacement the old content stands. In both cases no temporary
 * file may remain.
 */
#include "platform/file_replace.h"

#include <gtest/gtest.h>

#include "config_test_support.h"

namespace {

TEST(FileReplace, ReplacesTheFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  // Longer than the new text, so a leftover tail would show.
  std::filesystem::path file = folder.Write("settings.xml", "old contents that are longer");

  ASSERT_TRUE(platform::WriteFileAtomically(file, "new"));

  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_FALSE(std::filesystem::exists(platform::TemporaryFileFor(file)));
}

TEST(FileReplace, CreatesAMissingFile) {
  TempFolder folder;
  // The explicit length 3 keeps the embedded zero byte; without it the string would end after "a".
  ASSERT_TRUE(platform::WriteFileAtomically(folder / "new.xml", std::string("a\0b", 3)));
  EXPECT_EQ(ReadBytes(folder / "new.xml"), std::string("a\0b", 3));
}

// The last step failing: a folder that holds something cannot be replaced by
// a file. The temporary file is removed again.
TEST(FileReplace, FailedReplacementRemovesTheTemporaryFile) {
  TempFolder folder;
  folder.Write("taken/inside", "x");

  EXPECT_FALSE(platform::WriteFileAtomically(folder / "taken", "new"));

  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
  EXPECT_EQ(ReadBytes(folder / "taken/inside"), "x");
  EXPECT_FALSE(std::filesystem::exists(platform::TemporaryFileFor(folder / "taken")));
}

TEST(FileReplace, EmptyPathFails) { EXPECT_FALSE(platform::WriteFileAtomically({}, "x")); }

}  // namespace
