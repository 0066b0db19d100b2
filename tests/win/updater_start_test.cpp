// The updater started as the launcher dialog starts it, from launcher folders
// of several lengths: a stand-in that records how it was started
// (zuclient.exe, copied to ..\ZuUpdate.exe) must be the one in the folder
// above, running in the launcher's folder. Given the relative name, Wine's
// CreateProcess corrupted the heap of the process that called it (this one)
// for launcher folders of 259 characters and more; a program path of
// MAX_PATH characters or more it does not start at all, so from such a
// folder the updater is not started, and the launcher lives on.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "dialog/updater_start_win.h"
#include "tools_test_support.h"

namespace {

namespace fs = std::filesystem;

class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    SetEnvironmentVariableW(name, value.c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableW(name_, nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const wchar_t* name_;
};

class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const fs::path& folder) : saved_(fs::current_path()) {
    entered_ = SetCurrentDirectoryW(folder.c_str()) != FALSE;
  }
  ~ScopedCurrentDirectory() { SetCurrentDirectoryW(saved_.c_str()); }
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;
  bool entered() const { return entered_; }

 private:
  fs::path saved_;
  bool entered_ = false;
};

std::map<std::string, std::string> ReadRecord(const fs::path& file) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(tools_test::ReadText(file));
  std::string line;
  while (std::getline(lines, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

struct FolderCase {
  size_t length;        // of the launcher's folder
  bool updater_starts;  // its updater's full path fits in MAX_PATH
};

class UpdaterStart : public testing::TestWithParam<FolderCase> {};

TEST_P(UpdaterStart, StartsTheUpdaterAboveTheLauncherFolder) {
  tools_test::ScratchFolder scratch;
  // <scratch>\Game<padding>\Bin, GetParam().length characters long.
  const size_t fixed = scratch.path().wstring().size() + std::wstring(L"\\Game\\Bin").size();
  ASSERT_LT(fixed, GetParam().length);
  const fs::path game = scratch.path() / (L"Game" + std::wstring(GetParam().length - fixed, L'x'));
  const fs::path bin = game / L"Bin";
  ASSERT_EQ(bin.wstring().size(), GetParam().length);
  fs::create_directories(bin);
  fs::copy_file(tools_test::BuiltTools() / L"zuclient.exe", game / L"ZuUpdate.exe");
  const fs::path record = scratch.path() / L"updater-run.txt";

  {
    ScopedVariable record_file(L"ZUCLIENT_RECORD_FILE", record.wstring());
    ScopedVariable no_window(L"ZUCLIENT_EXIT_AFTER_SECONDS", L"0");
    ScopedCurrentDirectory launcher_folder(bin);
    ASSERT_TRUE(launcher_folder.entered());
    CUpdaterStart updater;
    updater.Start();
    for (DWORD waited = 0; GetParam().updater_starts && !fs::exists(record) && waited < tools_test::kPatienceMs;
         waited += 50) {
      Sleep(50);
    }
  }
  if (!GetParam().updater_starts) {
    EXPECT_FALSE(fs::exists(record)) << "an updater path of MAX_PATH characters or more";
    return;
  }

  std::map<std::string, std::string> fields = ReadRecord(record);
  ASSERT_FALSE(fields.empty()) << "the updater did not run";
  EXPECT_TRUE(fs::equivalent(fs::u8path(fields["application_name"]), game / L"ZuUpdate.exe"))
      << fields["application_name"];
  EXPECT_TRUE(fs::equivalent(fs::u8path(fields["working_folder"]), bin)) << fields["working_folder"];
}

// 250 characters give an updater path of 259, the longest there is.
INSTANTIATE_TEST_SUITE_P(LauncherFolderLengths, UpdaterStart,
                         testing::Values(FolderCase{120, true}, FolderCase{248, true}, FolderCase{250, true},
                                         FolderCase{251, false}, FolderCase{259, false}, FolderCase{262, false}),
                         [](const auto& info) { return std::to_string(info.param.length) + "Characters"; });

}  // namespace
