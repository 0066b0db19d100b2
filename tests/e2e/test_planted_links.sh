#!/usr/bin/env bash
# Links that another program of the player planted in the temporary folder,
# where the launcher prunes its old crash reports at every start: a report
# folder's name that is itself a link to an outside folder, and an old report
# folder that holds links (one to a folder, one to a file named like a file
# the reporter writes). A start passes over them: every link is still there
# and the outside files are whole; a plain old report still goes.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789
game="$E2E_WORK/game"
e2e_ready_script | e2e_full_game_folder "$game"

temp="$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 4 -type d -name Temp | head -n 1)"
outside="$E2E_WORK/outside"
mkdir -p "$outside"
for name in VeRadOvazezev.dmp LauncherLog.txt info.txt; do echo "outside $name" >"$outside/$name"; done
# Reports of the year 2000: far older than the 30 days a report is kept.
linked="$temp/VeRadOvazezev_20000101_000000"
holder="$temp/VeRadOvazezev_20000101_000001"
plain="$temp/VeRadOvazezev_20000101_000002"
remove_plants() { rm -f "$linked" "$holder/Evidence" "$holder/LauncherLog.txt"; rm -rf "$holder" "$plain"; }
remove_plants
ln -s "$outside" "$linked"
mkdir -p "$holder" "$plain"
echo MDMP >"$holder/VeRadOvazezev.dmp"
ln -s "$outside" "$holder/Evidence"
ln -s "$outside/LauncherLog.txt" "$holder/LauncherLog.txt"
echo MDMP >"$plain/VeRadOvazezev.dmp"
echo "an old log" >"$plain/LauncherLog.txt"

e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
# Old reports are pruned before the launcher log is opened.
e2e_check "the crash reporter is set up" e2e_wait_until 30 e2e_file_has "$game/Bin/LauncherLog.txt" "BugTrap Initialized.."
e2e_check "a plain old report is removed" test ! -e "$plain"
e2e_check "the report folder's name that is a link is still a link" test -L "$linked"
e2e_check "the links in an old report are still there" test -L "$holder/Evidence" -a -L "$holder/LauncherLog.txt"
for name in VeRadOvazezev.dmp LauncherLog.txt info.txt; do
  e2e_check "the outside $name is whole" grep -qx "outside $name" "$outside/$name"
done
e2e_screenshot started

remove_plants
e2e_finish
