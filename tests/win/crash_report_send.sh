#!/bin/bash
# Runs the crash report sending tests of win_tests under Wine against three
# TLS report servers on 127.0.0.1: one whose certificate the test's CA
# issued, one self-signed (untrusted), and a trusted one that takes the
# body slowly.
#   crash_report_send.sh <win_tests.exe> <report_server.py> <make_certificates.sh> <python3> <openssl>
set -euo pipefail
win_tests=$1 server_script=$2 certificate_script=$3 python=$4 openssl=$5

work=$(mktemp -d /tmp/marrowkick-report-send-XXXXXX)
server_pids=()
cleanup() {
  exec 5>&- 6>&- 7>&- 2>/dev/null || true
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/certificates" "$work/trusted" "$work/untrusted" "$work/slow"
OPENSSL=$openssl sh "$certificate_script" "$work/certificates"

# Each server ends when its control pipe closes (when this script ends) or
# when it is killed on the way out.
server_port=
start_server() {  # name certificate key record-folder control-fd [server options]
  local name=$1
  mkfifo "$work/$name.control"
  "$python" "$server_script" --cert "$2" --key "$3" --record-dir "$4" "${@:6}" <"$work/$name.control" >"$work/$name.port" &
  server_pids+=($!)
  eval "exec $5>\"$work/$name.control\""
  local i
  for i in $(seq 1 200); do
    server_port=$(sed -n 's/^PORT //p' "$work/$name.port" 2>/dev/null)
    [ -n "$server_port" ] && return 0
    sleep 0.1
  done
  echo "report server $name did not start" >&2
  return 1
}

start_server trusted "$work/certificates/server.pem" "$work/certificates/server.key" "$work/trusted" 5
trusted_port=$server_port
start_server untrusted "$work/certificates/untrusted.pem" "$work/certificates/untrusted.key" "$work/untrusted" 6
untrusted_port=$server_port
start_server slow "$work/certificates/server.pem" "$work/certificates/server.key" "$work/slow" 7 --slow 40000
slow_port=$server_port

export MARROWKICK_REPORT_SERVER_PORT=$trusted_port
export MARROWKICK_REPORT_UNTRUSTED_PORT=$untrusted_port
export MARROWKICK_REPORT_SLOW_PORT=$slow_port
export MARROWKICK_REPORT_SLOW_RECORD=$(winepath -w "$work/slow" 2>/dev/null)
export MARROWKICK_REPORT_CA=$(winepath -w "$work/certificates/ca.pem" 2>/dev/null)
export MARROWKICK_REPORT_RECORD=$(winepath -w "$work/trusted" 2>/dev/null)
export MARROWKICK_REPORT_UNTRUSTED_RECORD=$(winepath -w "$work/untrusted" 2>/dev/null)
wine "$win_tests" --gtest_filter='CrashReportSending.*'
