#!/usr/bin/env bash
# The build is reproducible: this checkout's files (tracked and new ones,
# as a fresh clone of them would hold) are copied into two folders of
# different names and depths under build/repro/, the shipped programs are
# built in each, and every program must come out byte for byte the same.
# Both builds use the one dependency cache; the dependencies themselves are
# built without their build folder's path (scripts/build-win-deps.sh), so
# two caches give the same libraries too.
#   scripts/reproducible-build.sh
set -uo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
source scripts/deps.sh

targets=(VeRadOvazezev kv ZuUpdate zuclient)
programs=(src/VeRadOvazezev.exe tools/kv.dll tools/ZuUpdate.exe tools/zuclient.exe)
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
work="$root/build/repro"
folders=("$work/one/marrowkick" "$work/two/a/longer/folder/name/Marrowkick-sources")

deps_prepare || { echo "dependency build failed"; exit 1; }
rm -rf "$work"
for folder in "${folders[@]}"; do
  mkdir -p "$folder"
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$folder" || exit 1
  echo "building the shipped programs in $folder"
  (cd "$folder" && cmake --preset win32 >/dev/null &&
    cmake --build --preset win32 -j "$jobs" --target "${targets[@]}" >"$folder/../build.log" 2>&1) ||
    { echo "build in $folder failed:"; tail -n 30 "$folder/../build.log"; exit 1; }
done

status=0
for program in "${programs[@]}"; do
  one="${folders[0]}/build/win32/$program" two="${folders[1]}/build/win32/$program"
  sum_one="$(sha256sum <"$one" | cut -d' ' -f1)" sum_two="$(sha256sum <"$two" | cut -d' ' -f1)"
  echo "$sum_one  $one"
  echo "$sum_two  $two"
  if [ "$sum_one" != "$sum_two" ]; then
    echo "FAILED: $program differs between the two folders ($(stat -c %s "$one") and $(stat -c %s "$two") bytes; first differing bytes:)"
    cmp -l "$one" "$two" | head -n 5
    status=1
  fi
done
[ "$status" = 0 ] && echo "ok: ${#programs[@]} programs byte for byte the same from both folders"
exit "$status"
