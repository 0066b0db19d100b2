// kv.dll and ZuUpdate.exe together: the updater, a process of its own, writes
// the bridge's state and the game folder's files; this test binds the same
// kv.dll the way the launcher does and reads what arrived.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/owners_win.h"
#include "services/patch_bridge.h"
#include "tools_test_support.h"

namespace {

namespace fs = std::filesystem;
using tools_test::ChildProcess;
using tools_test::Eventually;
using tools_test::ReadText;
using tools_test::WriteText;

// The library a bound bridge came from, held by the test (the launcher keeps
// its own for good).
UniqueModule LibraryOf(const PatchBridge& bridge) { return UniqueModule(static_cast<HMODULE>(bridge.module)); }

// A game folder with ZuUpdate.exe at its top and kv.dll in Bin\, as installed.
class ToolsBridge : public ::testing::Test {
 protected:
  // Each test works on its own copies, because the bridge's state goes with the folder kv.dll is
  // loaded from.
  void SetUp() override {
    fs::path tools = tools_test::BuiltTools();
    fs::create_directories(root() / L"Bin");
    fs::copy_file(tools / L"ZuUpdate.exe", root() / L"ZuUpdate.exe");
    fs::copy_file(tools / L"kv.dll", root() / L"Bin" / L"kv.dll");
  }

  const fs::path& root() const { return folder_.path(); }

  // Before the updater runs, as in the launcher, which binds at start-up.
  void BindLikeTheLauncher(const fs::path& library) {
    ASSERT_TRUE(BindPatchBridgeFrom(library, bridge_));
    // Takes over the module handle that the bind left in the bridge. The entries in bridge_ point
    // into that library, so they may be called only while this owner holds it.
    bridge_library_ = LibraryOf(bridge_);
  }

  bool StartUpdater(ChildProcess& updater, const std::string& script) {
    // The updater gets no arguments, so the script file has to be in place before it starts. It
    // lies beside ZuUpdate.exe, not in Bin.
    WriteText(root() / L"ZuUpdate.script", script);
    // The launcher starts it with an empty command line from its own folder.
    return updater.Start(root() / L"ZuUpdate.exe", L"", root() / L"Bin");
  }

  // Returns only after the updater has ended, so callers can read the bridge and the files without
  // polling. The exit code starts as 0xFFFFFFFF so that a failed start is not taken for success,
  // which is 0.
  DWORD RunUpdater(const std::string& script) {
    ChildProcess updater;
    DWORD exit_code = 0xFFFFFFFF;
    EXPECT_TRUE(StartUpdater(updater, script));
    EXPECT_TRUE(updater.Wait(exit_code));
    return exit_code;
  }

  // The '#' fill holds no zero byte, so the returned text ends where the library put its
  // terminator. This relies on the library writing one within the 500 bytes.
  std::string StateMessage() {
    char buffer[500];
    std::memset(buffer, '#', sizeof(buffer));
    bridge_.GetPatchStateMessage(buffer, static_cast<int>(sizeof(buffer)));
    return buffer;
  }

  // Declared first and so destroyed last: Windows does not delete a DLL's file while the DLL is
  // loaded.
  tools_test::ScratchFolder folder_;
  PatchBridge bridge_;
  // Freed before the folder that holds it goes.
  UniqueModule bridge_library_;
};

// The state is read after the updater has exited, so it must outlast the process that wrote it
// while this one keeps the library loaded.
TEST_F(ToolsBridge, WhatTheUpdaterSetsReachesTheLauncherProcess) {
  BindLikeTheLauncher(root() / L"Bin" / L"kv.dll");
  ASSERT_NE(bridge_.SetLauncherWindowHandle, nullptr);
  // Only a number to carry across, not a real window; the updater logs it as eight hex digits,
  // 00001234.
  bridge_.SetLauncherWindowHandle(reinterpret_cast<void*>(0x1234));

  // The set lines come before the write lines, which put those values into the two XML files.
  EXPECT_EQ(RunUpdater("set server_group 7\n"
                       "set login_url http://127.0.0.1:9/login.aspx?a=1&b=2\n"
                       "set game_version 2.5.1\n"
                       "total 3\n"
                       "state 2\n"
                       "percent 64\n"
                       "message Downloading patch 7\n"
                       "error Disk full\n"
                       "value colour blue\n"
                       "write_server_list\n"
                       "write_game_version\n"
                       "ready\n"
                       "done 1\n"),
            0u);

  EXPECT_EQ(bridge_.GetTotalPatchState(), 3);
  EXPECT_EQ(bridge_.GetCurrentPatchState(), 2);
  EXPECT_EQ(bridge_.GetCurrentPatchPercentage(), 64);
  EXPECT_EQ(StateMessage(), "Downloading patch 7");
  char error[64] = {};
  bridge_.GetPatchErrorMessage(error, static_cast<int>(sizeof(error)));
  EXPECT_STREQ(error, "Disk full");
  // No value line in the script names "0"; another of its commands sets it.
  EXPECT_EQ(bridge_.GetValue("0"), "1");
  EXPECT_EQ(bridge_.GetValue("colour"), "blue");
  // A name that was never set reads as empty text, not as an error.
  EXPECT_EQ(bridge_.GetValue("never set"), "");
  EXPECT_EQ(bridge_.GetPatchIsDone(), 1);

  std::string server_list = ReadText(root() / L"System" / L"VersionList.xml");
  EXPECT_NE(server_list.find("<VersionList>"), std::string::npos) << server_list;
  EXPECT_NE(server_list.find("<ServerGroup>7</ServerGroup>"), std::string::npos) << server_list;
  // The script gives the address raw and the file must hold it as XML text, so a=1&b=2 is written
  // as a=1&amp;b=2.
  EXPECT_NE(server_list.find("<LoginURL>http://127.0.0.1:9/login.aspx?a=1&amp;b=2</LoginURL>"), std::string::npos)
      << server_list;
  std::string version = ReadText(root() / L"GameVersion.xml");
  EXPECT_NE(version.find("<GameVersion>\n  <version>2.5.1</version>\n</GameVersion>"), std::string::npos) << version;
  // The window handle went the other way, from this process to the updater.
  EXPECT_NE(ReadText(root() / L"ZuUpdate.log").find("launcher window: 00001234"), std::string::npos);
}

// Script and test take turns: a "value phase" line tells the test how far the updater has come,
// and an "await go" line holds the updater until the test sets that value. Without the waits,
// "done 0" could replace "done 1" before the test had looked.
TEST_F(ToolsBridge, StepsCanBeFollowedOneByOneUntilDoneIsTakenBack) {
  BindLikeTheLauncher(root() / L"Bin" / L"kv.dll");
  ChildProcess updater;
  ASSERT_TRUE(StartUpdater(updater,
                           "total 2\n"
                           "item 0 Checking files\n"
                           "value phase checked\n"
                           "await go 1\n"
                           "done 1\n"
                           "value phase done\n"
                           "await go 2\n"
                           "done 0\n"
                           "message Patch withdrawn\n"));

  ASSERT_TRUE(Eventually([&] { return bridge_.GetValue("phase") == "checked"; }));
  // The script has no state or percent line; "item 0 Checking files" alone leaves state 1,
  // percentage 100 and its text as the message.
  EXPECT_EQ(bridge_.GetCurrentPatchState(), 1);
  EXPECT_EQ(bridge_.GetCurrentPatchPercentage(), 100);
  EXPECT_EQ(StateMessage(), "Checking files");
  EXPECT_EQ(bridge_.GetPatchIsDone(), 0);

  bridge_.SetValue("go", "1");
  // The script sets phase after "done 1", so once phase reads "done" the flag checked next is
  // already there.
  ASSERT_TRUE(Eventually([&] { return bridge_.GetValue("phase") == "done"; }));
  EXPECT_EQ(bridge_.GetPatchIsDone(), 1);

  bridge_.SetValue("go", "2");
  DWORD exit_code = 0;
  // No phase value marks the last two lines, so the end of the process is the sign that they have
  // run.
  ASSERT_TRUE(updater.Wait(exit_code));
  EXPECT_EQ(exit_code, 0u);
  EXPECT_EQ(bridge_.GetPatchIsDone(), 0);
  EXPECT_EQ(StateMessage(), "Patch withdrawn");
}

TEST_F(ToolsBridge, MessagesAreCutToTheCallersBuffer) {
  BindLikeTheLauncher(root() / L"Bin" / L"kv.dll");
  bridge_.SetPatchStateMessage("Downloading");
  struct Case {
    int capacity;
    const char* expected;
  };
  // The capacity counts the terminator: 5 leaves room for the four letters "Down", 12 just fits
  // the eleven of "Downloading", and 1 holds the terminator alone.
  for (const Case& c : {Case{1, ""}, Case{5, "Down"}, Case{12, "Downloading"}, Case{500, "Downloading"}}) {
    char buffer[500];
    std::memset(buffer, '#', sizeof(buffer));
    bridge_.GetPatchStateMessage(buffer, c.capacity);
    EXPECT_STREQ(buffer, c.expected) << "capacity " << c.capacity;
    // The byte at index capacity is the first one past the limit. At 500 that index would lie
    // outside the buffer itself.
    if (c.capacity < 500) {
      EXPECT_EQ(buffer[c.capacity], '#') << "nothing written past capacity " << c.capacity;
    }
  }
  char untouched[4] = {'a', 'b', 'c', '\0'};
  // With capacity 0 there is no room even for a terminator, so the buffer must keep its old text.
  bridge_.GetPatchStateMessage(untouched, 0);
  EXPECT_STREQ(untouched, "abc");
}

TEST_F(ToolsBridge, TheLauncherFolderIsTheScriptsChoice) {
  fs::create_directories(root() / L"Launcher");
  fs::copy_file(root() / L"Bin" / L"kv.dll", root() / L"Launcher" / L"kv.dll");
  BindLikeTheLauncher(root() / L"Launcher" / L"kv.dll");
  // Bin still has its own kv.dll, so the 9 can arrive here only if the updater loaded the copy in
  // Launcher.
  EXPECT_EQ(RunUpdater("set launcher_folder Launcher\ntotal 9\n"), 0u);
  EXPECT_EQ(bridge_.GetTotalPatchState(), 9);
}

TEST_F(ToolsBridge, TheBridgeIsSharedHoweverItsPathIsSpelled) {
  // The updater loads ...\Bin\kv.dll; the launcher's own path may differ in
  // case and in the form of its folder.
  BindLikeTheLauncher(root() / L"BIN" / L"." / L"KV.DLL");
  EXPECT_EQ(RunUpdater("total 5\n"), 0u);
  // If the spelling of the path counted, the updater's 5 would go to a separate state and this
  // side would still read 0.
  EXPECT_EQ(bridge_.GetTotalPatchState(), 5);
}

TEST_F(ToolsBridge, WithoutTheBridgeTheUpdaterStillWritesItsFiles) {
  // This test does not bind the bridge first, since a loaded kv.dll could not be removed.
  fs::remove(root() / L"Bin" / L"kv.dll");
  EXPECT_EQ(RunUpdater("total 2\nwrite_server_list\nready\ndone 1\n"), 0u);
  EXPECT_TRUE(fs::exists(root() / L"System" / L"VersionList.xml"));
  EXPECT_NE(ReadText(root() / L"ZuUpdate.log").find("bridge missing"), std::string::npos);
}

TEST_F(ToolsBridge, AScriptThatDoesNotParseChangesNothing) {
  BindLikeTheLauncher(root() / L"Bin" / L"kv.dll");
  // The whole script is parsed before any of it runs: the two good lines ahead of "bogus" have no
  // effect, and the exit code is 2.
  EXPECT_EQ(RunUpdater("total 3\nwrite_server_list\nbogus\n"), 2u);
  EXPECT_EQ(bridge_.GetTotalPatchState(), 0);
  EXPECT_FALSE(fs::exists(root() / L"System" / L"VersionList.xml"));
  EXPECT_NE(ReadText(root() / L"ZuUpdate.log").find("line 3: unknown command 'bogus'"), std::string::npos);
}

TEST_F(ToolsBridge, TheUpdaterEndsEarlyAsTheScriptSays) {
  struct Case {
    const char* script;
    DWORD exit_code;
  };
  // Both scripts stop between "total 1" and "total 2", so a total of 1 shows that the lines before
  // the stop ran and the later one did not. A crash shows as the exception's code in place of an
  // exit code.
  for (const Case& c : {Case{"total 1\nexit 7\ntotal 2\n", 7}, Case{"total 1\ncrash\ntotal 2\n", EXCEPTION_ACCESS_VIOLATION}}) {
    PatchBridge bridge;
    ASSERT_TRUE(BindPatchBridgeFrom(root() / L"Bin" / L"kv.dll", bridge));
    const UniqueModule library = LibraryOf(bridge);
    EXPECT_EQ(RunUpdater(c.script), c.exit_code) << c.script;
    EXPECT_EQ(bridge.GetTotalPatchState(), 1) << c.script;
  }
}

TEST(ToolsBridgeIsolation, TwoGameFoldersKeepTheirOwnState) {
  tools_test::ScratchFolder first;
  tools_test::ScratchFolder second;
  fs::copy_file(tools_test::BuiltTools() / L"kv.dll", first.path() / L"kv.dll");
  fs::copy_file(tools_test::BuiltTools() / L"kv.dll", second.path() / L"kv.dll");
  PatchBridge one;
  PatchBridge other;
  ASSERT_TRUE(BindPatchBridgeFrom(first.path() / L"kv.dll", one));
  const UniqueModule one_library = LibraryOf(one);
  ASSERT_TRUE(BindPatchBridgeFrom(second.path() / L"kv.dll", other));
  const UniqueModule other_library = LibraryOf(other);
  // Two files of the same name in different folders load as separate modules, which the checks
  // below depend on.
  ASSERT_NE(one.module, other.module);

  one.SetValue("0", "1");
  one.SetTotalPatchState(4);
  // Only the first bridge was written to, so the second must still give its unset answers, empty
  // text and 0.
  EXPECT_EQ(other.GetValue("0"), "");
  EXPECT_EQ(other.GetTotalPatchState(), 0);
  EXPECT_EQ(one.GetValue("0"), "1");
}

}  // namespace
