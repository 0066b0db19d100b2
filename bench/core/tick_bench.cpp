// One tick of the launcher dialog's poll timer (PatchProgress::OnTimer), the
// work the launcher does every 500 ms while the updater patches: the
// readers of a real bridge library called through their bound entries, the
// bars cut and the texts made for a view that only keeps them.
#include <benchmark/benchmark.h>

#include "dialog/patch_progress.h"
#include "launcher_files.h"
#include "services/patch_bridge.h"
#include "support/fake_launcher_view.h"

namespace {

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

  // The tests' fake window, keeping what it is handed but no record of the
  // calls: the window calls themselves are not the core's work.
  FakeView view;
  view.recordCalls = false;
  LauncherConfig config;
  PatchProgress progress(view, *bridge, config, LauncherFiles{game.ServerList(), game.GameVersion()});
  // As the dialog's initialisation leaves it: both bars attached at 0%.
  for (std::size_t bar = 0; bar < kProgressBarCount; ++bar) {
    progress.AttachBar(bar);
    progress.SetBarPercent(bar, 0);
  }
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
