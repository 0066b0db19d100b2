/*
 * Checks that binding a PatchBridge from a library path sets its module handle and function
 * pointers, and that entries the library lacks stay null. BoundEntries flattens the fifteen
 * pointers into a vector of flags, so each test compares the whole set with an expected pattern in
 * one step. Two of the tests also call bound entries, to see that the pointers lead to working
 * functions.
 */
#include "services/patch_bridge.h"

#include <gtest/gtest.h>

namespace {

// Which entries are bound, in the order of the exports.
std::vector<bool> BoundEntries(const PatchBridge& bridge) {
  // The tests rely on these positions: 1 is GetCurrentPatchPercentage and 13 is GetValue. Adding
  // or moving an entry means changing the expected indexes and the count of 15.
  return {
      bridge.SetCurrentPatchPercentage != nullptr, bridge.GetCurrentPatchPercentage != nullptr,
      bridge.SetCurrentPatchState != nullptr,      bridge.GetCurrentPatchState != nullptr,
      bridge.SetTotalPatchState != nullptr,        bridge.GetTotalPatchState != nullptr,
      bridge.SetPatchStateMessage != nullptr,      bridge.GetPatchStateMessage != nullptr,
      bridge.SetPatchErrorMessage != nullptr,      bridge.GetPatchErrorMessage != nullptr,
      bridge.SetLauncherWindowHandle != nullptr,   bridge.SetPatchIsDone != nullptr,
      bridge.GetPatchIsDone != nullptr,            bridge.GetValue != nullptr,
      bridge.SetValue != nullptr,
  };
}

TEST(PatchBridgeBinding, FullLibraryBindsEveryEntry) {
  PatchBridge bridge;
  ASSERT_TRUE(BindPatchBridgeFrom(TEST_BRIDGE_FULL_PATH, bridge));
  EXPECT_NE(bridge.module, nullptr);
  EXPECT_EQ(BoundEntries(bridge), std::vector<bool>(15, true));
  EXPECT_EQ(bridge.GetTotalPatchState(), 7);
}

TEST(PatchBridgeBinding, PartialLibraryLeavesExactlyTheMissingEntriesNull) {
  PatchBridge bridge;
  // A library that lacks entries still counts as a successful bind, so callers must check a
  // pointer before using it.
  ASSERT_TRUE(BindPatchBridgeFrom(TEST_BRIDGE_PARTIAL_PATH, bridge));
  std::vector<bool> expected(15, false);
  expected[1] = true;   // GetCurrentPatchPercentage
  expected[7] = true;   // GetPatchStateMessage
  expected[12] = true;  // GetPatchIsDone
  expected[13] = true;  // GetValue
  EXPECT_EQ(BoundEntries(bridge), expected);

  // The bound entries are the library's own functions.
  EXPECT_EQ(bridge.GetCurrentPatchPercentage(), 42);
  char message[500] = {};
  bridge.GetPatchStateMessage(message, sizeof message);
  EXPECT_STREQ(message, "Checking files");
  EXPECT_EQ(bridge.GetValue("0"), "value of 0");
}

TEST(PatchBridgeBinding, MissingLibraryFailsWithEveryEntryNull) {
  PatchBridge bridge;
  ASSERT_TRUE(BindPatchBridgeFrom(TEST_BRIDGE_FULL_PATH, bridge));
  // A later failed bind must not leave the earlier entries behind.
  EXPECT_FALSE(BindPatchBridgeFrom("/nonexistent/folder/kv.dll", bridge));
  EXPECT_EQ(bridge.module, nullptr);
  EXPECT_EQ(BoundEntries(bridge), std::vector<bool>(15, false));
}

}  // namespace
