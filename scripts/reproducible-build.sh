#!/usr/bin/env bash
# The build is reproducible: this checkout's files (tracked and new ones,
# as a fresh clone of them would hold) are copied into two folders of
# different names and depths under build/repro/, the shipped programs are
# built in each, and every program must come out byte for byte the same.
# The two builds also link against two dependency caches, as two home
# folders would have: the first folder against the usual one, the second
# against one built by scripts/build-win-deps.sh at another path and time
# (build/repro-deps/, kept until the prefix key changes, so it is rebuilt
# exactly when the dependency build changes). The two caches' libraries must
# be the same too.
#   scripts/reproducible-build.sh
# The whole check by hand, from two fresh clones with two home folders:
#   for d in /tmp/rh/one /tmp/rh/two/deeper; do
#     mkdir -p "$d/home" && git clone -q . "$d/mk" && (cd "$d/mk" && HOME="$d/home" make dist)
#   done
#   cmp /tmp/rh/one/mk/build/dist/SHA256SUMS /tmp/rh/two/deeper/mk/build/dist/SHA256SUMS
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
second_cache="$root/build/repro-deps"
echo "building (or reusing) a second dependency cache in $second_cache"
second_deps="$(MARROWKICK_DEPS_CACHE="$second_cache" bash scripts/build-win-deps.sh i686-w64-mingw32 | tail -n 1)" ||
  { echo "dependency build in $second_cache failed"; exit 1; }
deps=("$MARROWKICK_DEPS_WIN32" "$second_deps")
[ "${deps[0]}" != "${deps[1]}" ] || { echo "FAILED: both builds would use one cache (${deps[0]})"; exit 1; }

status=0
for library in "${deps[0]}"/lib/*.a; do
  other="${deps[1]}/lib/${library##*/}"
  if ! cmp -s "$library" "$other"; then
    echo "FAILED: ${library##*/} differs between $library and $other; members that differ:"
    (scratch="$(mktemp -d)" && trap 'rm -rf "$scratch"' EXIT &&
      mkdir "$scratch/one" "$scratch/two" &&
      (cd "$scratch/one" && ar x "$library") && (cd "$scratch/two" && ar x "$other") &&
      diff -rq "$scratch/one" "$scratch/two" | sed 's|'"$scratch"'/||g')
    status=1
  fi
done

rm -rf "$work"
for i in 0 1; do
  folder="${folders[i]}"
  mkdir -p "$folder"
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$folder" || exit 1
  echo "building the shipped programs in $folder against ${deps[i]}"
  (cd "$folder" && MARROWKICK_DEPS_WIN32="${deps[i]}" cmake --preset win32 >/dev/null &&
    cmake --build --preset win32 -j "$jobs" --target "${targets[@]}" >"$folder/../build.log" 2>&1) ||
    { echo "build in $folder failed:"; tail -n 30 "$folder/../build.log"; exit 1; }
done

for program in "${programs[@]}"; do
  one="${folders[0]}/build/win32/$program" two="${folders[1]}/build/win32/$program"
  sum_one="$(sha256sum <"$one" | cut -d' ' -f1)" sum_two="$(sha256sum <"$two" | cut -d' ' -f1)"
  echo "$sum_one  $one"
  echo "$sum_two  $two"
  if [ "$sum_one" != "$sum_two" ]; then
    echo "FAILED: $program differs between the two builds ($(stat -c %s "$one") and $(stat -c %s "$two") bytes; first differing bytes:)"
    cmp -l "$one" "$two" | head -n 5
    status=1
  fi
done
[ "$status" = 0 ] && echo "ok: ${#programs[@]} programs byte for byte the same from both folders and both caches"
exit "$status"
