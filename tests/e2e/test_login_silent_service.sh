#!/usr/bin/env bash
# A login service that takes the request and never answers: the launcher
# waits for its transfer time-out, then shows "Network Error" and answers the
# player again.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789 --behaviour silent
game="$E2E_WORK/game"
e2e_ready_script | e2e_full_game_folder "$game"

e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "the start button becomes available" e2e_wait_until 30 e2e_control_enabled 1
started=$SECONDS
e2e_check "a silent service ends in \"Network Error\"" e2e_try_login "player" "marrow123" "Network Error" 90
e2e_log "the login gave up after $((SECONDS - started)) s"
e2e_check "the window answers again" e2e_wait_until 5 e2e_text_is 1016 "player"
e2e_check "the transfer's failure is logged as an error" e2e_file_has "$game/Bin/LauncherLog.txt" "[error] Login request failed"
e2e_screenshot after-time-out
e2e_finish
