# The soak: the launcher runs for soak_seconds with the updater playing patch
# steps while the pointer moves over every button and link and off them in
# turn; its objects and private bytes are sampled soak_samples + 1 times.

HOVER_PID=

# Moves the pointer over the given points in turn, and off them onto the
# skin between, for ever.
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

step_soak() {
  step "soak: ${soak_seconds} s of animation, progress and hovering; objects sampled $((soak_samples + 1)) times"
  soak_file="$work/soak.txt"
  : >"$soak_file"
  if ! start_program launcher soak 0; then
    note "the launcher did not start for the soak"
    return
  fi
  sleep "$settle_seconds"
  local hover_points=() sample target elapsed counts soak_start
  # Start, close, social, home/forum/register buttons and their link texts.
  for _ in $(seq 1 20); do
    mapfile -t hover_points < <(probe points "$P_WIN" 1 1007 1045 1046 1047 1048 1050 1049 1037 1053 1038 1054 |
      awk '{ print $2; print $3 }')
    [ ${#hover_points[@]} -gt 0 ] && break
    sleep 0.5
  done
  note "hovering over $(( ${#hover_points[@]} / 2 )) controls"
  if [ ${#hover_points[@]} -gt 0 ]; then
    hover_loop "${hover_points[@]}" &
    HOVER_PID=$!
    remember_pid "$HOVER_PID"
  fi
  soak_start=$(now_us)
  for sample in $(seq 0 "$soak_samples"); do
    if [ "$sample" -gt 0 ]; then
      target=$((soak_start + sample * soak_seconds * 1000000 / soak_samples))
      while [ "$(now_us)" -lt "$target" ]; do sleep 0.5; done
    fi
    if [ ! -e "/proc/$P_UNIX" ]; then
      note "the launcher ended during the soak"
      record_failure "launcher soak ended-early"
      break
    fi
    read_status "$P_UNIX"
    counts=$(probe objects "$P_WIN" | awk '{ printf "%s=%s ", $1, $2 }')
    elapsed=$(( ($(now_us) - soak_start) / 1000000 ))
    echo "t=$elapsed ${counts}${ST_PRIVATE:+private_kb=$ST_PRIVATE}" >>"$soak_file"
    note "t=${elapsed}s ${counts}private ${ST_PRIVATE:-(not read)} kB"
  done
  if [ -n "$HOVER_PID" ]; then
    kill "$HOVER_PID" 2>/dev/null
    wait "$HOVER_PID" 2>/dev/null
    HOVER_PID=
  fi
  stop_program
}
