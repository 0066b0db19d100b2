#!/usr/bin/env bash
# Everything `make test` does: install what is missing, build what is out of
# date, run every test tier. Each tier prints its runner's summary; the script
# fails when any tier failed, after running them all.
#   scripts/test.sh [native|fuzz|win|e2e|heap|repro|win64 ...]   (default: all tiers)
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
source scripts/deps.sh
source scripts/heap-check.sh

tiers=("$@")
[ ${#tiers[@]} -gt 0 ] || tiers=(native fuzz win e2e heap repro win64)
wants() { local t; for t in "${tiers[@]}"; do [ "$t" = "$1" ] && return 0; done; return 1; }

jobs=$(nproc)
# The display and the Wine session this script starts end with it, however
# it ends.
trap 'openbox_stop; xvfb_stop; wine_session_stop' EXIT
failed=()

step() { echo; echo "==== $* ===="; }

bash scripts/install-packages.sh || exit 1

if wants native; then
  step "native unit tests (ASan + UBSan)"
  if cmake --preset native >/dev/null && cmake --build --preset native -j "$jobs"; then
    ctest --preset native -j "$jobs" || failed+=(native)
  else
    failed+=(native-build)
  fi
fi

if wants fuzz; then
  step "fuzz targets (libFuzzer, ${MARROWKICK_FUZZ_SECONDS:-10} s each)"
  if deps_prepare_fuzz &&
     cmake --preset fuzz -DMARROWKICK_FUZZ_SECONDS="${MARROWKICK_FUZZ_SECONDS:-10}" >/dev/null &&
     cmake --build --preset fuzz -j "$jobs"; then
    ctest --preset fuzz -j "$jobs" || failed+=(fuzz)
  else
    failed+=(fuzz-build)
  fi
fi

if wants win || wants e2e || wants heap || wants repro || wants win64; then
  step "Windows dependencies"
  if wants win64; then deps_prepare all; else deps_prepare; fi || { echo "dependency build failed"; exit 1; }
fi

if wants win || wants e2e || wants heap; then
  step "win32 build"
  if cmake --preset win32 >/dev/null && cmake --build --preset win32 -j "$jobs"; then
    # The display first: Wine's desktop process, started with the session,
    # binds to the display it finds then.
    xvfb_start 91
    wine_session_start
    if wants win; then
      step "Windows tests under Wine"
      wine_new_run win
      ctest --test-dir build/win32 --output-on-failure -LE e2e || failed+=(win)
    fi
    if wants e2e; then
      step "end-to-end tests under Wine, Xvfb and xdotool"
      # The e2e scripts end this run's leftover programs, and no others.
      wine_new_run e2e
      ctest --test-dir build/win32 --output-on-failure -L e2e || failed+=(e2e)
    fi
    xvfb_stop
    wine_session_stop
    if wants e2e; then
      # The scripts whose behaviour depends on the window manager again, on a
      # display of their own with openbox: the focus, Alt+Tab and the moves
      # as a player's desktop handles them.
      step "end-to-end tests under a window manager (openbox on Xvfb)"
      xvfb_start 91
      openbox_start "build/win32/openbox.log"
      wine_session_start
      MARROWKICK_E2E_WM=openbox MARROWKICK_E2E_PASS=openbox \
        ctest --test-dir build/win32 --output-on-failure -L wm || failed+=(e2e-openbox)
      wine_session_stop
      openbox_stop
      xvfb_stop
    fi
    if wants heap; then
      # The Windows tests and the heap scripts of the end-to-end tier once
      # more with Wine's heap checks, in a prefix of their own; a heap error
      # or warning in any program's output fails the test that ran it.
      step "Wine's heap checks (WINEDEBUG=$HEAP_CHECK_WINEDEBUG, FLG_HEAP_VALIDATE_ALL for ${HEAP_CHECK_THOROUGH_PROGRAMS[*]})"
      heap_check_pass || failed+=(heap)
    fi
  else
    failed+=(win32-build)
  fi
fi

if wants repro; then
  step "reproducible build (the shipped programs from two folders, compared)"
  bash scripts/reproducible-build.sh || failed+=(repro)
fi

if wants win64; then
  step "win64 build (x86-64 executable keeps compiling)"
  if cmake --preset win64 >/dev/null && cmake --build --preset win64 -j "$jobs"; then
    echo "win64 build: ok"
  else
    failed+=(win64-build)
  fi
fi

echo
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED tiers: ${failed[*]}"
  exit 1
fi
echo "all tiers passed: ${tiers[*]}"
