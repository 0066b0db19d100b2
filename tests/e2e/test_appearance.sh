#!/usr/bin/env bash
# The dialog's look over the skin: its texts in their colours, no magenta
# (the colour key) visible anywhere, and the same pixel layout at 96 and 144
# DPI. Screenshots of both are kept.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789
game="$E2E_WORK/game"
e2e_full_game_folder "$game" <<SCRIPT
$(e2e_server_list_lines)
total 4
state 2
percent 50
message Downloading patch 1.0.11470
write_server_list
write_game_version
ready
done 1
hang
SCRIPT

run_at_dpi() {
  local dpi="$1"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
  e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
  e2e_check "at $dpi DPI the launcher shows its window" e2e_wait_window "Marrowkick" 90
  e2e_check "at $dpi DPI the percentages show" e2e_wait_until 20 e2e_text_is 1035 "50%"
  e2e_check "at $dpi DPI the start button becomes available" e2e_wait_until 20 e2e_control_enabled 1
  # An empty login puts a line into the status line.
  e2e_try_login "" "" "Please input id and pw." >/dev/null
  sleep 1
  e2e_screenshot "launcher-${dpi}dpi"
  e2e_control_layout >"$E2E_WORK/layout-${dpi}dpi.txt"
  if [ "$dpi" = 96 ]; then
    e2e_check "the status line is in (255, 112, 112)" e2e_wait_until 10 e2e_control_shows_colour 1036 "rgb(255,112,112)"
    e2e_check "the current percentage in (0, 197, 107)" e2e_wait_until 10 e2e_control_shows_colour 1034 "rgb(0,197,107)"
    e2e_check "the total percentage in (42, 150, 212)" e2e_wait_until 10 e2e_control_shows_colour 1035 "rgb(42,150,212)"
    e2e_check "the patch-state line in (228, 228, 228)" e2e_wait_until 10 e2e_control_shows_colour 1021 "rgb(228,228,228)"
  fi
  kill "$LAUNCHER_PID"
  e2e_wait_exit "$LAUNCHER_PID" 20 || true
}

trap 'wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f </dev/null >/dev/null 2>&1; e2e_cleanup' EXIT
run_at_dpi 96
e2e_check "no magenta visible anywhere at 96 DPI" e2e_lacks_colour "$E2E_WORK/launcher-96dpi.png" "rgb(255,0,255)"

run_at_dpi 144
e2e_check "no magenta visible anywhere at 144 DPI" e2e_lacks_colour "$E2E_WORK/launcher-144dpi.png" "rgb(255,0,255)"
# 1019, the bitmap static of real image size (style 0x800), keeps the place
# the dialog manager gave it; every other control is laid out at 96 DPI.
grep -v '^1019 ' "$E2E_WORK/layout-96dpi.txt" >"$E2E_WORK/laid-out-96dpi.txt"
grep -v '^1019 ' "$E2E_WORK/layout-144dpi.txt" >"$E2E_WORK/laid-out-144dpi.txt"
e2e_check "every laid-out control lands on the same pixels at 96 and 144 DPI" \
  cmp "$E2E_WORK/laid-out-96dpi.txt" "$E2E_WORK/laid-out-144dpi.txt"
e2e_check "all 31 of them" test "$(wc -l <"$E2E_WORK/laid-out-96dpi.txt")" -ge 31
e2e_finish
