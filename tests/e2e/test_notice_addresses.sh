#!/usr/bin/env bash
# Notice addresses that another program planted in the server list: a
# file:, a UNC and a javascript: address are never handed to the notice
# pages, which stay at their built-in pages; the refusals are in the log.
# Once without the marker file (NoticeURL, NoticeURL2), once with it
# (NoticeURL3).
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789
game="$E2E_WORK/game"
log="$game/Bin/LauncherLog.txt"
# The updater's script reads a backslash as an escape: each is doubled.
e2e_full_game_folder "$game" <<'SCRIPT'
set notice_url file:///C:/windows/win.ini
set notice_url2 \\\\attacker.example\\share\\news.html
set notice_url3 javascript:alert(document.cookie)
total 1
item 300 Checking installed files
write_server_list
write_game_version
ready
done 1
hang
SCRIPT

refused_start() {
  e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
  e2e_check "the launcher shows its window ($1)" e2e_wait_window "Marrowkick" 90
  e2e_check "the server list is taken over ($1)" e2e_wait_until 30 e2e_file_has "$log" "Launcher Config Loaded"
  e2e_check "the start button becomes available ($1)" e2e_wait_until 30 e2e_control_enabled 1
}

refused_start "no marker"
e2e_check "the file: address is refused" e2e_file_has "$log" "Notice address refused: file:///C:/windows/win.ini"
e2e_check "the UNC address is refused" e2e_file_has "$log" 'Notice address refused: \\attacker.example\share\news.html'
e2e_check "neither is navigated" e2e_not grep -qE "Web Navigate: (file:|\\\\\\\\)" "$log"
e2e_check "the banner keeps its built-in page" e2e_file_has "$log" "Web Navigate: https://notice.marrowkick.example/banner.aspx"
wine_end_programs "$game"

rm -f "$log"
: >"$game/VavuzOvo.dat"
refused_start "marker"
e2e_check "the javascript: address is refused" e2e_file_has "$log" "Notice address refused: javascript:alert(document.cookie)"
e2e_check "and not navigated" e2e_not grep -qF "Web Navigate: javascript:" "$log"
e2e_check "the banner keeps the marker's built-in page" \
  e2e_file_has "$log" "Web Navigate: https://notice.marrowkick.example/banner.aspx?from=266666"
e2e_finish
