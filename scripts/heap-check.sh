# Sourced by the heap-check pass of scripts/test.sh and by the tests it runs.
# Under HEAP_CHECK_WINEDEBUG Wine validates the parameters of every heap call
# and checks each block's tail and freed fill (warn+heap turns on
# FLG_HEAP_VALIDATE_PARAMETERS, which brings tail and free checking), and
# reports what it finds on the heap channel; every other channel is quiet.
HEAP_CHECK_WINEDEBUG="-all,err+heap,warn+heap"

# The heap channel's error and warning lines of standard input.
heap_check_reports() {
  grep -E '(^|:)(err|warn):heap:' || true
}

# The pass's prefix, build/wine32-heap: the test prefix's set-up and, for
# every process in it, the global flag FLG_HEAP_VALIDATE_ALL (0x80), with
# which Wine also checks every block of a heap on each call of it: a write
# past a block's end is found at the next heap call, where the warnings
# alone find it never (measured with tests/win/heap_faults).
heap_check_prefix_ensure() {
  wine_prefix_ensure
  [ -f "$WINEPREFIX/.marrowkick-heap-check" ] && return 0
  wine reg add 'HKLM\System\CurrentControlSet\Control\Session Manager' /v GlobalFlag /t REG_DWORD /d 0x80 /f \
    </dev/null >/dev/null 2>&1 || return 1
  wineserver -w
  touch "$WINEPREFIX/.marrowkick-heap-check"
}

# Runs the Windows tests (all but the planted-fault test, whose reports are
# its point) and the end-to-end scripts labelled "heap" with the checks on,
# on a display and in a Wine session of their own; false when a test failed
# or any program's output holds a heap report. Needs scripts/wine-env.sh.
heap_check_pass() {
  local status=0 reports log="$MARROWKICK_BUILD_ROOT/win32/heap-check-win.log"
  local saved_prefix="$WINEPREFIX" saved_debug="$WINEDEBUG" saved_override="${MARROWKICK_WINEPREFIX-}"
  export WINEPREFIX="$MARROWKICK_BUILD_ROOT/wine32-heap"
  export MARROWKICK_WINEPREFIX="$WINEPREFIX"
  heap_check_prefix_ensure || status=1
  xvfb_start 91 || status=1
  if [ "$status" = 0 ]; then
    wine_session_start
    export WINEDEBUG="$HEAP_CHECK_WINEDEBUG"
    ctest --test-dir "$MARROWKICK_BUILD_ROOT/win32" --output-on-failure -LE e2e -E '^heap_check_' \
      --output-log "$log" || status=1
    reports="$(tr -d '\r' <"$log" | heap_check_reports)"
    if [ -n "$reports" ]; then
      echo "heap reports in the Windows tests' output ($log):"
      head -n 40 <<<"$reports"
      status=1
    fi
    MARROWKICK_HEAP_CHECK=1 MARROWKICK_E2E_PASS=heap \
      ctest --test-dir "$MARROWKICK_BUILD_ROOT/win32" --output-on-failure -L heap || status=1
    export WINEDEBUG="$saved_debug"
    wine_session_stop
  fi
  xvfb_stop
  export WINEPREFIX="$saved_prefix"
  if [ -n "$saved_override" ]; then export MARROWKICK_WINEPREFIX="$saved_override"; else unset MARROWKICK_WINEPREFIX; fi
  return "$status"
}
