// One tick of the launcher dialog's poll timer (PatchProgress::OnTimer), the
// work the launcher does every 500 ms while the updater patches: the
// readers of a real bridge library called through their bound entries, the
// bars cut and the texts made for a view that only keeps them.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "dialog/launcher_view.h"
#include "dialog/patch_progress.h"
#include "launcher_files.h"
#include "services/patch_bridge.h"

namespace {

// Takes what the poll hands the window and keeps the last of it; the window
// calls themselves are not the core's work.
class KeepingView : public LauncherView {
 public:
  void SetControlText(LauncherControl, const std::wstring& text) override { last_text_ = text; }
  std::wstring ControlText(LauncherControl) const override { return last_text_; }
  std::size_t ControlTextLength(LauncherControl) const override { return last_text_.size(); }
  platform::SecretWideText SecretControlText(LauncherControl) const override { return {}; }
  bool HasControl(LauncherControl) const override { return true; }
  std::wstring LoadText(LauncherText) const override { return {}; }
  void EnableStartButton(bool enabled) override { start_enabled_ = enabled; }
  void SetStartButtonDisabledLook(bool disabled_look) override { disabled_look_ = disabled_look; }
  void SetButtonImage(LauncherControl, int picture_id, std::uint32_t) override { picture_id_ = picture_id; }
  std::optional<int> LanguageSelection() const override { return 0; }
  bool IsRememberTicked() const override { return false; }
  void SetRememberTicked(bool) override {}
  void ResizeProgressBar(LauncherControl, int width) override { bar_width_ = width; }
  void NavigatePage(LauncherControl, const std::wstring& address) override { last_text_ = address; }
  void OpenLink(const std::wstring&) override {}
  void CloseSkinWindow() override {}
  void ReleaseLabelFont() override {}
  void StopPollTimer() override {}
  void DefaultClose() override {}
  void DefaultDestroy() override {}
  void EndDialog(int) override {}

 private:
  std::wstring last_text_;
  bool start_enabled_ = false;
  bool disabled_look_ = false;
  int picture_id_ = 0;
  int bar_width_ = 0;
};

// The bench bridge, bound once like kv.dll at start-up.
const PatchBridge* Bridge() {
  static PatchBridge bridge;
  static const bool bound = BindPatchBridgeFrom(BENCH_BRIDGE_PATH, bridge);
  return bound && bridge.GetValue != nullptr ? &bridge : nullptr;
}

enum class Phase { kWaitingForConfig, kPatching, kProgressEveryTick };

void BM_PollTick(benchmark::State& state, Phase phase) {
  const PatchBridge* bridge = Bridge();
  if (bridge == nullptr) {
    state.SkipWithError("the bench bridge library does not bind");
    return;
  }
  bench::GameFolder game;
  bridge->SetTotalPatchState(4);
  bridge->SetCurrentPatchState(2);
  bridge->SetCurrentPatchPercentage(42);
  bridge->SetPatchStateMessage("Downloading patch 1.0.11470");
  bridge->SetPatchIsDone(0);
  bridge->SetValue("0", phase == Phase::kWaitingForConfig ? "0" : "1");

  KeepingView view;
  PatchProgress progress(view, *bridge, LauncherFiles{game.ServerList(), game.GameVersion()});
  // As the dialog's initialisation leaves it: both bars attached at 0%.
  progress.AttachCurrentBar(263);
  progress.SetCurrentPercent(0);
  progress.AttachTotalBar(263);
  progress.SetTotalPercent(0);
  progress.SetStartEnabled(false, true);
  // The configuration, once ready, is taken over by the first tick only.
  progress.OnTimer(kPollTimerId);

  int percent = 0;
  for (auto _ : state) {
    if (phase == Phase::kProgressEveryTick) {
      percent = (percent + 1) % 101;
      bridge->SetCurrentPatchPercentage(percent);
    }
    progress.OnTimer(kPollTimerId);
  }
  if (phase != Phase::kWaitingForConfig && !progress.IsConfigReady()) state.SkipWithError("configuration not taken over");
}
BENCHMARK_CAPTURE(BM_PollTick, waiting_for_config, Phase::kWaitingForConfig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PollTick, patching, Phase::kPatching)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PollTick, progress_every_tick, Phase::kProgressEveryTick)->Unit(benchmark::kMicrosecond);

}  // namespace
