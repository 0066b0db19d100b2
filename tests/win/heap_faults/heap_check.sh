#!/usr/bin/env bash
# Wine's heap checks catch the faults heap_faults.exe plants: run as the
# heap-check pass runs programs (WINEDEBUG=warn+heap with err+heap, and the
# global flag FLG_HEAP_VALIDATE_ALL, here given to this one program through
# its Image File Execution Options), an overrun and a double free each leave
# a heap report on standard error, and a clean run none. What Wine said is
# printed, and also what the warnings alone make of the overrun.
#   heap_check.sh <heap_faults.exe>
set -uo pipefail
program=$1
source "$(dirname "$0")/../../../scripts/heap-check.sh"
options='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Image File Execution Options\heap_faults.exe'

run() { WINEDEBUG="$HEAP_CHECK_WINEDEBUG" wine "$program" "$1" </dev/null 2>&1 | tr -d '\r'; }

wine reg delete "$options" /f </dev/null >/dev/null 2>&1
echo "---- heap_faults overrun, warnings alone (no global flag) ----"
run overrun

wine reg add "$options" /v GlobalFlag /t REG_DWORD /d 0x80 /f </dev/null >/dev/null 2>&1 || exit 1
failures=0
for mode in overrun double-free clean; do
  output="$(run "$mode")"
  echo "---- heap_faults $mode ----"
  echo "$output"
  reports="$(heap_check_reports <<<"$output")"
  grep -qx "done $mode" <<<"$output" || { echo "FAILED: the $mode run did not go through"; failures=$((failures + 1)); }
  if [ "$mode" = clean ]; then
    [ -z "$reports" ] || { echo "FAILED: a clean run has heap reports"; failures=$((failures + 1)); }
  else
    [ -n "$reports" ] || { echo "FAILED: no heap report for the $mode"; failures=$((failures + 1)); }
  fi
done
wine reg delete "$options" /f </dev/null >/dev/null 2>&1
[ "$failures" = 0 ] && echo "ok: every planted fault reported, the clean run quiet"
exit $(( failures > 0 ))
