#!/usr/bin/env bash
# Wine's heap checks against the faults heap_faults.exe plants. Under the
# heap-check pass's WINEDEBUG (warn+heap with err+heap) a double free leaves
# a heap report on standard error and a clean run none. A one-byte overrun
# goes unseen there; with the global flag FLG_HEAP_VALIDATE_ALL, given to
# this one program through its Image File Execution Options, it is reported
# too. What Wine said in each run is printed.
#   heap_check.sh <heap_faults.exe>
set -uo pipefail
program=$1
source "$(dirname "$0")/../../../scripts/heap-check.sh"
options='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Image File Execution Options\heap_faults.exe'

failures=0
# expect <mode> <reported|quiet>: runs the program and checks its output.
expect() {
  local output reports
  output="$(WINEDEBUG="$HEAP_CHECK_WINEDEBUG" wine "$program" "$1" </dev/null 2>&1 | tr -d '\r')"
  echo "$output"
  reports="$(heap_check_reports <<<"$output")"
  grep -qx "done $1" <<<"$output" || { echo "FAILED: the $1 run did not go through"; failures=$((failures + 1)); }
  if [ "$2" = quiet ] && [ -n "$reports" ]; then
    echo "FAILED: heap reports for the $1"; failures=$((failures + 1))
  elif [ "$2" = reported ] && [ -z "$reports" ]; then
    echo "FAILED: no heap report for the $1"; failures=$((failures + 1))
  fi
}

wine reg delete "$options" /f </dev/null >/dev/null 2>&1
echo "---- warn+heap: double free ----"
expect double-free reported
echo "---- warn+heap: clean ----"
expect clean quiet
echo "---- warn+heap: one byte past the block (not found without FLG_HEAP_VALIDATE_ALL) ----"
WINEDEBUG="$HEAP_CHECK_WINEDEBUG" wine "$program" overrun </dev/null 2>&1 | tr -d '\r'

wine reg add "$options" /v GlobalFlag /t REG_DWORD /d 0x80 /f </dev/null >/dev/null 2>&1 || exit 1
echo "---- warn+heap and FLG_HEAP_VALIDATE_ALL: one byte past the block ----"
expect overrun reported
echo "---- warn+heap and FLG_HEAP_VALIDATE_ALL: clean ----"
expect clean quiet
wine reg delete "$options" /f </dev/null >/dev/null 2>&1

[ "$failures" = 0 ] && echo "ok: the double free reported under warn+heap, the overrun with FLG_HEAP_VALIDATE_ALL, clean runs quiet"
exit $(( failures > 0 ))
