#include "app/launcher_folder.h"

#include <gtest/gtest.h>

#include "services/game_launch.h"

namespace {

struct FolderCase {
  const wchar_t* executable;
  const wchar_t* folder;
  const wchar_t* client;
};

TEST(LauncherFolder, FolderAndClientPathFromTheExecutablePath) {
  const FolderCase cases[] = {
      {L"C:\\Games\\Bin\\VeRadOvazezev.exe", L"C:\\Games\\Bin\\", L"C:/Games/Bin/zuclient.exe"},
      // Written with '/' separators, the folder still comes out with backslashes.
      {L"C:/Games/Bin/VeRadOvazezev.exe", L"C:\\Games\\Bin\\", L"C:/Games/Bin/zuclient.exe"},
      {L"C:\\Games/Bin\\VeRadOvazezev.exe", L"C:\\Games\\Bin\\", L"C:/Games/Bin/zuclient.exe"},
      {L"\\\\server\\share\\Bin\\VeRadOvazezev.exe", L"\\\\server\\share\\Bin\\", L"//server/share/Bin/zuclient.exe"},
      {L"C:\\VeRadOvazezev.exe", L"C:\\", L"C:/zuclient.exe"},
      // No separator at all: no folder, and the client is looked up as a bare name.
      {L"VeRadOvazezev.exe", L"", L"zuclient.exe"},
  };
  for (const FolderCase& c : cases) {
    std::wstring folder = FolderOfExecutable(c.executable);
    EXPECT_EQ(folder, c.folder) << c.executable;
    EXPECT_EQ(GameClientPathFrom(folder), c.client) << c.executable;
  }
}

TEST(LauncherFolder, StoredFolderIsProcessWide) {
  StoreLauncherFolder(L"C:\\Games\\Bin\\");
  EXPECT_EQ(LauncherFolder(), L"C:\\Games\\Bin\\");
  StoreLauncherFolder(L"");
  EXPECT_TRUE(LauncherFolder().empty());
}

}  // namespace
