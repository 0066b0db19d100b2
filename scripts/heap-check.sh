# Sourced by the heap-check pass of scripts/test.sh and by the tests it runs.
# Under HEAP_CHECK_WINEDEBUG Wine validates the parameters of every heap call
# (warn+heap turns on FLG_HEAP_VALIDATE_PARAMETERS, which brings tail and
# free checking and keeps freed blocks back a while) and reports what it
# finds on the heap channel; every other channel is quiet. That finds a
# double free or the free of a pointer the heap never gave. It does not find
# a write past a block's end: only the global flag FLG_HEAP_VALIDATE_ALL,
# which checks every block on each heap call, does (tests/win/heap_faults
# shows both), and it makes the crash reporter's minidump outlast the
# reporter's 30 s bound, so the pass goes without it.
HEAP_CHECK_WINEDEBUG="-all,err+heap,warn+heap"

# The heap channel's error and warning lines of standard input.
heap_check_reports() {
  grep -E '(^|:)(err|warn):heap:' || true
}

# Runs the Windows tests (all but the planted-fault test, whose reports are
# its point) and the end-to-end scripts labelled "heap" with the checks on,
# on a display and in a Wine session of their own; false when a test failed
# or any program's output holds a heap report. Needs scripts/wine-env.sh.
heap_check_pass() {
  local status=0 reports log="$MARROWKICK_BUILD_ROOT/win32/heap-check-win.log" saved_debug="$WINEDEBUG"
  xvfb_start 91 || return 1
  wine_session_start
  export WINEDEBUG="$HEAP_CHECK_WINEDEBUG"
  # Verbose: every test's whole output goes to the log, passing ones too.
  ctest --test-dir "$MARROWKICK_BUILD_ROOT/win32" -V -LE e2e -E '^heap_check_' >"$log" 2>&1 || status=1
  grep -E '^ *[0-9]+/[0-9]+ Test|tests passed|tests failed|^ +[0-9]+ - ' "$log"
  [ "$status" = 0 ] || echo "the Windows tests' output: $log"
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
  xvfb_stop
  return "$status"
}
