// A fake launcher window for the dialog's behaviour, shared by the unit
// tests, the Windows tests' crash probe and the benchmarks. It records every
// call that changes the window, one line each, so a test can compare what
// happened and in which order; reads are answered from plain fields, the
// texts from what was set or put into `texts`.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/launcher_view.h"
#include "dialog/picture_bar.h"
#include "platform/secret_text.h"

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
  // Whether the start button has the keyboard focus; a move of the focus
  // takes it away.
  bool startButtonFocused = false;
  bool hasGameVersionControl = true;
  // Every progress bar's full width, as the dialog measures it.
  int barFullWidth = 263;
  // LoadText answers "#<id>" instead of the text, to show which entry was taken.
  bool textsAsIds = false;
  // Off, no call is recorded nor its line made: a benchmark's view would
  // grow without end and time the fake's own work.
  bool recordCalls = true;

  void SetControlText(LauncherControl control, const std::wstring& text) override {
    texts[control] = text;
    if (recordCalls) Record(L"text " + Id(control) + L" " + text);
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
      case LauncherText::kUnsendableText: return L"ID or pw has a character that can't be sent.";
    }
    return L"?";
  }
  void EnableStartButton(bool enabled) override {
    if (recordCalls) Record(enabled ? L"enable start" : L"disable start");
  }
  bool StartButtonHasFocus() const override { return startButtonFocused; }
  void MoveFocusTo(LauncherControl control) override {
    startButtonFocused = control == LauncherControl::kStartButton;
    if (recordCalls) Record(L"focus " + Id(control));
  }
  void SetStartButtonDisabledLook(bool disabledLook) override {
    if (recordCalls) Record(disabledLook ? L"look disabled" : L"look normal");
  }
  void SetButtonImage(LauncherControl button, int pictureId, std::uint32_t colourKey) override {
    if (!recordCalls) return;
    std::wostringstream line;
    line << L"image " << Id(button) << L" " << pictureId << L" " << std::hex << colourKey;
    Record(line.str());
  }
  std::optional<int> LanguageSelection() const override { return languageSelection; }
  bool IsRememberTicked() const override { return rememberTicked; }
  void SetRememberTicked(bool ticked) override {
    rememberTicked = ticked;
    if (recordCalls) Record(ticked ? L"tick remember" : L"clear remember");
  }
  // Records the width the dialog cuts the bar to, from a full width of
  // barFullWidth pixels.
  void CutProgressBar(LauncherControl bar, float fraction) override {
    if (recordCalls) Record(L"resize " + Id(bar) + L" " + std::to_wstring(PictureBarWidth(barFullWidth, fraction)));
  }
  void NavigatePage(LauncherControl page, const std::wstring& address) override {
    if (recordCalls) Record(L"navigate " + Id(page) + L" " + address);
  }
  void OpenLink(const std::wstring& address) override { if (recordCalls) Record(L"open " + address); }
  void CloseSkinWindow() override { if (recordCalls) Record(L"close skin window"); }
  void ReleaseLabelFont() override { if (recordCalls) Record(L"release label font"); }
  void StopPollTimer() override { if (recordCalls) Record(L"stop poll timer"); }
  void DefaultClose() override { if (recordCalls) Record(L"default close"); }
  void DefaultDestroy() override { if (recordCalls) Record(L"default destroy"); }
  void EndDialog(int result) override { if (recordCalls) Record(L"end dialog " + std::to_wstring(result)); }

  // Lets the services a test fakes write into the same record, in order.
  void Note(std::wstring line) { if (recordCalls) Record(std::move(line)); }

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
