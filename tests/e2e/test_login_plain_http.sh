#!/usr/bin/env bash
# A server list whose login address is plain http to another computer, with
# a proxy named in the environment that would carry it there: the launcher
# sends the password nowhere, shows "Network Error", says why in its log,
# and starts no client.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start
port=${LOGIN_SERVICE##*:}
game="$E2E_WORK/game"
e2e_ready_script | sed "s|^set login_url .*|set login_url http://login.marrowkick.example:$port/login.aspx|" |
  e2e_full_game_folder "$game"

# The service itself stands as the proxy: a login taken through it would be
# answered as on 127.0.0.1 and start the client.
http_proxy=$LOGIN_SERVICE e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "the start button becomes available" e2e_wait_until 30 e2e_control_enabled 1

e2e_check "the login: \"Network Error\"" e2e_try_login "player" "marrow123" "Network Error"
e2e_screenshot plain-http-refused
e2e_check "the log says why" \
  grep -q "Login request failed: the address is plain http to another computer" "$game/Bin/LauncherLog.txt"
e2e_check "the service got no login" e2e_not grep -q '"path": "[^"]*login.aspx' "$LOGIN_LOG"
e2e_check "no client was started" test ! -e "$game/Bin/zuclient-run.txt"
e2e_check "the password is never logged" e2e_not grep -q "marrow123" "$game/Bin/LauncherLog.txt"
e2e_finish
