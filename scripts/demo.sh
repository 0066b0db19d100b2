#!/usr/bin/env bash
# `make demo`: builds the Windows launcher and its outside parties, lays out a
# demo game installation under build/demo/, starts the login service on
# 127.0.0.1 and runs the launcher there under Wine: on $DISPLAY when there is
# one (until the launcher ends), else on a private Xvfb for
# MARROWKICK_DEMO_SECONDS (default 20), writing a screenshot and printing its
# path. The login service is shut down when the launcher ends.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
source scripts/wine-env.sh
source scripts/deps.sh

bash scripts/install-packages.sh
deps_prepare
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)"

demo="$root/build/demo"
game="$demo/Marrowkick"
rm -rf "$game"
mkdir -p "$game/Bin" "$game/System"
cp build/win32/src/VeRadOvazezev.exe build/win32/tools/kv.dll build/win32/tools/zuclient.exe "$game/Bin/"
cp build/win32/tools/ZuUpdate.exe "$game/"

private_display=0
service_pid=
launcher_pid=
cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
  wine_end_programs "$game"
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  wine_session_stop
  [ "$private_display" = 1 ] && xvfb_stop
  return 0
}
trap cleanup EXIT

# The login service, on a free port of 127.0.0.1.
rm -f "$demo/login-port"
python3 build/win32/tools/login_service.py --port 0 --port-file "$demo/login-port" \
  --log "$demo/login-service.log" >"$demo/login-service.out" 2>&1 &
service_pid=$!
for _ in $(seq 1 50); do
  [ -s "$demo/login-port" ] && break
  sleep 0.1
done
port="$(cat "$demo/login-port")"
service="http://127.0.0.1:$port"

# The updater's demo: a few patch steps, then the server list that points the
# launcher at the local login service, then "patch done".
cat >"$game/ZuUpdate.script" <<SCRIPT
set login_url $service/login.aspx
set notice_url $service/banner.aspx
set notice_url2 $service/news.aspx
set notice_url3 $service/banner.aspx?from=266666
total 4
item 1500 Checking installed files
item 2500 Downloading patch 1.0.11470
item 2000 Applying patch
write_server_list
write_game_version
ready
item 1000 Verifying game data
done 1
SCRIPT

echo
echo "demo installation: $game"
echo "login service:     $service (log: $demo/login-service.log)"
echo "demo account:      ID player, password marrow123"
echo

if [ -z "${DISPLAY:-}" ]; then
  private_display=1
  xvfb_start 99
  echo "no DISPLAY: running on a private Xvfb ($DISPLAY)"
fi
wine_session_start

(cd "$game/Bin" && exec wine "$game/Bin/VeRadOvazezev.exe" </dev/null >"$demo/wine.log" 2>&1) &
launcher_pid=$!

for _ in $(seq 1 120); do
  xdotool search --name '^Marrowkick$' >/dev/null 2>&1 && break
  sleep 0.5
done
sleep "${MARROWKICK_DEMO_SCREENSHOT_DELAY:-8}"
screenshot="$demo/launcher.png"
import -window root "$screenshot" && echo "screenshot: $screenshot"

if [ "$private_display" = 1 ]; then
  sleep "${MARROWKICK_DEMO_SECONDS:-20}"
else
  echo "the launcher runs on $DISPLAY; it ends when you close it or start the game"
  wait "$launcher_pid" || true
  if [ -f "$game/Bin/zuclient-run.txt" ]; then
    echo "the game client was started:"
    sed 's/^/  /' "$game/Bin/zuclient-run.txt"
  fi
fi
