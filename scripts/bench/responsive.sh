# Responsiveness: whether the launcher's UI thread keeps taking its messages.
# process_probe.exe, a Wine process in the same prefix, sends the launcher's
# dialog a WM_NULL every 10 ms from the moment the dialog shows and records
# each round trip: through the start-up and the patch animation (both bars
# playing), then a login against a service that answers after 3 s (its game
# client missing, so the launcher stays once the reply is in), and in starts
# of their own a login against a service that never answers, with WM_CLOSE
# 2 s after the start button was pressed, timed until the process ended.
# The probe fills the boxes and clicks the start button itself, so that no
# key or pointer event of the bench comes between.

# The longest round trip of the answers in file $1 from moment $2 to moment
# $3 (ms since the first look), and how many took longer than 50 ms.
answers_between() {
  awk -v from="$2" -v to="$3" '$1 == "rt" && $2 >= from && $2 < to {
      if ($3 > longest) longest = $3; if ($3 > 50) long++ }
    END { printf "%.1f %d\n", longest, long }' "$1"
}
answer_moment() { awk -v what="$2" '$1 == what { print $2; exit }' "$1"; }

# responsive_services: the two login services on free ports of 127.0.0.1.
responsive_services() {
  local kind behaviour
  for kind in slow silent; do
    behaviour=(--delay 3)
    [ "$kind" = silent ] && behaviour=(--behaviour silent)
    rm -f "$work/login-$kind.port"
    python3 "$win/tools/login_service.py" --port 0 --port-file "$work/login-$kind.port" \
      --log "$work/login-$kind.log" --account player:marrow123:123456789 "${behaviour[@]}" \
      >"$work/login-$kind.out" 2>&1 &
    remember_pid "$!"
    for _ in $(seq 1 100); do [ -s "$work/login-$kind.port" ] && break; sleep 0.1; done
    # The game folder: patched and configured at once, both bars playing
    # part of the way, no game client.
    game_folder "login-$kind" <<SCRIPT
set login_url http://127.0.0.1:$(cat "$work/login-$kind.port")/login.aspx
total 4
state 2
percent 60
message Downloading patch 1.0.11470
write_server_list
write_game_version
ready
done 1
hang
SCRIPT
    rm -f "$work/login-$kind/Bin/zuclient.exe"
  done
}

responsive_one() {
  local kind=$1 run=$2 answers="$work/answers-${BENCH_FIGURE_PREFIX}$1-$2.txt" login close ended figures
  if ! start_program launcher "login-$kind" 0; then
    record_failure "responsive $kind $run start"
    stop_program
    return
  fi
  if [ "$kind" = slow ]; then
    probe answers "$P_WIN" 9 login 3000 player marrow123 >"$answers"
  else
    probe answers "$P_WIN" 12 login 3000 player marrow123 close 5000 >"$answers"
  fi
  login=$(answer_moment "$answers" login)
  close=$(answer_moment "$answers" close)
  ended=$(answer_moment "$answers" ended)
  if [ -z "$login" ]; then
    record_failure "responsive $kind $run login"
    stop_program
    return
  fi
  if [ "$kind" = slow ]; then
    read -r figures <<<"$(answers_between "$answers" 0 100000)"
    record answer_longest_ms "launcher $run ${figures% *}"
    read -r figures <<<"$(answers_between "$answers" "$login" 100000)"
    record login_long_answers "launcher $run ${figures#* }"
    note "start-up, patch animation and a login answered after 3 s, run $run:" \
      "longest round trip $(answers_between "$answers" 0 100000 | cut -d' ' -f1) ms," \
      "${figures#* } over 50 ms during the login"
  else
    read -r figures <<<"$(answers_between "$answers" 0 "${close:-100000}")"
    record answer_longest_silent_ms "launcher $run ${figures% *}"
    read -r figures <<<"$(answers_between "$answers" "$login" "${close:-100000}")"
    record silent_login_long_answers "launcher $run ${figures#* }"
    if [ -n "$close" ] && [ -n "$ended" ]; then
      record close_to_end_ms "launcher $run $(awk -v a="$close" -v b="$ended" 'BEGIN { printf "%.0f", b - a }')"
    else
      record_failure "responsive silent $run end"
    fi
    note "a login that is never answered, closed 2 s after it was sent, run $run:" \
      "${figures#* } round trips over 50 ms, ended ${ended:+$(awk -v a="$close" -v b="$ended" 'BEGIN { printf "%.0f", b - a }') ms after the close}"
  fi
  stop_program
}

step_responsive() {
  step "responsiveness: $responsive_runs runs each of a 3 s login and a silent login closed after 2 s"
  responsive_services
  local run
  for run in $(seq 1 "$responsive_runs"); do
    responsive_one slow "$run"
    responsive_one silent "$run"
  done
}
