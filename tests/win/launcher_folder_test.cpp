// The launcher's folder as start-up sets it, from the running program's own
// path. (A program whose path is longer than MAX_PATH cannot be started
// under Wine at all, so that case is not run here.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launcher_folder.h"
#include "platform/process_paths.h"

namespace {

std::wstring CurrentDirectory() {
  std::vector<wchar_t> buffer(32768);
  DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
  return length > 0 && length < buffer.size() ? std::wstring(buffer.data(), length) : std::wstring();
}

TEST(LauncherFolder, IsTheProgramsFolderAndTheCurrentDirectory) {
  const std::wstring before = CurrentDirectory();
  ASSERT_FALSE(before.empty());
  wchar_t temp[MAX_PATH + 1] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(temp));

  EXPECT_TRUE(SetLauncherFolder());
  const std::wstring folder = platform::ExecutablePath().parent_path().wstring() + L"\\";
  EXPECT_EQ(LauncherFolder(), folder);
  EXPECT_EQ(CurrentDirectory() + L"\\", folder);

  SetCurrentDirectoryW(before.c_str());
  StoreLauncherFolder(L"");
}

}  // namespace
