#!/usr/bin/env bash
# `make demo`: builds the Windows launcher, lays out a demo game installation
# under build/demo/, and runs the launcher there under Wine: on $DISPLAY when
# there is one (until the launcher is closed), else on a private Xvfb (for
# MARROWKICK_DEMO_SECONDS, default 15), writing a screenshot and printing its
# path.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
source scripts/wine-env.sh
source scripts/deps.sh

bash scripts/install-packages.sh
deps_prepare
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)"

game="$root/build/demo/Marrowkick"
rm -rf "$game"
mkdir -p "$game/Bin" "$game/System"
cp build/win32/src/VeRadOvazezev.exe "$game/Bin/"
for tool in kv.dll zuclient.exe; do
  [ -f "build/win32/tools/$tool" ] && cp "build/win32/tools/$tool" "$game/Bin/"
done
[ -f build/win32/tools/ZuUpdate.exe ] && cp build/win32/tools/ZuUpdate.exe "$game/"
echo "demo installation: $game"

private_display=0
if [ -z "${DISPLAY:-}" ]; then
  private_display=1
  xvfb_start 99
  echo "no DISPLAY: running on a private Xvfb ($DISPLAY)"
fi
wine_session_start

cleanup() {
  [ -n "${launcher_pid:-}" ] && kill "$launcher_pid" 2>/dev/null || true
  wine_session_stop
  [ "$private_display" = 1 ] && xvfb_stop
  return 0
}
trap cleanup EXIT

(cd "$game/Bin" && exec wine "$game/Bin/VeRadOvazezev.exe" </dev/null >"$root/build/demo/wine.log" 2>&1) &
launcher_pid=$!

screenshot="$root/build/demo/launcher.png"
for _ in $(seq 1 120); do
  if xdotool search --name '^Marrowkick$' >/dev/null 2>&1; then
    break
  fi
  sleep 0.5
done
sleep 2
import -window root "$screenshot" && echo "screenshot: $screenshot"

if [ "$private_display" = 1 ]; then
  sleep "${MARROWKICK_DEMO_SECONDS:-15}"
else
  echo "the launcher runs on $DISPLAY; close it to end the demo"
  wait "$launcher_pid" || true
fi
