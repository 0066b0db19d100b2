#!/usr/bin/env bash
# The start command as a player lives it, from the keyboard alone: the
# window keeps answering while the login service takes its time, a close
# while it never answers ends the launcher at once with nothing started,
# saved or left behind, and so does the end of the session; and the
# keyboard focus is never lost when PLAY goes unavailable under it.
source "$(dirname "$0")/lib.sh"
e2e_begin

# The dialog's thread answered a WM_NULL within 1 s at every look (every
# 200 ms for $1 seconds); the inspector's summary is logged.
answers_every_look() {
  local dialog summary
  dialog="$(e2e_dialog_line | e2e_window_handle)"
  [ -n "$dialog" ] || return 1
  summary="$(wine "$MARROWKICK_BUILD_DIR/tests/e2e/window_inspector.exe" answers "$dialog" "$1" 200 1000 </dev/null 2>/dev/null | tr -d '\r')"
  e2e_log "during the wait: $summary"
  grep -qE '^answers looks=[1-9][0-9]* unanswered=0 ' <<<"$summary"
}

# The Wine prefix's temporary folders, where crash reports go.
temp_folders() { find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -iname temp 2>/dev/null; }
report_folders() { temp_folders | while read -r t; do find "$t" -maxdepth 1 -name 'VeRadOvazezev_*'; done | sort; }
# True when no file of those folders holds $1, as narrow or as UTF-16 text.
temp_files_lack() {
  local wide t
  wide="$(printf '%s' "$1" | sed 's/./&\\x00/g')"
  while read -r t; do
    grep -rlaF -- "$1" "$t" 2>/dev/null | grep -q . && return 1
    grep -rlaP -- "$wide" "$t" 2>/dev/null | grep -q . && return 1
  done < <(temp_folders)
  return 0
}

# Three keys typed once the focus is in the password box, which held $1
# characters, arrive there: the dialog manager's move selects the box's
# text, so they replace it; typed after the caret, they add to it.
typed_keys_arrive_in_the_password_box() {
  local after=$(($1 + 3))
  xdotool type --delay 20 123
  e2e_wait_until 5 eval "e2e_focus | grep -qE ' id=1017 .* selection=(3,3|$after,$after)\$'"
}

# The service's log is shared by the services this test starts, one after
# the other: the logins it got since $2 were counted are $1.
posts() { grep -c '"method": "POST"' "$LOGIN_LOG" 2>/dev/null || true; }
posts_since() { [ "$(posts)" = "$(($2 + $1))" ]; }

type_login() {
  e2e_skin_line | e2e_rest_pointer_on
  xdotool type --delay 20 player
  xdotool key Tab
  xdotool type --delay 20 "$1"
}

# ---- 1. A service that answers after 6 s: the window answers all along ----
e2e_login_service_start --account player:marrow123:123456789 --delay 6
service=${E2E_PIDS[-1]}
game="$E2E_WORK/slow-service"
e2e_ready_script | e2e_full_game_folder "$game"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "slow service: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "slow service: PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
e2e_check "slow service: the caret is in the login ID box" e2e_focus_is 1016
type_login marrow123
xdotool key Return
e2e_check "slow service: the window answers within 1 s at every look of the wait" answers_every_look 5
e2e_check "slow service: the game client starts" e2e_wait_until 30 test -s "$game/Bin/zuclient-run.txt"
e2e_check "slow service: with the one-time password" \
  test "$(e2e_record_field "$game/Bin/zuclient-run.txt" command_line)" = ' -ServerGroup "1" -LoginID "player" -LoginOTP "123456789" -Language "en"'
e2e_check "slow service: the launcher ends" e2e_wait_exit "$launcher" 30
wine_end_programs "$game"
kill "$service" 2>/dev/null || true

# ---- 2. A service that never answers: a close 1 s after Enter ----
e2e_login_service_start --account player:Zq7wRm2pLx:123456789 --behaviour silent
service=${E2E_PIDS[-1]}
game="$E2E_WORK/silent-service"
e2e_ready_script | e2e_full_game_folder "$game"
printf '<?xml version="1.0"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>olduser</Id>\n</LauncherProperties>\n' \
  >"$game/System/Launcher.Properties"
cp "$game/System/Launcher.Properties" "$E2E_WORK/properties-before"
reports_before="$(report_folders)"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "silent service: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "silent service: PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
# The remembered ID is there: the caret is in the password box; a new ID
# replaces it.
e2e_skin_line | e2e_rest_pointer_on
xdotool key shift+Tab End shift+Home Delete
type_login Zq7wRm2pLx
posts_before=$(posts)
xdotool key Return
e2e_check "silent service: the login reaches the service" e2e_wait_until 10 posts_since 1 "$posts_before"
sleep 1
close_sent=$SECONDS
# The player closes it from the keyboard, as Windows offers: Alt+F4.
xdotool key alt+F4
# Without a window manager Wine waits about 2 s for each of its windows to
# be withdrawn (README, Performance), so "within seconds" is generous here.
e2e_check "silent service: a close ends the launcher within seconds" e2e_wait_exit "$launcher" 15
e2e_log "the launcher ended $((SECONDS - close_sent)) s after the close"
e2e_check "silent service: no game client started" test ! -e "$game/Bin/zuclient-run.txt"
e2e_check "silent service: nothing saved" cmp -s "$game/System/Launcher.Properties" "$E2E_WORK/properties-before"
e2e_check "silent service: no crash report" test "$(report_folders)" = "$reports_before"
e2e_check "silent service: the password is in no file of the temporary folder" temp_files_lack Zq7wRm2pLx
e2e_check "silent service: the launcher log does not hold it either" e2e_not e2e_file_has "$game/Bin/LauncherLog.txt" Zq7wRm2pLx
wine_end_programs "$game"
kill "$service" 2>/dev/null || true

# ---- 2b. The session ends while the service never answers ----
e2e_login_service_start --account player:Zq7wRm2pLx:123456789 --behaviour silent
service=${E2E_PIDS[-1]}
game="$E2E_WORK/session-end"
e2e_ready_script | e2e_full_game_folder "$game"
printf '<?xml version="1.0"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>olduser</Id>\n</LauncherProperties>\n' \
  >"$game/System/Launcher.Properties"
cp "$game/System/Launcher.Properties" "$E2E_WORK/session-properties-before"
reports_before="$(report_folders)"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "session end: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "session end: PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
e2e_skin_line | e2e_rest_pointer_on
xdotool key shift+Tab End shift+Home Delete
type_login Zq7wRm2pLx
posts_before=$(posts)
xdotool key Return
e2e_check "session end: the login reaches the service" e2e_wait_until 10 posts_since 1 "$posts_before"
sleep 1
e2e_check "session end: the launcher agrees to end the session" \
  e2e_inspector endsession "$(e2e_dialog_line | e2e_window_handle)"
e2e_check "session end: the launcher ends" e2e_wait_exit "$launcher" 15
e2e_check "session end: no game client started" test ! -e "$game/Bin/zuclient-run.txt"
e2e_check "session end: nothing saved" cmp -s "$game/System/Launcher.Properties" "$E2E_WORK/session-properties-before"
e2e_check "session end: no crash report" test "$(report_folders)" = "$reports_before"
e2e_check "session end: the password is in no file of the temporary folder" temp_files_lack Zq7wRm2pLx
wine_end_programs "$game"
kill "$service" 2>/dev/null || true

# ---- 3. Tab to PLAY and Space with the client missing ----
e2e_login_service_start --account player:marrow123:123456789
game="$E2E_WORK/client-missing"
e2e_ready_script | e2e_full_game_folder "$game"
rm "$game/Bin/zuclient.exe"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "client missing: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "client missing: PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
type_login marrow123
xdotool key Tab
e2e_check "client missing: Tab reaches PLAY" e2e_wait_until 5 e2e_focus_is 1
xdotool key space
e2e_check "client missing: the launch is tried" \
  e2e_wait_until 20 e2e_file_has "$game/Bin/LauncherLog.txt" "ExcuteApplication Start."
e2e_check "client missing: PLAY is available again" e2e_wait_until 10 e2e_control_enabled 1
e2e_check "client missing: the focus is in the password box" e2e_wait_until 5 e2e_focus_is 1017
e2e_log "client missing: $(e2e_focus)"
e2e_check "client missing: typed keys arrive there" typed_keys_arrive_in_the_password_box 9
e2e_check "client missing: the launcher stays" kill -0 "$launcher"
e2e_screenshot client-missing
wine_end_programs "$game"

# ---- 4. The poll turns PLAY unavailable while it has the focus ----
game="$E2E_WORK/patch-undone"
e2e_full_game_folder "$game" <<SCRIPT
set login_url $LOGIN_SERVICE/login.aspx
set notice_url $LOGIN_SERVICE/banner.aspx
set notice_url2 $LOGIN_SERVICE/news.aspx
total 1
item 300 Checking installed files
write_server_list
write_game_version
ready
done 1
await go-undone 1 120000
done 0
hang
SCRIPT
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "patch undone: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "patch undone: PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
type_login marrow
xdotool key Tab
e2e_check "patch undone: Tab reaches PLAY" e2e_wait_until 5 e2e_focus_is 1
wine "$MARROWKICK_BUILD_DIR/tests/e2e/bridge_value.exe" "$game/Bin/kv.dll" go-undone 1 </dev/null >/dev/null 2>&1
e2e_check "patch undone: PLAY becomes unavailable" e2e_wait_until 10 e2e_not e2e_control_enabled 1
e2e_check "patch undone: the focus is in the password box" e2e_wait_until 5 e2e_focus_is 1017
e2e_log "patch undone: $(e2e_focus)"
e2e_check "patch undone: typed keys arrive there" typed_keys_arrive_in_the_password_box 6
e2e_screenshot patch-undone
e2e_finish
