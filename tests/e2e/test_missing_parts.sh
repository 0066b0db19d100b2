#!/usr/bin/env bash
# Parts of the installation that are missing or broken: the launcher still
# runs and loses nothing.
#   - the configuration never becomes ready: the start button comes alive but
#     pressing it does nothing and logs nothing;
#   - no ZuUpdate.exe: nothing moves and the start button stays disabled;
#   - a System folder whose files cannot be replaced: "remember me" cannot be
#     saved, and the stored file stays as it was.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789

# 1. Patch done, but the configuration never ready.
game="$E2E_WORK/never-ready"
e2e_full_game_folder "$game" <<SCRIPT
total 1
item 300 Checking installed files
done 1
hang
SCRIPT
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "never ready: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "never ready: the start button becomes available with the patch done" e2e_wait_until 30 e2e_control_enabled 1
lines_before=$(wc -l <"$game/Bin/LauncherLog.txt")
e2e_type_into 1016 player
e2e_type_into 1017 marrow123
e2e_click_control 1017
xdotool key Return
sleep 2
e2e_check "never ready: start does nothing visible" e2e_text_is 1036 ""
e2e_check "never ready: and logs nothing" test "$(wc -l <"$game/Bin/LauncherLog.txt")" = "$lines_before"
e2e_check "never ready: no game client was started" test ! -e "$game/Bin/zuclient-run.txt"
e2e_check "never ready: the login service was not asked" e2e_not grep -q '"method": "POST"' "$LOGIN_LOG"
kill "$launcher"; e2e_wait_exit "$launcher" 20 || true
wine_end_programs "$game"

# 2. No updater at all.
game="$E2E_WORK/no-updater"
e2e_full_game_folder "$game" </dev/null
rm "$game/ZuUpdate.exe"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "no updater: the launcher shows its window" e2e_wait_window "Marrowkick" 90
sleep 3
e2e_check "no updater: the current bar stays at 0%" e2e_text_is 1034 "0%"
e2e_check "no updater: with no steps reported the total shows as complete" e2e_text_is 1035 "100%"
e2e_check "no updater: the start button stays disabled" e2e_not e2e_control_enabled 1
e2e_screenshot no-updater
kill "$launcher"; e2e_wait_exit "$launcher" 20 || true

# 3. The properties cannot be replaced (their temporary file's name is taken
# by a folder): the stored ID survives a failed save.
game="$E2E_WORK/unwritable-system"
e2e_full_game_folder "$game" <<SCRIPT
total 1
item 300 Checking installed files
hang
SCRIPT
printf '<?xml version="1.0"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>veteran</Id>\n</LauncherProperties>\n' \
  >"$game/System/Launcher.Properties"
cp "$game/System/Launcher.Properties" "$E2E_WORK/properties-before"
mkdir "$game/System/Launcher.Properties.tmp"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "unwritable System: the launcher still runs" e2e_wait_window "Marrowkick" 90
e2e_check "unwritable System: the remembered ID is shown" e2e_wait_until 10 e2e_text_is 1016 "veteran"
e2e_click_control 1025
sleep 2
e2e_check "unwritable System: the stored file is byte for byte as it was" \
  cmp "$game/System/Launcher.Properties" "$E2E_WORK/properties-before"
e2e_check "unwritable System: the launcher keeps running" kill -0 "$launcher"
e2e_finish
