# Sourced by the heap-check pass of scripts/test.sh and by the tests it runs.
# Wine's heap checks come in two strengths, and the pass uses both:
#  - HEAP_CHECK_WINEDEBUG, for every program: warn+heap turns on
#    FLG_HEAP_VALIDATE_PARAMETERS (tail and free checking, freed blocks kept
#    back a while) and the heap channel reports what it finds, every other
#    channel quiet. That finds a double free or the free of a pointer the heap
#    never gave, but a freed block's tail is never looked at, so a write past
#    a block's end goes unseen.
#  - the global flag FLG_HEAP_VALIDATE_ALL, given through Image File Execution
#    Options to the programs of HEAP_CHECK_THOROUGH_PROGRAMS: each heap call
#    first checks every block of its heap, the tails of the blocks in use and
#    the fill of the freed ones, which finds a write past a block's end or
#    into a freed block at the next heap call. Each call then costs the whole
#    heap, and the tests of HEAP_CHECK_LIGHT_TESTS go without it: those whose
#    program speaks TLS (OpenSSL reading the Windows roots then takes
#    minutes) or writes a minidump (which then outlasts the crash reporter's
#    30 s bound and is cut short; crash_probe.exe is such a program).
# tests/win/heap_faults shows what each strength finds.
HEAP_CHECK_WINEDEBUG="-all,err+heap,warn+heap"
HEAP_CHECK_VALIDATE_ALL=0x80
HEAP_CHECK_THOROUGH_PROGRAMS=(VeRadOvazezev.exe framework_tests.exe core_tests_win32.exe win_tests.exe)
HEAP_CHECK_LIGHT_TESTS='crash_report_send|secure_transfer|e2e_test_crash_report'

# The heap channel's error and warning lines of standard input.
heap_check_reports() {
  grep -E '(^|:)(err|warn):heap:' || true
}

# heap_check_thorough <on|off> <program.exe>...: gives the programs
# FLG_HEAP_VALIDATE_ALL in this prefix, or takes it away.
heap_check_thorough() {
  local mode=$1 program key
  shift
  for program in "$@"; do
    key="HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\$program"
    if [ "$mode" = on ]; then
      wine reg add "$key" /v GlobalFlag /t REG_DWORD /d "$HEAP_CHECK_VALIDATE_ALL" /f </dev/null >/dev/null 2>&1 ||
        { echo "could not give $program FLG_HEAP_VALIDATE_ALL"; return 1; }
    else
      wine reg delete "$key" /f </dev/null >/dev/null 2>&1
    fi
  done
  return 0
}

# Runs the Windows tests (all but the planted-fault test, whose reports are
# its point) and the end-to-end scripts labelled "heap" with the checks on,
# in a Wine prefix (build/wine32-heap) and on a display of their own; false
# when a test failed or any program's output holds a heap report. Needs
# scripts/wine-env.sh.
heap_check_pass() {
  local status=0 reports log="$MARROWKICK_BUILD_ROOT/win32/heap-check-win.log"
  local saved_debug="$WINEDEBUG" saved_prefix="$WINEPREFIX" saved_choice="${MARROWKICK_WINEPREFIX-}"
  # The end-to-end scripts source wine-env.sh again: the prefix goes to them
  # by name.
  export MARROWKICK_WINEPREFIX="$MARROWKICK_BUILD_ROOT/wine32-heap" WINEPREFIX="$MARROWKICK_BUILD_ROOT/wine32-heap"
  # (reads the saved values of heap_check_pass, which defines it)
  heap_check_restore_prefix() {
    export WINEPREFIX="$saved_prefix"
    if [ -n "$saved_choice" ]; then export MARROWKICK_WINEPREFIX="$saved_choice"; else unset MARROWKICK_WINEPREFIX; fi
  }
  xvfb_start 91 || { heap_check_restore_prefix; return 1; }
  wine_session_start
  export WINEDEBUG="$HEAP_CHECK_WINEDEBUG"
  wine_new_run heap
  : >"$log"
  # First with the thorough check for the programs that take it, then the
  # light tests without it. Verbose: every Windows test's whole output goes
  # to the log, passing ones too.
  local phase selection
  for phase in thorough light; do
    if [ "$phase" = thorough ]; then
      heap_check_thorough on "${HEAP_CHECK_THOROUGH_PROGRAMS[@]}" || status=1
      selection=(-E "^(heap_check_.*|$HEAP_CHECK_LIGHT_TESTS)\$")
    else
      heap_check_thorough off "${HEAP_CHECK_THOROUGH_PROGRAMS[@]}"
      selection=(-R "^($HEAP_CHECK_LIGHT_TESTS)\$")
    fi
    ctest --test-dir "$MARROWKICK_BUILD_ROOT/win32" -V -LE e2e "${selection[@]}" >>"$log" 2>&1 || status=1
    MARROWKICK_HEAP_CHECK=1 MARROWKICK_E2E_PASS=heap \
      ctest --test-dir "$MARROWKICK_BUILD_ROOT/win32" --output-on-failure -L heap "${selection[@]}" || status=1
  done
  grep -E '^ *[0-9]+/[0-9]+ Test|tests passed|tests failed|^ +[0-9]+ - ' "$log"
  [ "$status" = 0 ] || echo "the Windows tests' output: $log"
  reports="$(tr -d '\r' <"$log" | heap_check_reports)"
  if [ -n "$reports" ]; then
    echo "heap reports in the Windows tests' output ($log):"
    head -n 40 <<<"$reports"
    status=1
  fi
  export WINEDEBUG="$saved_debug"
  wine_session_stop
  xvfb_stop
  heap_check_restore_prefix
  return "$status"
}
