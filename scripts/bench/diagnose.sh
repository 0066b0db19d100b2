# The experiments that take a figure apart, run only when asked for
# (MARROWKICK_BENCH_DIAGNOSE): each appends its findings to $diagnosis.
#   trace       one start of each program traced with Wine's relay log, on
#               each display
#   unmanaged   two starts with Wine's window management off
#   colourkey   the idle CPU beside three variants of the bare window (with
#               and without the launcher dialog's colour key, and with it but
#               the strips in windows of their own); with perf, where the
#               launcher's own process spends its CPU
#   shape       the launcher dialog's transparent shape: its rectangle count

# The calls that mark the steps of a start (see bench/startup_breakdown.py).
trace_calls="kernel32.CreateMutexA;ole32.OleInitialize;user32.CreateDialogIndirectParamW;user32.UpdateLayeredWindow;\
kernel32.CreateProcessW;user32.SetTimer;user32.SetLayeredWindowAttributes;user32.ShowWindow"

# trace_start <launcher|baseline> <seconds after the map> [suffix]: one start
# with map_watch --trace; the map events and shapes in
# $work/trace-<subject><suffix>.map, Wine's log in .log beside it.
trace_start() {
  local subject=$1 seconds=$2 suffix=${3:-} title exe cwd
  if [ "$subject" = launcher ]; then
    title=Marrowkick exe="$work/animated/Bin/VeRadOvazezev.exe" cwd="$work/animated/Bin"
  else
    title="Marrowkick Baseline" exe="$baseline_exe" cwd="$work"
  fi
  rm -f "$work/trace-$subject$suffix.log"
  "$map_watch" --cwd "$cwd" --log "$work/trace-$subject$suffix.log" --timeout 90 --trace "$seconds" "$title" -- \
    wine "$exe" >"$work/trace-$subject$suffix.map"
  P_UNIX=$(awk '/^pid /{ print $2 }' "$work/trace-$subject$suffix.map")
  remember_pid "$P_UNIX"
  P_WIN=$(probe window "$title" | awk '/^pid /{ print $2 }')
  note "$subject traced: mapped after $(awk '/^mapped_ms /{ print $2 }' "$work/trace-$subject$suffix.map") ms"
  stop_program
}

# diagnose_trace <bare|wm>: the traces of the bare X server keep the plain
# names (the shape experiment reads them), openbox's end in "-wm".
diagnose_trace() {
  local display=$1 suffix= label="on the bare X server"
  [ "$display" = wm ] && suffix=-wm label="under openbox"
  step "start-up taken apart: one traced start of each, $label"
  wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /f /d "$trace_calls" </dev/null >/dev/null 2>&1
  local subject
  for subject in launcher baseline; do
    WINEDEBUG=+timestamp,+pid,+loaddll,+relay trace_start "$subject" 5 "$suffix"
  done
  wine reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f </dev/null >/dev/null 2>&1
  python3 bench/startup_breakdown.py --display "$label" --launcher-log "$work/trace-launcher$suffix.log" \
    --launcher-map "$work/trace-launcher$suffix.map" --baseline-log "$work/trace-baseline$suffix.log" \
    --baseline-map "$work/trace-baseline$suffix.map" >>"$diagnosis"
}

# The launcher dialog's shape, counted by map_watch once the launcher runs.
diagnose_shape() {
  step "the launcher dialog's transparent shape"
  [ -s "$work/trace-launcher.map" ] || trace_start launcher 3
  experiment_squares=$(awk '$1 == "shape" && $4 == "\"\"" && $3 > n { n = $3 } END { print n + 0 }' \
    "$work/trace-launcher.map" 2>/dev/null)
  record shape_rectangles "launcher 1 $experiment_squares"
  note "the launcher dialog's transparent shape: ${experiment_squares} rectangles"
  {
    echo "The launcher dialog's transparent (colour-keyed) shape: ${experiment_squares} rectangles."
    echo
  } >>"$diagnosis"
}

# The picture shows some 2 s after the launcher's window is mapped on a bare
# X server when Wine waits for a window manager's answer; two starts with
# management off show what remains.
diagnose_unmanaged() {
  step "start-up with Wine's window management off: 2 starts"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  local unmanaged=() run
  for run in 1 2; do
    if start_program launcher animated 0; then
      unmanaged+=("$P_STARTUP_MS/$P_SHOWN_MS")
      record unmanaged_startup_ms "launcher $run $P_STARTUP_MS"
      [ "$P_SHOWN_MS" != none ] && record unmanaged_shown_ms "launcher $run $P_SHOWN_MS"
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
}

# The launcher beside two variants of the bare window that repaint two strips
# of the progress bars' size at the animations' rate in a dialog-sized window
# over the layered one, whose transparent shape has as many rectangles as the
# launcher dialog's: with the launcher dialog's colour key, without, and with
# the key but the strips in windows of their own.
diagnose_colourkey() {
  local anatomy_seconds=15 subject entry unix_pid win_pid used percent label
  [ -n "${experiment_squares:-}" ] || diagnose_shape
  step "the idle animations' CPU taken apart: ${anatomy_seconds} s"
  local anatomy=()
  for subject in launcher colourkey plain apart; do
    if start_program "$subject" animated 0; then anatomy+=("$subject:$P_UNIX:$P_WIN"); fi
  done
  sleep "$settle_seconds"
  declare -A before=()
  for entry in "${anatomy[@]}"; do
    IFS=: read -r subject unix_pid win_pid <<<"$entry"
    before[$subject]=$(cpu_ticks "$unix_pid")
  done
  local perf_data="$work/perf.data" perf_pid= launcher_unix t0 t1
  launcher_unix=$(printf '%s\n' "${anatomy[@]}" | awk -F: '$1 == "launcher" { print $2 }')
  if [ -n "$launcher_unix" ] && command -v perf >/dev/null && perf record -o /dev/null -- true >/dev/null 2>&1; then
    perf record -F 499 -o "$perf_data" -p "$launcher_unix" -- sleep "$anatomy_seconds" >/dev/null 2>&1 &
    perf_pid=$!
    remember_pid "$perf_pid"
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
      record_failure "$subject anatomy ended-early"
      continue
    fi
    used=$(( $(cpu_ticks "$unix_pid") - ${before[$subject]} ))
    percent=$(percent_of_core "$used" $((t1 - t0)))
    case $subject in
      launcher) label="launcher, both animations playing" ;;
      colourkey) label="bare window + colour-keyed window with ${experiment_squares} shape rectangles, two strips repainted every 80 ms" ;;
      plain) label="the same without the colour key" ;;
      apart) label="the colour-keyed window, the two strips in small windows of their own above it" ;;
    esac
    echo "| $label | $percent % |" >>"$diagnosis"
    record cpu_anatomy_percent "$subject 1 $percent"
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
}
