// Links are opened by the desktop's shell, not by this (on Windows elevated)
// process: the program opened here records which process started it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/owners_win.h"
#include "framework/shell_open_win.h"

namespace {

std::wstring FolderOfThisProgram() {
  wchar_t module[MAX_PATH * 4] = {};
  ::GetModuleFileNameW(nullptr, module, static_cast<DWORD>(std::size(module)));
  std::wstring folder(module);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder;
}

// The recorder's "<parent id>\n<parent name>", or empty when it did not
// write it within a generous time (a guard, not a measurement).
std::wstring WaitForRecord(const std::wstring& path) {
  for (int waited = 0; waited < 30000; waited += 50) {
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (file) {
      wchar_t text[512] = {};
      DWORD read = 0;
      ::ReadFile(file.Get(), text, sizeof text - sizeof(wchar_t), &read, nullptr);
      return std::wstring(text, read / sizeof(wchar_t));
    }
    ::Sleep(50);
  }
  return {};
}

// Wine's explorer.exe runs the desktop with a folder view whose automation
// object (IShellFolderViewDual, IShellDispatch2) it implements, so the path
// is taken under Wine as on Windows: the program is started by the desktop's
// process. That it then runs unelevated only Windows shows.
TEST(ShellOpen, TheDesktopsShellStartsWhatIsOpenedNotThisProcess) {
  const std::wstring folder = FolderOfThisProgram();
  const std::wstring record = folder + L"parent_record.txt";
  ::DeleteFileW(record.c_str());

  const framework::ShellOpenResult result = framework::OpenThroughDesktopShell((folder + PARENT_RECORDER_NAME).c_str());
  EXPECT_TRUE(result.through_desktop);
  EXPECT_EQ(result.desktop_result, S_OK);

  const std::wstring text = WaitForRecord(record);
  ASSERT_FALSE(text.empty()) << "the opened program did not run";
  const size_t line = text.find(L'\n');
  ASSERT_NE(line, std::wstring::npos);
  const DWORD parent = std::wcstoul(text.substr(0, line).c_str(), nullptr, 10);
  std::wstring parentName = text.substr(line + 1);
  for (wchar_t& c : parentName) c = static_cast<wchar_t>(towlower(c));
  EXPECT_NE(parent, ::GetCurrentProcessId());
  EXPECT_EQ(parentName, L"explorer.exe");
  ::DeleteFileW(record.c_str());
}

}  // namespace
