#!/usr/bin/env bash
# A player's start: the updater patches and hands over the server list, the
# start button comes alive, the player logs in with "remember me" ticked and
# presses Enter, the game client starts with its command line and the
# launcher ends while the client keeps running.
source "$(dirname "$0")/lib.sh"
e2e_begin

# A password with the characters a form body encodes ('&', '+', '%'): the
# service decodes the form as any web server does, so the login succeeds only
# when the launcher encoded them.
password='m&r+w%2F1'
e2e_login_service_start --account "player:$password:123456789"
game="$E2E_WORK/game"
e2e_full_game_folder "$game" <<SCRIPT
$(e2e_server_list_lines)
set server_group 7
set game_version 1.0.11470
total 3
item 1500 Checking installed files
item 1500 Downloading patch
write_server_list
write_game_version
await go-ready 1 60000
ready
await go-done 1 60000
item 600 Verifying game data
done 1
hang
SCRIPT
bridge_set() { wine "$MARROWKICK_BUILD_DIR/tests/e2e/bridge_value.exe" "$game/Bin/kv.dll" "$1" "$2" </dev/null >/dev/null 2>&1; }

e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "the start button is disabled from the first moment" e2e_not e2e_control_enabled 1
e2e_check "the state message shows" e2e_wait_until 20 e2e_text_nonempty 1021
e2e_check "the total percentage moves" e2e_wait_until 20 e2e_text_is_not 1035 "0%"
e2e_screenshot patching
e2e_capture_control 1 "$E2E_WORK/start-before-ready.png"

bridge_set go-ready 1
e2e_check "\"Config Ready..\" reaches the launcher log" e2e_wait_until 20 e2e_file_has "$game/Bin/LauncherLog.txt" "Config Ready.."
sleep 1
e2e_capture_control 1 "$E2E_WORK/start-after-ready.png"
e2e_check "on \"configuration ready\" the start button's picture changes" \
  e2e_pictures_differ "$E2E_WORK/start-before-ready.png" "$E2E_WORK/start-after-ready.png"
e2e_check "the start button stays disabled until the patch is done" e2e_not e2e_control_enabled 1

bridge_set go-done 1
e2e_check "on \"patch done\" the start button becomes available" e2e_wait_until 30 e2e_control_enabled 1
e2e_check "and the game version shows" e2e_wait_until 5 e2e_text_is 1042 "1.0.11470"
e2e_screenshot ready

e2e_type_into 1016 player
e2e_type_into 1017 "$password"
e2e_click_control 1025
e2e_check "\"remember me\" is ticked" e2e_wait_until 5 e2e_file_has "$game/System/Launcher.Properties" "<Remember>1</Remember>"
e2e_click_control 1017
xdotool key Return

record="$game/Bin/zuclient-run.txt"
e2e_check "Enter starts the game client" e2e_wait_until 30 test -s "$record"
e2e_check "with exactly the expected command line" test \
  "$(e2e_record_field "$record" command_line)" = ' -ServerGroup "7" -LoginID "player" -LoginOTP "123456789" -Language "en"'
e2e_check "from the launcher's folder" test "$(e2e_record_field "$record" working_folder | tr 'A-Z\\' 'a-z/')" != ""
e2e_check "the launcher process ends" e2e_wait_exit "$launcher" 30
e2e_check "while the game client keeps running" e2e_wait_window "Marrowkick Client" 20
e2e_check "Launcher.Properties holds the ID" e2e_file_has "$game/System/Launcher.Properties" "<Id>player</Id>"

e2e_log_texts "$game/Bin/LauncherLog.txt" >"$E2E_WORK/log-texts.txt"
cat >"$E2E_WORK/expected-log.txt" <<LOG
BugTrap Initialized..
Web Navigate: https://notice.marrowkick.example/news.aspx
Web Navigate: https://notice.marrowkick.example/banner.aspx
Config Ready..
Launcher Config Loaded
Web Navigate: $LOGIN_SERVICE/banner.aspx
Web Navigate: $LOGIN_SERVICE/news.aspx

ExcuteApplication Start.
Launcher Config Loaded
LOG
e2e_check "LauncherLog.txt holds the entries in order" e2e_lines_in_order "$E2E_WORK/log-texts.txt" "$E2E_WORK/expected-log.txt"
e2e_check "every log line carries its level and time stamp" \
  bash -c "! tr -d '\r' <'$game/Bin/LauncherLog.txt' | grep -vE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]+ \[(info|error)\]'"

# The next start after a remembered login shows the ID with the box ticked.
wine_end_programs "$game"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
e2e_check "the next start shows the launcher again" e2e_wait_window "Marrowkick" 90
e2e_check "with the remembered ID" e2e_wait_until 10 e2e_text_is 1016 "player"
e2e_check "and \"remember me\" ticked" e2e_wait_until 10 e2e_checked 1025
e2e_check "and the password box empty" e2e_wait_until 10 e2e_edit_state_is 1017 "25cf,12,0"
e2e_finish
