# Start-up and memory: the launcher and the bare window alternate, one start
# each per round; the launcher's starts also time its dialog until the ID box
# takes keys. A third program takes its turn in each round, the floor of that
# figure: the bare window with the launcher dialog's system controls over it
# (bench_baseline.exe --dialog), timed until its ID box takes keys.

startup_floor() {
  local run=$1
  if ! start_program dialogfloor animated 0 ready; then
    record_failure "dialogfloor $run start"
    stop_program
    return
  fi
  record startup_ms "dialogfloor $run $P_STARTUP_MS"
  [ -n "$P_SHOWN_MS" ] && [ "$P_SHOWN_MS" != none ] && record shown_ms "dialogfloor $run $P_SHOWN_MS"
  if [ -n "$P_READY_MS" ] && [ "$P_READY_MS" != none ]; then
    record ready_ms "dialogfloor $run $P_READY_MS"
  else
    record_failure "dialogfloor $run ready"
  fi
  note "dialog floor run $run: mapped after ${P_STARTUP_MS} ms, shown after ${P_SHOWN_MS:-?} ms," \
    "ready after ${P_READY_MS:-?} ms"
  stop_program
}

startup_one() {
  local subject=$1 run=$2 ready=
  [ "$subject" = dialogfloor ] && { startup_floor "$run"; return; }
  [ "$subject" = launcher ] && ready=ready
  if ! start_program "$subject" animated "$memory_seconds" $ready; then
    record_failure "$subject $run start"
    stop_program
    return
  fi
  read_status "$P_UNIX"
  record startup_ms "$subject $run $P_STARTUP_MS"
  [ -n "$P_SHOWN_MS" ] && [ "$P_SHOWN_MS" != none ] && record shown_ms "$subject $run $P_SHOWN_MS"
  if [ -n "$P_READY_MS" ] && [ "$P_READY_MS" != none ]; then
    record ready_ms "$subject $run $P_READY_MS"
  elif [ -n "$ready" ]; then
    record_failure "$subject $run ready"
  fi
  record peak_private_kb "$subject $run $P_PEAK_PRIVATE"
  record private_kb_10s "$subject $run $ST_PRIVATE"
  record working_set_kb_10s "$subject $run $ST_RSS"
  record peak_working_set_kb_10s "$subject $run $ST_HWM"
  # Windows's view of the same process, read after the Linux figures: the
  # object count below loads a library into the process.
  probe memory "$P_WIN" | while read -r key value; do record "win_${key}" "$subject $run $value"; done
  probe objects "$P_WIN" | while read -r key value; do record "${key}_10s" "$subject $run $value"; done
  note "$subject run $run: mapped after ${P_STARTUP_MS} ms, shown after ${P_SHOWN_MS:-?} ms," \
    "${P_READY_MS:+ready after ${P_READY_MS} ms, }peak private $((P_PEAK_PRIVATE / 1024)) MB"
  stop_program
}

step_startup() {
  step "warm-up (not measured)"
  local subject run order
  for subject in baseline launcher; do
    start_program "$subject" animated 0 && note "$subject: window after ${P_STARTUP_MS} ms"
    stop_program
  done
  step "start-up and memory: $runs runs each, alternating (and the dialog floor)"
  for run in $(seq 1 "$runs"); do
    case $((run % 3)) in
      1) order="launcher baseline dialogfloor" ;;
      2) order="baseline dialogfloor launcher" ;;
      0) order="dialogfloor launcher baseline" ;;
    esac
    for subject in $order; do startup_one "$subject" "$run"; done
  done
}
