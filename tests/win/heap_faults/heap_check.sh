#!/usr/bin/env bash
# Wine's heap checks against the faults heap_faults.exe plants, with the
# settings the heap-check pass gives its programs (scripts/heap-check.sh):
# WINEDEBUG=warn+heap with err+heap, and FLG_HEAP_VALIDATE_ALL through the
# program's Image File Execution Options. A one-byte overrun, a double free
# and a write into a freed block each leave a heap report on standard error;
# a clean run leaves none. Then, for the record, what warn+heap alone sees of
# each (the double free; the other two go unseen). What Wine said in each run
# is printed.
#   heap_check.sh <heap_faults.exe>
set -uo pipefail
program=$1
source "$(dirname "$0")/../../../scripts/heap-check.sh"

failures=0
# run <mode>: the program's output for the fault <mode>, carriage returns gone.
run() { WINEDEBUG="$HEAP_CHECK_WINEDEBUG" wine "$program" "$1" </dev/null 2>&1 | tr -d '\r'; }
# expect <mode> <reported|quiet>: runs the program and checks its output: a
# fault leaves a heap report (the program may not get further: a heap call
# that fails its check returns nothing), a clean run none and runs through.
expect() {
  local output reports
  output="$(run "$1")"
  head -n 6 <<<"$output"
  reports="$(heap_check_reports <<<"$output")"
  if [ "$2" = quiet ]; then
    grep -qx "done $1" <<<"$output" || { echo "FAILED: the $1 run did not go through"; failures=$((failures + 1)); }
    [ -z "$reports" ] || { echo "FAILED: heap reports for the $1"; failures=$((failures + 1)); }
  elif [ -z "$reports" ]; then
    echo "FAILED: no heap report for the $1"; failures=$((failures + 1))
  fi
}

heap_check_thorough on heap_faults.exe || exit 1
for fault in overrun double-free write-after-free; do
  echo "---- the pass's checks: $fault ----"
  expect "$fault" reported
done
echo "---- the pass's checks: clean ----"
expect clean quiet
heap_check_thorough off heap_faults.exe

for fault in overrun double-free write-after-free; do
  echo "---- warn+heap alone: $fault ----"
  run "$fault" | head -n 6
done
echo "---- warn+heap alone: clean ----"
expect clean quiet

[ "$failures" = 0 ] && echo "ok: the overrun, the double free and the write after free reported, clean runs quiet"
exit $(( failures > 0 ))
