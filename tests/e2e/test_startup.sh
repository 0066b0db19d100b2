#!/usr/bin/env bash
# Start-up as a player meets it: one launcher at a time, the settings folder
# made beside the launcher's own folder whatever the working folder, no bridge
# library needed, a planted library never loaded, arguments ignored.
source "$(dirname "$0")/lib.sh"
e2e_begin

game="$E2E_WORK/game"
elsewhere="$E2E_WORK/shortcut-folder"
e2e_game_folder "$game"
rmdir "$game/System"
mkdir -p "$elsewhere"
# A library named like the patch bridge in the working folder only.
cp "$MARROWKICK_BUILD_DIR/tests/e2e/planted_kv.dll" "$elsewhere/kv.dll"

# Started from another folder, with arguments, and without kv.dll beside it.
e2e_start_launcher "$elsewhere" "$game/Bin/VeRadOvazezev.exe" --unknown-option /x "quoted arg"
first=$LAUNCHER_PID
e2e_check "the launcher shows its window without kv.dll" e2e_wait_window "Marrowkick" 90
e2e_screenshot first-launcher
e2e_check "\"..\\System\" is created beside the launcher's folder" test -d "$game/System"
e2e_check "nothing is created beside the working folder" test ! -e "$E2E_WORK/System"
# The first run's properties file, written inside the folder just made.
printf '<?xml version="1.0"?>\n<LauncherProperties>\n\t<Remember>0</Remember>\n\t<Id></Id>\n</LauncherProperties>\n' \
  >"$E2E_WORK/first-run.Properties"
e2e_check "Launcher.Properties is written inside the new \"..\\System\"" \
  cmp "$game/System/Launcher.Properties" "$E2E_WORK/first-run.Properties"
e2e_check "the kv.dll in the working folder is not loaded" test ! -e "$elsewhere/planted-library-loaded.txt"

# A second launcher refuses to run and ends; the first keeps running.
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
second=$LAUNCHER_PID
e2e_check "a second launcher shows its warning" e2e_wait_window "Warning" 60
e2e_check "the warning says \"already running\"" bash -c \
  "'$MARROWKICK_SOURCE_DIR/tests/e2e/windows.sh' | grep -F 'text=\"already running\"' >/dev/null"
e2e_screenshot second-launcher-warning
warning_window=$(xdotool search --name '^Warning$' | head -n 1)
xdotool windowactivate --sync "$warning_window" >/dev/null 2>&1 || xdotool windowfocus --sync "$warning_window"
xdotool key Return
e2e_check "the second launcher ends after its warning" e2e_wait_exit "$second" 30
e2e_check "the first launcher keeps running" kill -0 "$first"
e2e_check "the first launcher's window is still there" e2e_wait_window "Marrowkick" 5

# Closing the first one frees the name: a new launcher starts normally.
kill "$first"
e2e_wait_exit "$first" 30 || true
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
e2e_check "after the first launcher ends, a new one starts" e2e_wait_window "Marrowkick" 90
e2e_check "and shows no warning" bash -c "! '$MARROWKICK_SOURCE_DIR/tests/e2e/windows.sh' | grep -qF '\"Warning\"'"
e2e_finish
