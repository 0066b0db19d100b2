#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/firewall_win.h"
#include "platform/process_paths.h"
#include "services/patch_bridge.h"

namespace {

TEST(PatchBridgeUnderWine, BindsTheExportsThatExistAndCallsThem) {
  std::filesystem::path library = platform::ExecutablePath().parent_path() / WIN_TEST_BRIDGE_NAME;
  PatchBridge bridge;
  ASSERT_TRUE(BindPatchBridgeFrom(library, bridge));
  EXPECT_NE(bridge.GetCurrentPatchPercentage, nullptr);
  EXPECT_NE(bridge.GetPatchStateMessage, nullptr);
  EXPECT_NE(bridge.GetValue, nullptr);
  EXPECT_EQ(bridge.GetPatchIsDone, nullptr);
  EXPECT_EQ(bridge.SetLauncherWindowHandle, nullptr);
  EXPECT_EQ(bridge.GetCurrentPatchPercentage(), 64);
  EXPECT_EQ(bridge.GetValue("0"), std::string(200, 'x') + "0");
}

TEST(PatchBridgeUnderWine, MissingLibraryLeavesEveryEntryNull) {
  PatchBridge bridge;
  EXPECT_FALSE(BindPatchBridgeFrom(platform::ExecutablePath().parent_path() / L"no-such-bridge.dll", bridge));
  EXPECT_EQ(bridge.module, nullptr);
  EXPECT_EQ(bridge.GetValue, nullptr);
}

TEST(Firewall, MissingArgumentsAreRefused) {
  EXPECT_EQ(AddFirewallApplication(nullptr, L"Marrowkick"), E_INVALIDARG);
  EXPECT_EQ(AddFirewallApplication(L"C:/Games/Bin/zuclient.exe", nullptr), E_INVALIDARG);
}

TEST(Firewall, RegistrationRunsThroughTheFirewallInterfaces) {
  // Wine's firewall objects accept the calls without enforcing anything; the
  // whole chain of interfaces must still succeed.
  EXPECT_EQ(AddFirewallApplication(L"C:/Games/Bin/zuclient.exe", L"Marrowkick"), S_OK);
  EXPECT_TRUE(RegisterFirewallExceptions());
}

}  // namespace
