# CPU: the launcher and the bare window run side by side and are measured
# over the same interval, the bare window's figure being the floor of an idle
# window; the wineserver and the X server are read beside them.

cpu_run() {
  local kind=$1 folder=$2 run=$3 base_unix base_win
  if ! start_program baseline "$folder" 0; then record_failure "baseline $run $kind"; stop_program; return; fi
  base_unix=$P_UNIX base_win=$P_WIN
  if ! start_program launcher "$folder" 0; then
    record_failure "launcher $run $kind"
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
  # A process that ended during the interval has no figure.
  if [ ! -e "/proc/$P_UNIX" ] || [ ! -e "/proc/$base_unix" ]; then
    record_failure "launcher $run $kind ended-early"
    note "$kind run $run: a program ended during the measurement"
    stop_program
    P_UNIX=$base_unix P_WIN=$base_win stop_program
    return
  fi
  local span=$((t1 - t0))
  record "cpu_${kind}_percent" "launcher $run $(percent_of_core $((l1 - l0)) $span)"
  record "cpu_${kind}_percent" "baseline $run $(percent_of_core $((b1 - b0)) $span)"
  record "cpu_${kind}_server_percent" "both $run $(percent_of_core $((s1 - s0)) $span)"
  record "cpu_${kind}_xserver_percent" "both $run $(percent_of_core $((x1 - x0)) $span)"
  note "$kind run $run: launcher $(percent_of_core $((l1 - l0)) $span) %, baseline" \
    "$(percent_of_core $((b1 - b0)) $span) %, wineserver $(percent_of_core $((s1 - s0)) $span) %," \
    "X server $(percent_of_core $((x1 - x0)) $span) % of one core"
  stop_program
  P_UNIX=$base_unix P_WIN=$base_win stop_program
}

step_cpu_idle() {
  step "CPU while idle with both animations playing: $cpu_runs runs of ${cpu_seconds} s"
  local run
  for run in $(seq 1 "$cpu_runs"); do cpu_run idle animated "$run"; done
}

step_cpu_progress() {
  step "CPU while the bridge reports progress every tick: $cpu_runs runs of ${cpu_seconds} s"
  local run
  for run in $(seq 1 "$cpu_runs"); do cpu_run progress progress "$run"; done
}
