// A fake launcher window and a fake patch bridge for the dialog's behaviour.
// The view records every call that changes the window, one line each, so a
// test can compare what happened and in which order; reads are answered from
// plain fields. The bridge is a PatchBridge whose entries point at functions
// over one shared state, reset by each test.
#pragma once

#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/launcher_view.h"
#include "services/patch_bridge.h"

class FakeView : public LauncherView {
 public:
  std::vector<std::wstring> calls;
  std::map<LauncherControl, std::wstring> texts;
  // The controls whose texts were read, in order: as plain text, and into a
  // wiped buffer.
  mutable std::vector<LauncherControl> textReads;
  mutable std::vector<LauncherControl> secretReads;
  std::optional<int> languageSelection = 0;
  bool rememberTicked = false;
  bool hasGameVersionControl = true;
  // LoadText answers "#<id>" instead of the text, to show which entry was taken.
  bool textsAsIds = false;

  void SetControlText(LauncherControl control, const std::wstring& text) override {
    texts[control] = text;
    Record(L"text " + Id(control) + L" " + text);
  }
  std::wstring ControlText(LauncherControl control) const override {
    textReads.push_back(control);
    auto found = texts.find(control);
    return found == texts.end() ? std::wstring() : found->second;
  }
  std::size_t ControlTextLength(LauncherControl control) const override {
    auto found = texts.find(control);
    return found == texts.end() ? 0 : found->second.size();
  }
  platform::SecretWideText SecretControlText(LauncherControl control) const override {
    secretReads.push_back(control);
    auto found = texts.find(control);
    if (found == texts.end()) return {};
    platform::SecretWideText text(found->second.size());
    found->second.copy(text.data(), text.size());
    return text;
  }
  bool HasControl(LauncherControl control) const override {
    return control != LauncherControl::kGameVersion || hasGameVersionControl;
  }
  // The string table of the resource script.
  std::wstring LoadText(LauncherText text) const override {
    if (textsAsIds) return L"#" + std::to_wstring(static_cast<int>(text));
    switch (text) {
      case LauncherText::kIncorrectIdPasswordForResult2: return L"Incorrect ID/Password";
      case LauncherText::kIncorrectIdPasswordForResult1: return L"Incorrect ID/Password";
      case LauncherText::kUnknownLoginError: return L"Unknown Login Error.";
      case LauncherText::kInvalidOtpUrl: return L"Invalid OTP Url.";
      case LauncherText::kInputIdAndPassword: return L"Please input id and pw.";
      case LauncherText::kIdTooShort: return L"ID length should be longer than 4.";
      case LauncherText::kDatabaseError: return L"Database Error";
      case LauncherText::kNetworkError: return L"Network Error";
    }
    return L"?";
  }
  void EnableStartButton(bool enabled) override { Record(enabled ? L"enable start" : L"disable start"); }
  void SetStartButtonDisabledLook(bool disabledLook) override {
    Record(disabledLook ? L"look disabled" : L"look normal");
  }
  void SetButtonImage(LauncherControl button, int pictureId, std::uint32_t colourKey) override {
    std::wostringstream line;
    line << L"image " << Id(button) << L" " << pictureId << L" " << std::hex << colourKey;
    Record(line.str());
  }
  std::optional<int> LanguageSelection() const override { return languageSelection; }
  bool IsRememberTicked() const override { return rememberTicked; }
  void SetRememberTicked(bool ticked) override {
    rememberTicked = ticked;
    Record(ticked ? L"tick remember" : L"clear remember");
  }
  void ResizeProgressBar(LauncherControl bar, int width) override {
    Record(L"resize " + Id(bar) + L" " + std::to_wstring(width));
  }
  void NavigatePage(LauncherControl page, const std::wstring& address) override {
    Record(L"navigate " + Id(page) + L" " + address);
  }
  void OpenLink(const std::wstring& address) override { Record(L"open " + address); }
  void CloseSkinWindow() override { Record(L"close skin window"); }
  void ReleaseLabelFont() override { Record(L"release label font"); }
  void StopPollTimer() override { Record(L"stop poll timer"); }
  void DefaultClose() override { Record(L"default close"); }
  void DefaultDestroy() override { Record(L"default destroy"); }
  void EndDialog(int result) override { Record(L"end dialog " + std::to_wstring(result)); }

  // Lets the services a test fakes write into the same record, in order.
  void Note(std::wstring line) { Record(std::move(line)); }

  // The calls that begin with `prefix`, in order.
  std::vector<std::wstring> CallsStartingWith(const std::wstring& prefix) const {
    std::vector<std::wstring> found;
    for (const std::wstring& call : calls) {
      if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
  }

 private:
  static std::wstring Id(LauncherControl control) { return std::to_wstring(static_cast<int>(control)); }
  void Record(std::wstring line) { calls.push_back(std::move(line)); }
};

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
