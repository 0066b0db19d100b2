#!/usr/bin/env bash
# `make bench`: measures the launcher against the floor of a bare window on
# this machine, in one run, and prints the table (also written to
# build/bench/results.md).
#
#   1. The core paths natively under Google Benchmark (bench preset, Release).
#   2. The whole launcher under Wine, each figure beside the same figure of
#      bench_baseline.exe (one layered window of the skin's size, built with
#      the same toolchain) taken in the same run, on a private Xvfb: once on
#      the bare X server and once under a small window manager (openbox), as
#      players run it. The steps (scripts/bench/): start-up, the dialog until
#      its ID box takes keys, and memory (the two programs alternating, with
#      the dialog's floor, the bare window with its system controls); CPU
#      while idle with both progress animations playing; on the bare server
#      also CPU while the bridge reports progress every tick, and a soak of
#      animation and hovering sampling the objects; on both, whether the UI
#      thread keeps answering (a WM_NULL every 10 ms) through the start-up,
#      a slow login and a silent one closed while it waits.
#   3. Only when asked for, the experiments that take a figure apart
#      (scripts/bench/diagnose.sh).
#
# Figures are medians with their spread; nothing here passes or fails on a
# time. Settings (environment):
#   MARROWKICK_BENCH_RUNS          start-up/memory runs per program (5)
#   MARROWKICK_BENCH_CPU_RUNS      runs of each CPU figure (3)
#   MARROWKICK_BENCH_CPU_SECONDS   length of one CPU measurement (30)
#   MARROWKICK_BENCH_SOAK_SECONDS  length of the soak (600)
#   MARROWKICK_BENCH_DISPLAYS      "bare wm" (default), "bare" or "wm"
#   MARROWKICK_BENCH_STEPS         "startup cpu progress soak responsive" (default), any of them
#   MARROWKICK_BENCH_RESPONSIVE_RUNS  runs of each responsiveness start (3)
#   MARROWKICK_BENCH_DIAGNOSE      "trace unmanaged shape colourkey", any of them, or
#                                  "all"; none by default
#   MARROWKICK_BENCH_NATIVE_ONLY   1: only the core benchmarks
set -uo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
# A Wine prefix of the benchmarks' own, so that the test prefix is left alone.
export MARROWKICK_WINEPREFIX="$root/build/wine32-bench"
source scripts/wine-env.sh
source scripts/deps.sh

runs=${MARROWKICK_BENCH_RUNS:-5}
cpu_runs=${MARROWKICK_BENCH_CPU_RUNS:-3}
cpu_seconds=${MARROWKICK_BENCH_CPU_SECONDS:-30}
soak_seconds=${MARROWKICK_BENCH_SOAK_SECONDS:-600}
displays=${MARROWKICK_BENCH_DISPLAYS:-bare wm}
steps=${MARROWKICK_BENCH_STEPS:-startup cpu progress soak responsive}
responsive_runs=${MARROWKICK_BENCH_RESPONSIVE_RUNS:-3}
diagnose=${MARROWKICK_BENCH_DIAGNOSE:-}
[ "$diagnose" = all ] && diagnose="trace unmanaged shape colourkey"
memory_seconds=10   # memory is read 10 s after the process started
settle_seconds=5    # from the window's mapping to a CPU measurement
soak_samples=10     # intervals of the soak; a sample at each end of one

out="$root/build/bench"       # the bench preset's build folder
work="$out/wine-runs"         # game folders, logs, raw figures
raw="$work/raw.txt"
diagnosis="$work/diagnosis.md"
jobs=$(nproc)
wants() { [[ " $1 " == *" $2 "* ]]; }

source scripts/bench/lib.sh
source scripts/bench/startup.sh
source scripts/bench/cpu.sh
source scripts/bench/soak.sh
source scripts/bench/responsive.sh
source scripts/bench/diagnose.sh

bash scripts/install-packages.sh || exit 1

# ---- 1. The core paths ------------------------------------------------------

step "core benchmarks (native, Release)"
cmake --preset bench >/dev/null || exit 1
cmake --build --preset bench -j "$jobs" --target core_benchmarks bench_bridge map_watch || exit 1
"$out/bench/core_benchmarks" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_out="$out/core.json" --benchmark_out_format=json || exit 1

if [ "${MARROWKICK_BENCH_NATIVE_ONLY:-0}" = 1 ]; then
  python3 bench/summarize.py --core "$out/core.json" --markdown "$out/results.md"
  exit $?
fi

# ---- 2. The whole process under Wine ---------------------------------------

step "Windows build (win32 preset)"
deps_prepare || { echo "dependency build failed"; exit 1; }
cmake --preset win32 >/dev/null || exit 1
cmake --build --preset win32 -j "$jobs" --target VeRadOvazezev kv ZuUpdate zuclient \
  bench_baseline process_probe gdi_counter || exit 1
win="$root/build/win32"
probe_exe="$win/bench/process_probe.exe"
baseline_exe="$win/bench/bench_baseline.exe"
map_watch="$out/bench/map_watch"

rm -rf "$work"
mkdir -p "$work"
: >"$raw"
: >"$diagnosis"
trap bench_cleanup EXIT

# A session of this prefix left from before would show the programs on its
# own display.
wine_session_stop --any
wine_prefix_ensure
make_game_folders

for display in $displays; do
  step "display: $([ "$display" = wm ] && echo "Xvfb with openbox" || echo "bare Xvfb")"
  BENCH_FIGURE_PREFIX=
  [ "$display" = wm ] && BENCH_FIGURE_PREFIX=wm_
  display_start "$display" || exit 1
  wants "$steps" startup && step_startup
  wants "$steps" cpu && step_cpu_idle
  wants "$steps" responsive && step_responsive
  wants "$diagnose" trace && diagnose_trace "$display"
  if [ "$display" = bare ]; then
    wants "$steps" progress && step_cpu_progress
    wants "$steps" soak && step_soak
    wants "$diagnose" shape && diagnose_shape
    wants "$diagnose" unmanaged && diagnose_unmanaged
    wants "$diagnose" colourkey && diagnose_colourkey
  fi
  display_stop
done
BENCH_FIGURE_PREFIX=

# ---- Table ---------------------------------------------------------------------

step "results"
python3 bench/summarize.py --core "$out/core.json" --raw "$raw" --soak "$work/soak.txt" \
  --soak-seconds "$soak_seconds" --cpu-seconds "$cpu_seconds" --diagnosis "$diagnosis" \
  --markdown "$out/results.md"
