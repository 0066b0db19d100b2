# Start-up and memory: the launcher and the bare window alternate, one start
# each per round, both watched alike (their window's map and picture, their
# memory). The dialog-ready figure comes from starts of its own: the probe
# that looks for the ID box is a Wine process of its own, asking the
# wineserver every 2 ms, and the keys typed go through the same X server, so
# a start it watches is slower than one it does not, and the bare window has
# no box to watch. Its starts also give the floor of that figure: the bare
# window with the launcher dialog's system controls over it
# (bench_baseline.exe --dialog), timed until its ID box takes keys. The skin's
# figures have a floor too, taken beside them: the bare window made as the
# skin window is made, a dialog from its template with the patch bridge bound
# first (bench_baseline.exe --skin).

# startup_ready <launcher|dialogfloor> <run>: one start timed until the ID box
# takes keys. Its map and picture times are recorded as "watched_" figures.
startup_ready() {
  local subject=$1 run=$2
  if ! start_program "$subject" animated 0 ready; then
    record_failure "$subject $run ready start"
    stop_program
    return
  fi
  record watched_startup_ms "$subject $run $P_STARTUP_MS"
  [ -n "$P_SHOWN_MS" ] && [ "$P_SHOWN_MS" != none ] && record watched_shown_ms "$subject $run $P_SHOWN_MS"
  if [ -n "$P_READY_MS" ] && [ "$P_READY_MS" != none ]; then
    record ready_ms "$subject $run $P_READY_MS"
  else
    record_failure "$subject $run ready"
  fi
  note "$subject run $run, watched until its ID box took a key: mapped after ${P_STARTUP_MS} ms," \
    "shown after ${P_SHOWN_MS:-?} ms, ready after ${P_READY_MS:-?} ms"
  stop_program
}

startup_skin_floor() {
  local run=$1
  if ! start_program skinfloor animated 0; then
    record_failure "skinfloor $run start"
    stop_program
    return
  fi
  record startup_ms "skinfloor $run $P_STARTUP_MS"
  [ -n "$P_SHOWN_MS" ] && [ "$P_SHOWN_MS" != none ] && record shown_ms "skinfloor $run $P_SHOWN_MS"
  note "skin floor run $run: mapped after ${P_STARTUP_MS} ms, shown after ${P_SHOWN_MS:-?} ms"
  stop_program
}

startup_one() {
  local subject=$1 run=$2
  case $subject in
    launcherready) startup_ready launcher "$run"; return ;;
    dialogfloor) startup_ready dialogfloor "$run"; return ;;
    skinfloor) startup_skin_floor "$run"; return ;;
  esac
  if ! start_program "$subject" animated "$memory_seconds"; then
    record_failure "$subject $run start"
    stop_program
    return
  fi
  read_status "$P_UNIX"
  record startup_ms "$subject $run $P_STARTUP_MS"
  [ -n "$P_SHOWN_MS" ] && [ "$P_SHOWN_MS" != none ] && record shown_ms "$subject $run $P_SHOWN_MS"
  record peak_private_kb "$subject $run $P_PEAK_PRIVATE"
  record private_kb_10s "$subject $run $ST_PRIVATE"
  record working_set_kb_10s "$subject $run $ST_RSS"
  record peak_working_set_kb_10s "$subject $run $ST_HWM"
  # Windows's view of the same process, read after the Linux figures: the
  # object count below loads a library into the process.
  probe memory "$P_WIN" | while read -r key value; do record "win_${key}" "$subject $run $value"; done
  probe objects "$P_WIN" | while read -r key value; do record "${key}_10s" "$subject $run $value"; done
  note "$subject run $run: mapped after ${P_STARTUP_MS} ms, shown after ${P_SHOWN_MS:-?} ms," \
    "peak private $((P_PEAK_PRIVATE / 1024)) MB"
  stop_program
}

step_startup() {
  step "warm-up (not measured)"
  local subject run
  for subject in baseline launcher; do
    start_program "$subject" animated 0 && note "$subject: window after ${P_STARTUP_MS} ms"
    stop_program
  done
  step "start-up and memory: $runs runs each, alternating (with the skin's floor, and the dialog ready with its floor)"
  local subjects=(launcher baseline skinfloor launcherready dialogfloor) first i
  for run in $(seq 1 "$runs"); do
    # Each round starts one further along, so that no program always follows
    # the same one.
    first=$(( (run - 1) % ${#subjects[@]} ))
    for i in $(seq 0 $(( ${#subjects[@]} - 1 ))); do
      startup_one "${subjects[$(( (first + i) % ${#subjects[@]} ))]}" "$run"
    done
  done
}
