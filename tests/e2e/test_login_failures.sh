#!/usr/bin/env bash
# The failures a player meets at the start button, in one launcher run: each
# one shows its line in the status line, writes it to the log, and leaves the
# launcher running with its boxes and the start button available.
source "$(dirname "$0")/lib.sh"
e2e_begin

scenario="$E2E_WORK/scenario.json"
echo '{"accounts": {"player": {"password": "marrow123", "otp": "123456789"}}}' >"$scenario"
e2e_login_service_start --config "$scenario"
game="$E2E_WORK/game"
e2e_ready_script | e2e_full_game_folder "$game"

e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "the start button becomes available" e2e_wait_until 30 e2e_control_enabled 1

e2e_check "empty boxes: \"Please input id and pw.\"" e2e_try_login "" "" "Please input id and pw."
e2e_check "an empty password: \"Please input id and pw.\"" e2e_try_login "player" "" "Please input id and pw."
e2e_check "a three-letter ID: \"ID length should be longer than 4.\"" \
  e2e_try_login "abc" "secret" "ID length should be longer than 4."
e2e_check "a wrong password: \"Incorrect ID/Password\"" e2e_try_login "player" "wrong" "Incorrect ID/Password"

echo '{"accounts": {"player": {"password": "marrow123", "errorcode": 7}}}' >"$scenario"
sleep 1
e2e_check "service error code 7: \"Unknown Login Error.(code: 7)\"" \
  e2e_try_login "player" "marrow123" "Unknown Login Error.(code: 7)"

# A reply that never ends is cut at its cap: a network error, and the
# launcher lives on.
echo '{"accounts": {"player": {"password": "marrow123"}}, "behaviour": "endless"}' >"$scenario"
sleep 1
e2e_check "an endless reply: \"Network Error\"" e2e_try_login "player" "marrow123" "Network Error"
crash_report_shown() { e2e_windows | grep -q ' class=MarrowkickCrashReport '; }
e2e_check "the launcher lives on after the endless reply" kill -0 "$launcher"
e2e_check "and shows no crash report" e2e_not crash_report_shown
e2e_check "the log says the reply was too large" \
  grep -q "Login request failed: the reply is too large" "$game/Bin/LauncherLog.txt"

echo '{"accounts": {"player": {"password": "marrow123"}}, "behaviour": "broken-xml"}' >"$scenario"
sleep 1
e2e_check "a reply that is no XML: \"Unknown Login Error.(code: -1)\"" \
  e2e_try_login "player" "marrow123" "Unknown Login Error.(code: -1)"
e2e_screenshot broken-xml

e2e_check "the boxes keep what was typed" e2e_text_is 1016 "player"
e2e_check "the start button is still available" e2e_control_enabled 1

# A plain-text page (503 from a front server in maintenance) is no XML
# either. The status line is set to another text first, so that the check
# sees this reply's text.
echo '{"accounts": {"player": {"password": "marrow123"}}, "behaviour": "plain-text"}' >"$scenario"
sleep 1
e2e_try_login "player" "" "Please input id and pw." >/dev/null
e2e_check "a plain-text page: \"Unknown Login Error.(code: -1)\"" \
  e2e_try_login "player" "marrow123" "Unknown Login Error.(code: -1)"

# The service goes away: the connection is refused at once.
kill "${E2E_PIDS[0]}"
wait "${E2E_PIDS[0]}" 2>/dev/null || true
e2e_check "the service down: \"Network Error\"" e2e_try_login "player" "marrow123" "Network Error"
e2e_screenshot service-down

log_texts="$E2E_WORK/log-texts.txt"
e2e_log_texts "$game/Bin/LauncherLog.txt" >"$log_texts"
cat >"$E2E_WORK/expected.txt" <<LOG
Please input id and pw.
Please input id and pw.
ID length should be longer than 4.
Incorrect ID/Password
Unknown Login Error.(code: 7)
Network Error
Unknown Login Error.(code: -1)
Please input id and pw.
Unknown Login Error.(code: -1)
Network Error
LOG
e2e_check "each status line is in the launcher log, in order" e2e_lines_in_order "$log_texts" "$E2E_WORK/expected.txt"
e2e_check "the password is never logged" e2e_not grep -q "marrow123" "$game/Bin/LauncherLog.txt"
e2e_check "the launcher is still running" kill -0 "$launcher"
e2e_finish
