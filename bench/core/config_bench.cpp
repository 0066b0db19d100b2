// The launcher's small files and the game client's command line: the server
// list and the properties read at start-up (and the server list again when
// the configuration becomes ready), and the command line built on start.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "config/launcher_config.h"
#include "config/launcher_properties.h"
#include "launcher_files.h"
#include "services/client_command_line.h"

namespace {

void BM_LoadServerList(benchmark::State& state) {
  bench::GameFolder game;
  for (auto _ : state) {
    LauncherConfig config;
    if (!LoadLauncherConfig(config, game.ServerList())) {
      state.SkipWithError("the server list does not load");
      break;
    }
    benchmark::DoNotOptimize(config.LoginURL.data());
  }
}
BENCHMARK(BM_LoadServerList)->Unit(benchmark::kMicrosecond);

void BM_ReadGameVersion(benchmark::State& state) {
  bench::GameFolder game;
  for (auto _ : state) {
    std::wstring version;
    if (!ReadGameVersion(version, game.GameVersion())) {
      state.SkipWithError("the game version does not load");
      break;
    }
    benchmark::DoNotOptimize(version.data());
  }
}
BENCHMARK(BM_ReadGameVersion)->Unit(benchmark::kMicrosecond);

void BM_LoadProperties(benchmark::State& state) {
  bench::GameFolder game;
  const std::string folder = game.System().string();
  for (auto _ : state) {
    LauncherProperties properties;
    if (!LoadLauncherProperties(folder, properties) || GetRememberedId(properties) != "player") {
      state.SkipWithError("the properties do not load");
      break;
    }
    benchmark::DoNotOptimize(properties.id.data());
  }
}
BENCHMARK(BM_LoadProperties)->Unit(benchmark::kMicrosecond);

void BM_BuildClientCommandLine(benchmark::State& state) {
  const std::optional<std::wstring> group = L"7";
  for (auto _ : state) {
    std::wstring line = BuildClientCommandLine(group, "player", 123456789u, "en");
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_BuildClientCommandLine)->Unit(benchmark::kMicrosecond);

// The start command's form: the server list read again from the launcher's
// folder for the server group.
void BM_BuildClientCommandLineFromServerList(benchmark::State& state) {
  bench::GameFolder game;
  bench::CurrentDirectoryScope in_bin(game.Bin());
  for (auto _ : state) {
    std::wstring line = BuildClientCommandLine("player", 123456789u, "en");
    if (line.find(L"\"7\"") == std::wstring::npos) {
      state.SkipWithError("the server group was not read");
      break;
    }
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_BuildClientCommandLineFromServerList)->Unit(benchmark::kMicrosecond);

}  // namespace
