#!/usr/bin/env bash
# `make bench`: measures the launcher against the floor of a bare window on
# this machine, in one run, and prints the table (also written to
# build/bench/results.md).
#
#   1. The core paths natively under Google Benchmark (bench preset, Release).
#   2. The whole launcher under Wine on a private Xvfb, each figure beside
#      the same figure of bench_baseline.exe (one layered window of the
#      skin's size, built with the same toolchain) taken in the same run:
#      start-up and memory (A and B alternating), CPU while idle with both
#      progress animations playing and while the bridge reports progress
#      every tick, and GDI/USER objects sampled through a soak of animation
#      and hovering.
#
# Figures are medians of several runs; nothing here passes or fails on a
# time. Settings (environment):
#   MARROWKICK_BENCH_RUNS          start-up/memory runs per program (5)
#   MARROWKICK_BENCH_CPU_RUNS      runs of each CPU figure (3)
#   MARROWKICK_BENCH_CPU_SECONDS   length of one CPU measurement (30)
#   MARROWKICK_BENCH_SOAK_SECONDS  length of the soak (600)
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
memory_seconds=10   # memory is read 10 s after the process started
settle_seconds=5    # from the window's mapping to a CPU measurement
soak_samples=10     # intervals of the soak; a sample at each end of one

out="$root/build/bench"       # the bench preset's build folder
work="$out/wine-runs"         # game folders, logs, raw figures
raw="$work/raw.txt"
jobs=$(nproc)

step() { echo; echo "==== $* ===="; }
note() { echo "  $*"; }

bash scripts/install-packages.sh || exit 1

# ---- 1. The core paths ------------------------------------------------------

step "core benchmarks (native, Release)"
cmake --preset bench >/dev/null || exit 1
cmake --build --preset bench -j "$jobs" --target core_benchmarks bench_bridge || exit 1
cmake --build --preset bench -j "$jobs" --target map_watch >/dev/null 2>&1 || true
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
probe="$win/bench/process_probe.exe"
baseline_exe="$win/bench/bench_baseline.exe"
map_watch="$out/bench/map_watch"
[ -x "$map_watch" ] || map_watch=

rm -rf "$work"
mkdir -p "$work"
: >"$raw"

# Programs this script started, ended by their ids on the way out.
started_unix_pids=()
hover_pid=
cleanup() {
  [ -n "$hover_pid" ] && kill "$hover_pid" 2>/dev/null
  local pid
  for pid in "${started_unix_pids[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  wine_session_stop
  xvfb_stop
}
trap cleanup EXIT

# A session of this prefix left from before would show the programs on its
# own display. Then the display first: Wine's desktop process binds to the
# one it finds.
wine_session_stop
xvfb_start 140 || exit 1
wine_session_start

now_us() { echo "${EPOCHREALTIME/./}"; }

# /proc/<pid>/status figures in kB: ST_RSS (working set), ST_HWM (peak
# working set) and ST_PRIVATE (anonymous resident memory plus swap: what
# Wine reports as the process's private bytes).
read_status() {
  local key value rest anon=0 swap=0
  ST_RSS=0 ST_HWM=0
  while read -r key value rest; do
    case $key in
      VmRSS:) ST_RSS=$value ;;
      VmHWM:) ST_HWM=$value ;;
      RssAnon:) anon=$value ;;
      VmSwap:) swap=$value ;;
    esac
  done 2>/dev/null </proc/"$1"/status
  ST_PRIVATE=$((anon + swap))
}

# User plus system time of a process, all its threads, in clock ticks.
cpu_ticks() {
  local stat
  stat=$(cat /proc/"$1"/stat 2>/dev/null) || { echo 0; return; }
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo $(( ${12} + ${13} ))
}
clock_ticks=$(getconf CLK_TCK)

# The prefix's wineserver: the one whose folder is named after the prefix's
# device and inode.
wineserver_pid() {
  local suffix p
  suffix="server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")"
  for p in /proc/[0-9]*; do
    case "$(cat "$p/comm" 2>/dev/null)" in
      wineserver*) [[ "$(readlink "$p/cwd" 2>/dev/null)" == */"$suffix" ]] && { echo "${p#/proc/}"; return; } ;;
    esac
  done
}
server_pid=$(wineserver_pid)

# Wine ends its desktop process a moment after the last program with a
# window ends, and starts it again (some 300 ms) for the next one. A desktop
# is always there on Windows: a hidden window holds it here for the whole run.
wine "$probe" hold </dev/null >"$work/hold.out" 2>&1 &
started_unix_pids+=("$!")
for _ in $(seq 1 100); do grep -q holding "$work/hold.out" && break; sleep 0.1; done

probe() { wine "$probe" "$@" </dev/null 2>>"$work/probe.log" | tr -d '\r'; }
record() { echo "$*" >>"$raw"; }

# ---- Game folders -------------------------------------------------------------

# A game installation whose updater plays the script on standard input.
game_folder() {
  local folder="$work/$1"
  rm -rf "$folder"
  mkdir -p "$folder/Bin" "$folder/System"
  cp "$win/src/VeRadOvazezev.exe" "$win/tools/kv.dll" "$win/tools/zuclient.exe" "$folder/Bin/"
  cp "$win/tools/ZuUpdate.exe" "$folder/"
  cat >"$folder/ZuUpdate.script"
}

# Patching under way: both bars cut part of the way, both animations playing,
# nothing changing.
game_folder animated <<'SCRIPT'
total 4
state 2
percent 60
message Downloading patch 1.0.11470
hang
SCRIPT

# The bridge's percentage moves every 100 ms, so every 500 ms poll sees news.
{
  echo "total 10"
  echo "state 3"
  echo "message Downloading patch 1.0.11470"
  for _ in $(seq 1 $(( (cpu_seconds + 60) / 20 ))); do echo "ramp 0 100 20000"; done
  echo "hang"
} | game_folder progress

# The soak: items of 20 s, each a new message and a percentage from 0 to 100,
# then the next step of the total.
{
  echo "total 100"
  for i in $(seq 1 $(( soak_seconds / 20 + 10 ))); do echo "item 20000 Downloading patch part $i"; done
  echo "hang"
} | game_folder soak

# ---- Starting and ending a program -----------------------------------------

# start_program <launcher|baseline> <folder name> <seconds to sample memory>
# Starts the program, times it until its window is mapped (and until the
# screen shows its picture) and, for the given seconds from its start,
# samples its private bytes. Sets P_UNIX (the Wine process's Linux pid),
# P_WIN (its Windows pid), P_STARTUP_MS, P_SHOWN_MS, P_PEAK_PRIVATE (kB) and
# P_START_US; false when the window never came.
start_program() {
  local subject=$1 folder=$2 sample_s=$3 title exe cwd arguments=()
  case $subject in
    launcher) title=Marrowkick exe="$work/$folder/Bin/VeRadOvazezev.exe" cwd="$work/$folder/Bin" ;;
    baseline) title="Marrowkick Baseline" exe="$baseline_exe" cwd="$work" ;;
    colourkey) title="Marrowkick Baseline colour key" exe="$baseline_exe" cwd="$work"
      arguments=(--colour-key "${experiment_squares:-0}") ;;
    plain) title="Marrowkick Baseline plain" exe="$baseline_exe" cwd="$work" arguments=(--plain "${experiment_squares:-0}") ;;
  esac
  local watch_out="$work/map_watch.out" log="$work/$subject.wine.log"
  P_UNIX= P_WIN= P_STARTUP_MS= P_SHOWN_MS= P_PEAK_PRIVATE=0
  : >"$watch_out"
  local watcher=
  P_START_US=$(now_us)
  if [ -n "$map_watch" ]; then
    "$map_watch" --cwd "$cwd" --log "$log" --timeout 90 --shown "$title" -- wine "$exe" "${arguments[@]}" \
      >"$watch_out" &
    watcher=$!
    local i
    for i in $(seq 1 2000); do
      P_UNIX=$(awk '/^pid /{ print $2 }' "$watch_out")
      [ -n "$P_UNIX" ] && break
      sleep 0.005
    done
  else
    (cd "$cwd" && exec wine "$exe" "${arguments[@]}" </dev/null >>"$log" 2>&1) &
    P_UNIX=$!
  fi
  [ -n "$P_UNIX" ] || return 1
  started_unix_pids+=("$P_UNIX")

  # One loop samples memory and, without the map watcher, polls xdotool for
  # the window (as often as it answers: each search takes a few ms).
  local deadline=$((P_START_US + sample_s * 1000000)) give_up=$((P_START_US + 90000000)) now
  while :; do
    now=$(now_us)
    if [ "$now" -lt "$deadline" ]; then
      read_status "$P_UNIX"
      [ "$ST_PRIVATE" -gt "$P_PEAK_PRIVATE" ] && P_PEAK_PRIVATE=$ST_PRIVATE
    fi
    if [ -z "$map_watch" ] && [ -z "$P_STARTUP_MS" ]; then
      if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
        P_STARTUP_MS=$(( ($(now_us) - P_START_US) / 1000 ))
      fi
      [ "$now" -gt "$give_up" ] && return 1
      continue
    fi
    [ "$now" -ge "$deadline" ] && break
    sleep 0.1
  done
  if [ -n "$watcher" ]; then
    if ! wait "$watcher"; then
      note "$subject: no window \"$title\" (see $log)"
      import -window root "$work/failed-$subject-$(date +%H%M%S).png" 2>/dev/null
      return 1
    fi
    P_STARTUP_MS=$(awk '/^mapped_ms /{ print $2 }' "$watch_out")
    P_SHOWN_MS=$(awk '/^shown_ms /{ print $2 }' "$watch_out")
  fi
  local i
  for i in $(seq 1 50); do
    P_WIN=$(probe window "$title" | awk '/^pid /{ print $2 }')
    [ -n "$P_WIN" ] && break
    sleep 0.1
  done
  [ -n "$P_WIN" ]
}

# Ends the program (and the updater a launcher started) by their Windows ids
# and waits for its Linux process to go.
stop_program() {
  [ -n "$P_WIN" ] && probe end "$P_WIN" >/dev/null
  local i
  for i in $(seq 1 100); do
    [ -e "/proc/$P_UNIX" ] || break
    [ "$(awk '{ print $3 }' "/proc/$P_UNIX/stat" 2>/dev/null)" = Z ] && break
    sleep 0.1
  done
  kill "$P_UNIX" 2>/dev/null || true
  sleep 0.3
}

# ---- Start-up and memory ---------------------------------------------------

one_start() {
  local subject=$1 run=$2 folder=animated
  if ! start_program "$subject" "$folder" "$memory_seconds"; then
    record "failed $subject $run start"
    stop_program
    return
  fi
  read_status "$P_UNIX"
  record "startup_ms $subject $run $P_STARTUP_MS"
  [ -n "$P_SHOWN_MS" ] && [ "$P_SHOWN_MS" != none ] && record "shown_ms $subject $run $P_SHOWN_MS"
  record "peak_private_kb $subject $run $P_PEAK_PRIVATE"
  record "private_kb_10s $subject $run $ST_PRIVATE"
  record "working_set_kb_10s $subject $run $ST_RSS"
  record "peak_working_set_kb_10s $subject $run $ST_HWM"
  # Windows's view of the same process, read after the Linux figures: the
  # object count below loads a library into the process.
  probe memory "$P_WIN" | while read -r key value; do record "win_${key} $subject $run $value"; done
  probe objects "$P_WIN" | while read -r key value; do record "${key}_10s $subject $run $value"; done
  note "$subject run $run: mapped after ${P_STARTUP_MS} ms, shown after ${P_SHOWN_MS:-?} ms, peak private $((P_PEAK_PRIVATE / 1024)) MB, working set $((ST_RSS / 1024)) MB"
  stop_program
}

step "warm-up (not measured)"
for subject in baseline launcher; do
  start_program "$subject" animated 0 && note "$subject: window after ${P_STARTUP_MS} ms"
  stop_program
done

step "start-up and memory: $runs runs each, alternating"
for run in $(seq 1 "$runs"); do
  if [ $((run % 2)) = 1 ]; then order="launcher baseline"; else order="baseline launcher"; fi
  for subject in $order; do one_start "$subject" "$run"; done
done

# ---- CPU ---------------------------------------------------------------------

# Both programs run side by side for the measurement, each measured over the
# same interval: the baseline's figure is the floor of an idle window.
cpu_run() {
  local kind=$1 folder=$2 run=$3 base_unix base_win
  if ! start_program baseline "$folder" 0; then record "failed baseline $run $kind"; stop_program; return; fi
  base_unix=$P_UNIX base_win=$P_WIN
  if ! start_program launcher "$folder" 0; then
    record "failed launcher $run $kind"
    stop_program
    P_UNIX=$base_unix P_WIN=$base_win stop_program
    return
  fi
  sleep "$settle_seconds"
  local l0 b0 s0 x0 l1 b1 s1 x1 t0 t1
  t0=$(now_us)
  l0=$(cpu_ticks "$P_UNIX") b0=$(cpu_ticks "$base_unix") s0=$(cpu_ticks "$server_pid") x0=$(cpu_ticks "$XVFB_PID")
  sleep "$cpu_seconds"
  l1=$(cpu_ticks "$P_UNIX") b1=$(cpu_ticks "$base_unix") s1=$(cpu_ticks "$server_pid") x1=$(cpu_ticks "$XVFB_PID")
  t1=$(now_us)
  # A process that ended during the interval (another program's clean-up can
  # end launchers by name) has no figure.
  if [ ! -e "/proc/$P_UNIX" ] || [ ! -e "/proc/$base_unix" ]; then
    record "failed launcher $run $kind ended-early"
    note "$kind run $run: a program ended during the measurement"
    stop_program
    P_UNIX=$base_unix P_WIN=$base_win stop_program
    return
  fi
  percent() { awk -v t="$1" -v hz="$clock_ticks" -v us="$2" 'BEGIN { printf "%.2f", t / hz / (us / 1e6) * 100 }'; }
  local span=$((t1 - t0))
  record "cpu_${kind}_percent launcher $run $(percent $((l1 - l0)) $span)"
  record "cpu_${kind}_percent baseline $run $(percent $((b1 - b0)) $span)"
  record "cpu_${kind}_server_percent both $run $(percent $((s1 - s0)) $span)"
  record "cpu_${kind}_xserver_percent both $run $(percent $((x1 - x0)) $span)"
  note "$kind run $run: launcher $(percent $((l1 - l0)) $span) %, baseline $(percent $((b1 - b0)) $span) %," \
    "wineserver $(percent $((s1 - s0)) $span) %, X server $(percent $((x1 - x0)) $span) % of one core"
  stop_program
  P_UNIX=$base_unix P_WIN=$base_win stop_program
}

step "CPU while idle with both animations playing: $cpu_runs runs of ${cpu_seconds} s"
for run in $(seq 1 "$cpu_runs"); do cpu_run idle animated "$run"; done

step "CPU while the bridge reports progress every tick: $cpu_runs runs of ${cpu_seconds} s"
for run in $(seq 1 "$cpu_runs"); do cpu_run progress progress "$run"; done

# ---- Where the time goes --------------------------------------------------------

diagnosis="$work/diagnosis.md"
: >"$diagnosis"

step "start-up taken apart: one traced start of each"
if [ -n "$map_watch" ]; then
  # The calls that mark the steps of a start (see bench/startup_breakdown.py).
  wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /f /d \
    "kernel32.CreateMutexA;ole32.OleInitialize;user32.CreateDialogIndirectParamW;user32.UpdateLayeredWindow;kernel32.CreateProcessW;user32.SetTimer;user32.SetLayeredWindowAttributes;user32.ShowWindow" \
    </dev/null >/dev/null 2>&1
  for subject in launcher baseline; do
    if [ "$subject" = launcher ]; then
      title=Marrowkick exe="$work/animated/Bin/VeRadOvazezev.exe" cwd="$work/animated/Bin"
    else
      title="Marrowkick Baseline" exe="$baseline_exe" cwd="$work"
    fi
    rm -f "$work/trace-$subject.log"
    WINEDEBUG=+timestamp,+pid,+loaddll,+relay "$map_watch" --cwd "$cwd" --log "$work/trace-$subject.log" \
      --timeout 90 --trace 5 "$title" -- wine "$exe" >"$work/trace-$subject.map"
    P_UNIX=$(awk '/^pid /{ print $2 }' "$work/trace-$subject.map")
    started_unix_pids+=("$P_UNIX")
    P_WIN=$(probe window "$title" | awk '/^pid /{ print $2 }')
    note "$subject traced: mapped after $(awk '/^mapped_ms /{ print $2 }' "$work/trace-$subject.map") ms"
    stop_program
  done
  wine reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f </dev/null >/dev/null 2>&1
  python3 bench/startup_breakdown.py --launcher-log "$work/trace-launcher.log" --launcher-map "$work/trace-launcher.map" \
    --baseline-log "$work/trace-baseline.log" --baseline-map "$work/trace-baseline.map" >>"$diagnosis"
else
  echo "No start-up trace: map_watch was not built." >>"$diagnosis"
fi

# The picture shows some 2 s after the launcher's window is mapped. The
# prefix lets a window manager manage Wine's windows, and Xvfb has none:
# when the launcher dialog turns managed (once its owner, the skin window, is
# mapped) Wine unmaps it and waits up to 2 s for the manager's answer. Two
# starts with management off show what remains.
step "start-up with Wine's window management off: 2 starts"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
unmanaged=()
for run in 1 2; do
  if start_program launcher animated 0; then
    unmanaged+=("$P_STARTUP_MS/$P_SHOWN_MS")
    record "unmanaged_startup_ms launcher $run $P_STARTUP_MS"
    [ "$P_SHOWN_MS" != none ] && record "unmanaged_shown_ms launcher $run $P_SHOWN_MS"
    note "run $run: mapped after ${P_STARTUP_MS} ms, shown after ${P_SHOWN_MS} ms"
  fi
  stop_program
done
wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f </dev/null >/dev/null 2>&1
{
  echo "With Wine's window management off (HKCU\\Software\\Wine\\X11 Driver, Managed=N), the launcher's"
  echo "window was mapped / its picture shown after (ms): ${unmanaged[*]:-no run}."
  echo
} >>"$diagnosis"

# The launcher beside two variants of the bare window that repaint two strips
# of the progress bars' size at the animations' rate in a dialog-sized window
# over the layered one, whose transparent shape has as many rectangles as the
# launcher dialog's had in the traced start: with the launcher dialog's
# colour key and without. With perf, where the launcher's own process spends
# its CPU.
anatomy_seconds=15
experiment_squares=$(awk '$1 == "shape" && $4 == "\"\"" && $3 > n { n = $3 } END { print n + 0 }' \
  "$work/trace-launcher.map" 2>/dev/null)
step "the idle animations' CPU taken apart: ${anatomy_seconds} s"
note "the launcher dialog's transparent shape: ${experiment_squares} rectangles"
anatomy=()
for subject in launcher colourkey plain; do
  if start_program "$subject" animated 0; then anatomy+=("$subject:$P_UNIX:$P_WIN"); fi
done
sleep "$settle_seconds"
declare -A before=()
for entry in "${anatomy[@]}"; do
  IFS=: read -r subject unix_pid win_pid <<<"$entry"
  before[$subject]=$(cpu_ticks "$unix_pid")
done
perf_data="$work/perf.data"
perf_pid=
launcher_unix=$(printf '%s\n' "${anatomy[@]}" | awk -F: '$1 == "launcher" { print $2 }')
if [ -n "$launcher_unix" ] && command -v perf >/dev/null && perf record -o /dev/null -- true >/dev/null 2>&1; then
  perf record -F 499 -o "$perf_data" -p "$launcher_unix" -- sleep "$anatomy_seconds" >/dev/null 2>&1 &
  perf_pid=$!
fi
t0=$(now_us)
sleep "$anatomy_seconds"
t1=$(now_us)
[ -n "$perf_pid" ] && wait "$perf_pid"
{
  echo "CPU over ${anatomy_seconds} s, side by side (user + system time of each process, % of one core):"
  echo
  echo "| Program | CPU |"
  echo "|---|---|"
} >>"$diagnosis"
for entry in "${anatomy[@]}"; do
  IFS=: read -r subject unix_pid win_pid <<<"$entry"
  if [ ! -e "/proc/$unix_pid" ]; then
    echo "| $subject | ended during the measurement |" >>"$diagnosis"
    record "failed $subject anatomy ended-early"
    continue
  fi
  used=$(( $(cpu_ticks "$unix_pid") - ${before[$subject]} ))
  percent=$(awk -v t="$used" -v hz="$clock_ticks" -v us="$((t1 - t0))" 'BEGIN { printf "%.2f", t / hz / (us / 1e6) * 100 }')
  case $subject in
    launcher) label="launcher, both animations playing" ;;
    colourkey) label="bare window + colour-keyed window with ${experiment_squares} shape rectangles, two strips repainted every 80 ms" ;;
    plain) label="the same without the colour key" ;;
  esac
  echo "| $label | $percent % |" >>"$diagnosis"
  record "cpu_anatomy_percent $subject 1 $percent"
  note "$subject: $percent % of one core"
  P_UNIX=$unix_pid P_WIN=$win_pid stop_program
done
if [ -n "$perf_pid" ] && [ -s "$perf_data" ]; then
  {
    echo
    echo "Where the launcher process's CPU went (perf, samples by library):"
    echo
    echo '```'
    perf report -i "$perf_data" --no-children --sort dso --stdio 2>/dev/null | grep '%' | head -12
    echo '```'
  } >>"$diagnosis"
fi

# ---- Soak: objects over time -------------------------------------------------

# Moves the pointer over the launcher's buttons and links in turn, and off
# them onto the skin between, for ever.
hover_loop() {
  local points=("$@") i
  while :; do
    for ((i = 0; i + 1 < ${#points[@]}; i += 2)); do
      xdotool mousemove "${points[i]}" "${points[i + 1]}" 2>/dev/null
      sleep 0.25
      xdotool mousemove 150 500 2>/dev/null
      sleep 0.1
    done
  done
}

step "soak: ${soak_seconds} s of animation, progress and hovering; objects sampled $((soak_samples + 1)) times"
soak_file="$work/soak.txt"
: >"$soak_file"
if start_program launcher soak 0; then
  # Start, close, social, home/forum/register buttons and their link texts.
  sleep "$settle_seconds"
  hover_points=()
  for _ in $(seq 1 20); do
    mapfile -t hover_points < <(probe points "$P_WIN" 1 1007 1045 1046 1047 1048 1050 1049 1037 1053 1038 1054 |
      awk '{ print $2; print $3 }')
    [ ${#hover_points[@]} -gt 0 ] && break
    sleep 0.5
  done
  note "hovering over $(( ${#hover_points[@]} / 2 )) controls"
  if [ ${#hover_points[@]} -gt 0 ]; then
    hover_loop "${hover_points[@]}" &
    hover_pid=$!
  fi
  soak_start=$(now_us)
  for sample in $(seq 0 "$soak_samples"); do
    if [ "$sample" -gt 0 ]; then
      target=$((soak_start + sample * soak_seconds * 1000000 / soak_samples))
      while [ "$(now_us)" -lt "$target" ]; do sleep 0.5; done
    fi
    if [ ! -e "/proc/$P_UNIX" ]; then
      note "the launcher ended during the soak"
      record "failed launcher soak ended-early"
      break
    fi
    read_status "$P_UNIX"
    counts=$(probe objects "$P_WIN" | awk '{ printf "%s=%s ", $1, $2 }')
    elapsed=$(( ($(now_us) - soak_start) / 1000000 ))
    echo "t=$elapsed ${counts}private_kb=$ST_PRIVATE" >>"$soak_file"
    note "t=${elapsed}s ${counts}private ${ST_PRIVATE} kB"
  done
  if [ -n "$hover_pid" ]; then
    kill "$hover_pid" 2>/dev/null
    wait "$hover_pid" 2>/dev/null
    hover_pid=
  fi
  stop_program
else
  note "the launcher did not start for the soak"
fi

# ---- Table ---------------------------------------------------------------------

step "results"
python3 bench/summarize.py --core "$out/core.json" --raw "$raw" --soak "$soak_file" \
  --soak-seconds "$soak_seconds" --cpu-seconds "$cpu_seconds" \
  --watcher "$([ -n "$map_watch" ] && echo map_watch || echo xdotool)" --diagnosis "$diagnosis" \
  --markdown "$out/results.md"
