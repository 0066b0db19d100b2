#!/usr/bin/env bash
# The crash-report test ID: "KxBreak()" at the start button ends the launcher
# through the crash reporter, whose window offers a report folder with the
# launcher log, the two patch logs (when they exist), a fresh "info.txt" and
# a minidump.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789
game="$E2E_WORK/game"
e2e_ready_script | e2e_full_game_folder "$game"
echo "patch log" >"$game/MarrowkickNAPatchTest Patch Log.txt"
echo "update log" >"$game/MarrowkickNAPatchTest Update Log.txt"
# A d3d9.dll beside the launcher, where a bare name would find it first; the
# report's display facts must come from the system's own (WINEDLLOVERRIDES
# lets a native copy win over Wine's built-in one, as on Windows). And the
# system's IP helper, which only the report's address list calls, made
# unloadable: the launcher loads it when first called, so it still starts,
# and the report is still made, without the addresses.
cp "$MARROWKICK_BUILD_DIR/tests/e2e/planted_kv.dll" "$game/Bin/d3d9.dll"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;d3d9=n,b;iphlpapi=d"
# The Wine user's temporary folder, where reports are made.
# Report folders already there are not this test's: it looks at, and removes,
# only the one its own failure makes.
temp="$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 4 -type d -name Temp | head -n 1)"
report_folders() { ls -d "$temp"/VeRadOvazezev_* 2>/dev/null | sort || true; }
report_folders >"$E2E_WORK/report-folders-before.txt"

e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "the start button becomes available" e2e_wait_until 30 e2e_control_enabled 1
# A password typed as well: the report must hold no copy of it.
password="Zq7wRm2pLx84"
e2e_type_into 1016 "KxBreak()"
e2e_type_into 1017 "$password"
e2e_click_control 1017
xdotool key Return

report_window() { e2e_windows | grep -E '^window .* class=MarrowkickCrashReport ' | head -n 1; }
report_window_shown() { [ -n "$(report_window)" ]; }
e2e_check "the crash reporter's window appears" e2e_wait_until 60 report_window_shown
e2e_screenshot crash-report
# The version the launcher hands its crash reporter, "<build>", as the build
# generated it from project().
build_number="$(sed -n 's/^#define LAUNCHER_BUILD_NUMBER \([0-9][0-9]*\)$/\1/p' "$MARROWKICK_BUILD_DIR/generated/launcher_version.h")"
e2e_check "the generated version header names the build" test -n "$build_number"
e2e_check "it names the application and its version" bash -c "'$MARROWKICK_SOURCE_DIR/tests/e2e/windows.sh' | grep -F '<$build_number>' >/dev/null"

folder="$(report_folders | comm -13 "$E2E_WORK/report-folders-before.txt" - | head -n 1)"
e2e_log "report folder: ${folder:-none}"
e2e_check "a report folder was made" test -n "$folder"
e2e_check "with the launcher log" test -s "$folder/LauncherLog.txt"
e2e_check "with the patch log" grep -qx "patch log" "$folder/MarrowkickNAPatchTest Patch Log.txt"
e2e_check "with the update log" grep -qx "update log" "$folder/MarrowkickNAPatchTest Update Log.txt"
e2e_check "with a fresh info.txt" test -s "$folder/info.txt"
e2e_check "with a minidump" bash -c "ls '$folder'/*.dmp >/dev/null 2>&1"
e2e_check "the log's last line is the last entry before the failure" bash -c \
  "tail -n 1 '$folder/LauncherLog.txt' | tr -d '\r' | grep -qE '\[info\] (BugTrap Initialized..|Web Navigate: .*|Config Ready..|Launcher Config Loaded)\$'"
# Every file of the folder, the minidump among them, searched for the
# password as narrow text and as UTF-16.
holds_password() {
  local utf16
  utf16="$(printf '%s' "$password" | sed 's/./&\\x00/g')"
  grep -rqaF "$password" "$1" || LC_ALL=C grep -rqaP "$utf16" "$1"
}
e2e_check "no file of the report holds the password" e2e_not holds_password "$folder"
e2e_check "the d3d9.dll planted beside the launcher is not loaded" \
  test ! -e "$game/Bin/planted-library-loaded.txt"
[ -n "$folder" ] && cp -r "$folder" "$E2E_WORK/report-folder"

# Close the report: the launcher then ends.
window="$(report_window | awk '{ print $2 }')"
[ -n "$window" ] && e2e_inspector close "$window"
e2e_check "after the report the launcher ends" e2e_wait_exit "$launcher" 30
[ -n "$folder" ] && rm -rf "$folder"
e2e_finish
