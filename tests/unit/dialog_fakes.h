// The fakes of the dialog's behaviour: the launcher window (FakeView, shared
// with the other tiers in support/fake_launcher_view.h) and a patch bridge,
// a PatchBridge whose entries point at functions over one shared state,
// reset by each test.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "services/patch_bridge.h"
#include "support/fake_launcher_view.h"

// What the fake bridge answers, and the calls it saw.
struct FakeBridgeState {
  int currentPercentage = 0;
  int currentState = 0;
  int totalState = 0;
  std::string stateMessage;
  // Fill the whole buffer with 'x' and no terminator instead.
  bool fillWholeMessageBuffer = false;
  int lastMessageCapacity = 0;
  std::string value;  // GetValue's answer
  int patchIsDone = 0;
  std::vector<std::string> calls;
};

inline FakeBridgeState& FakeBridge() {
  static FakeBridgeState state;
  return state;
}

namespace fake_bridge {
inline int GetCurrentPatchPercentage() {
  FakeBridge().calls.push_back("GetCurrentPatchPercentage");
  return FakeBridge().currentPercentage;
}
inline int GetCurrentPatchState() {
  FakeBridge().calls.push_back("GetCurrentPatchState");
  return FakeBridge().currentState;
}
inline int GetTotalPatchState() {
  FakeBridge().calls.push_back("GetTotalPatchState");
  return FakeBridge().totalState;
}
inline void SetPatchStateMessage(const char*) { FakeBridge().calls.push_back("SetPatchStateMessage"); }
inline int GetPatchStateMessage(char* buffer, int capacity) {
  FakeBridgeState& state = FakeBridge();
  state.calls.push_back("GetPatchStateMessage");
  state.lastMessageCapacity = capacity;
  if (state.fillWholeMessageBuffer) {
    std::memset(buffer, 'x', static_cast<std::size_t>(capacity));
  } else {
    std::strncpy(buffer, state.stateMessage.c_str(), static_cast<std::size_t>(capacity) - 1);
  }
  return 0;
}
inline std::string GetValue(const char* key) {
  FakeBridge().calls.push_back(std::string("GetValue ") + key);
  return FakeBridge().value;
}
inline int GetPatchIsDone() {
  FakeBridge().calls.push_back("GetPatchIsDone");
  return FakeBridge().patchIsDone;
}
}  // namespace fake_bridge

// A bridge with every entry the poll reads; the state starts afresh.
inline PatchBridge FullFakeBridge() {
  FakeBridge() = FakeBridgeState();
  PatchBridge bridge;
  bridge.GetCurrentPatchPercentage = fake_bridge::GetCurrentPatchPercentage;
  bridge.GetCurrentPatchState = fake_bridge::GetCurrentPatchState;
  bridge.GetTotalPatchState = fake_bridge::GetTotalPatchState;
  bridge.SetPatchStateMessage = fake_bridge::SetPatchStateMessage;
  bridge.GetPatchStateMessage = fake_bridge::GetPatchStateMessage;
  bridge.GetValue = fake_bridge::GetValue;
  bridge.GetPatchIsDone = fake_bridge::GetPatchIsDone;
  return bridge;
}
