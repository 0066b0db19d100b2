# The shared steps of `make bench` (sourced by scripts/bench.sh and its
# steps): the display and the window manager, starting and ending a program,
# the samplers, the game folders, and the raw figures. Every program is
# started here and ended by its recorded id; the Wine prefix is the bench's
# own, so nothing else on the machine is touched.

now_us() { echo "${EPOCHREALTIME/./}"; }
step() { echo; echo "==== $* ===="; }
note() { echo "  $*"; }

# "<figure> <program> <run> <value>" lines for bench/summarize.py. The
# figures of a run under the window manager carry the prefix "wm_".
record() {
  local figure=$1
  shift
  echo "${BENCH_FIGURE_PREFIX:-}$figure $*" >>"$raw"
}
record_failure() { echo "failed ${BENCH_FIGURE_PREFIX:-}$*" >>"$raw"; }

# ---- Samplers -----------------------------------------------------------------

# /proc/<pid>/status figures in kB: ST_RSS (working set), ST_HWM (peak
# working set) and ST_PRIVATE (anonymous resident memory plus swap: what
# Wine reports as the process's private bytes).
# A read that found no RssAnon line (the process gone, or a read that failed)
# is tried once more; if it fails again ST_PRIVATE is left empty, not 0.
read_status() {
  local key value rest anon= swap=0 attempt
  for attempt in 1 2; do
    ST_RSS=0 ST_HWM=0
    while read -r key value rest; do
      case $key in
        VmRSS:) ST_RSS=$value ;;
        VmHWM:) ST_HWM=$value ;;
        RssAnon:) anon=$value ;;
        VmSwap:) swap=$value ;;
      esac
    done 2>/dev/null </proc/"$1"/status
    [ -n "$anon" ] && break
  done
  ST_PRIVATE=
  [ -n "$anon" ] && ST_PRIVATE=$((anon + swap))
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

# Percent of one core: ticks $1 over $2 microseconds.
percent_of_core() {
  awk -v t="$1" -v hz="$clock_ticks" -v us="$2" 'BEGIN { printf "%.2f", t / hz / (us / 1e6) * 100 }'
}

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

probe() { wine "$probe_exe" "$@" </dev/null 2>>"$work/probe.log" | tr -d '\r'; }

# ---- Programs this bench started ------------------------------------------------

started_unix_pids=()
remember_pid() { started_unix_pids+=("$1"); }

bench_cleanup() {
  local pid
  for pid in "${started_unix_pids[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  display_stop
  wine_session_stop
}

# ---- The display ----------------------------------------------------------------

WM_PID=
HOLD_PID=
# display_start <bare|wm>: a private Xvfb (and with "wm" openbox on it), a
# Wine session bound to it, and a hidden window that keeps Wine's desktop
# process up between the measured programs, as a desktop is on Windows.
display_start() {
  local mode=$1 i
  xvfb_start 140 || return 1
  if [ "$mode" = wm ]; then
    openbox --sm-disable --config-file /dev/null >"$work/openbox.log" 2>&1 &
    WM_PID=$!
    remember_pid "$WM_PID"
    # The manager owns the screen once it has set its check window.
    for i in $(seq 1 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
  fi
  # Wine's desktop process binds to the display it finds when the session
  # starts.
  wine_session_start
  server_pid=$(wineserver_pid)
  wine "$probe_exe" hold </dev/null >"$work/hold.out" 2>&1 &
  HOLD_PID=$!
  remember_pid "$HOLD_PID"
  for i in $(seq 1 100); do grep -q holding "$work/hold.out" && break; sleep 0.1; done
  # The pointer over the skin's middle, where a player's would be.
  xdotool mousemove 640 512 2>/dev/null
}

display_stop() {
  wine_session_stop
  [ -n "$HOLD_PID" ] && { kill "$HOLD_PID" 2>/dev/null; wait "$HOLD_PID" 2>/dev/null; }
  [ -n "$WM_PID" ] && { kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null; }
  HOLD_PID= WM_PID=
  xvfb_stop
}

# ---- Game folders -------------------------------------------------------------

# game_folder <name>: a game installation whose updater plays the script on
# standard input.
game_folder() {
  local folder="$work/$1"
  rm -rf "$folder"
  mkdir -p "$folder/Bin" "$folder/System"
  cp "$win/src/VeRadOvazezev.exe" "$win/tools/kv.dll" "$win/tools/zuclient.exe" "$folder/Bin/"
  cp "$win/tools/ZuUpdate.exe" "$folder/"
  cat >"$folder/ZuUpdate.script"
}

# The folders every step uses: "animated" (patching under way, both bars cut
# part of the way and playing, nothing changing), "progress" (the bridge's
# percentage moves every 100 ms, so every 500 ms poll sees news) and "soak"
# (items of 20 s, each a new message and a percentage from 0 to 100).
make_game_folders() {
  game_folder animated <<'SCRIPT'
total 4
state 2
percent 60
message Downloading patch 1.0.11470
hang
SCRIPT
  {
    echo "total 10"
    echo "state 3"
    echo "message Downloading patch 1.0.11470"
    for _ in $(seq 1 $(( (cpu_seconds + 60) / 20 ))); do echo "ramp 0 100 20000"; done
    echo "hang"
  } | game_folder progress
  {
    echo "total 100"
    for i in $(seq 1 $(( soak_seconds / 20 + 10 ))); do echo "item 20000 Downloading patch part $i"; done
    echo "hang"
  } | game_folder soak
}

# ---- Starting and ending a program -----------------------------------------

# start_program <launcher|baseline|colourkey|plain|apart|dialogfloor|skinfloor> <folder>
# <seconds to sample memory> [ready]
# Starts the program, times it until its window is mapped and until the
# screen shows its picture, and for the given seconds from its start samples
# its private bytes. With "ready" (a program with an ID box) it also times the
# dialog until its ID box takes keys: as soon as the box shows, a key is
# typed every 30 ms where the caret is (in the box from the first moment),
# until the box is read back holding text; when nothing has arrived 500 ms
# after the box showed, the box is clicked too, again every 100 ms. Sets P_UNIX (the Wine process's Linux pid), P_WIN
# (its Windows pid), P_STARTUP_MS, P_SHOWN_MS, P_READY_MS, P_PEAK_PRIVATE
# (kB) and P_START_US; false when the window never came.
start_program() {
  local subject=$1 folder=$2 sample_s=$3 ready=${4:-} title exe cwd arguments=()
  case $subject in
    launcher) title=Marrowkick exe="$work/$folder/Bin/VeRadOvazezev.exe" cwd="$work/$folder/Bin" ;;
    baseline) title="Marrowkick Baseline" exe="$baseline_exe" cwd="$work" ;;
    colourkey) title="Marrowkick Baseline colour key" exe="$baseline_exe" cwd="$work"
      arguments=(--colour-key "${experiment_squares:-0}") ;;
    plain) title="Marrowkick Baseline plain" exe="$baseline_exe" cwd="$work" arguments=(--plain "${experiment_squares:-0}") ;;
    apart) title="Marrowkick Baseline strips apart" exe="$baseline_exe" cwd="$work"
      arguments=(--strips-apart "${experiment_squares:-0}") ;;
    dialogfloor) title="Marrowkick Baseline dialog" exe="$baseline_exe" cwd="$work" arguments=(--dialog) ;;
    # The bridge of the game folder the launcher runs in, by a path from the
    # working folder.
    skinfloor) title="Marrowkick Baseline skin" exe="$baseline_exe" cwd="$work" arguments=(--skin "$folder\\Bin\\kv.dll") ;;
  esac
  local watch_out="$work/map_watch.out" box_out="$work/watch_box.out" log="$work/$subject.wine.log"
  P_UNIX= P_WIN= P_STARTUP_MS= P_SHOWN_MS= P_READY_MS= P_PEAK_PRIVATE=0
  : >"$watch_out"
  : >"$box_out"
  local box_watcher= clicked_us=0 point= point_us=0
  if [ -n "$ready" ]; then
    # Straight to the file: a filter between would hold the lines back.
    wine "$probe_exe" watch-box "$title" 1016 60 </dev/null 2>>"$work/probe.log" >"$box_out" &
    box_watcher=$!
  fi
  P_START_US=$(now_us)
  "$map_watch" --cwd "$cwd" --log "$log" --timeout 90 --shown "$title" -- wine "$exe" "${arguments[@]}" \
    >"$watch_out" &
  local watcher=$! i
  for i in $(seq 1 2000); do
    P_UNIX=$(awk '/^pid /{ print $2 }' "$watch_out")
    [ -n "$P_UNIX" ] && break
    sleep 0.005
  done
  [ -n "$P_UNIX" ] || return 1
  remember_pid "$P_UNIX"

  # One loop samples memory and plays the player at the ID box.
  local deadline=$((P_START_US + sample_s * 1000000)) give_up=$((P_START_US + 60000000)) now
  while :; do
    now=$(now_us)
    if [ "$now" -lt "$deadline" ]; then
      read_status "$P_UNIX"
      [ -n "$ST_PRIVATE" ] && [ "$ST_PRIVATE" -gt "$P_PEAK_PRIVATE" ] && P_PEAK_PRIVATE=$ST_PRIVATE
    fi
    if [ -n "$box_watcher" ] && [ -z "$P_READY_MS" ]; then
      if grep -q '^typed' "$box_out"; then
        # The probe's own moment: this loop sees its line only on its next
        # round, up to a key's typing and 30 ms later.
        local typed_us
        typed_us=$(awk '/^typed /{ sub(/\r$/, ""); print $2 }' "$box_out")
        [ -n "$typed_us" ] && [ "$typed_us" -gt "$P_START_US" ] && [ "$typed_us" -le "$now" ] || typed_us=$now
        P_READY_MS=$(( (typed_us - P_START_US) / 1000 ))
      elif [ -z "$point" ]; then
        point=$(awk '/^point /{ sub(/\r$/, ""); print $2, $3 }' "$box_out")
        point_us=$now
      fi
      if [ -z "$P_READY_MS" ] && [ -n "$point" ]; then
        # A click on the box's place before the box is on screen would reach
        # the skin and start its drag, which a player, who clicks what they
        # see, never does: clicks come only when typing alone is not enough.
        if [ $((now - point_us)) -ge 500000 ] && [ $((now - clicked_us)) -ge 100000 ]; then
          # shellcheck disable=SC2086
          xdotool mousemove $point click 1 2>/dev/null
          clicked_us=$now
        fi
        xdotool key a 2>/dev/null
      fi
      [ "$now" -gt "$give_up" ] && { P_READY_MS=none; note "$subject: the ID box took no keys"; }
      sleep 0.03
      continue
    fi
    [ "$now" -ge "$deadline" ] && break
    sleep 0.1
  done
  [ -n "$box_watcher" ] && wait "$box_watcher" 2>/dev/null
  if ! wait "$watcher"; then
    note "$subject: no window \"$title\" (see $log)"
    import -window root "$work/failed-$subject-$(date +%H%M%S).png" 2>/dev/null
    return 1
  fi
  P_STARTUP_MS=$(awk '/^mapped_ms /{ print $2 }' "$watch_out")
  P_SHOWN_MS=$(awk '/^shown_ms /{ print $2 }' "$watch_out")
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
