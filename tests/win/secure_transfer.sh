#!/bin/bash
# Runs the transfer security tests of win_tests under Wine against stand-in
# login services on 127.0.0.1: three over TLS (a certificate from the test
# root, a self-signed one, one from the test root for another host name),
# one over plain http, and one that stands as the proxy the environment
# names in the second run (http_proxy and https_proxy point at it). No CA file is handed to
# the transfers: the tests put the test root into the prefix's certificate
# store where they need it.
#   secure_transfer.sh <win_tests.exe> <login_service.py> <make_certificates.sh> <python3> <openssl>
set -euo pipefail
win_tests=$1 service_script=$2 certificate_script=$3 python=$4 openssl=$5

work=$(mktemp -d /tmp/marrowkick-secure-transfer-XXXXXX)
service_pids=()
control_fds=()
cleanup() {
  local fd
  for fd in "${control_fds[@]}"; do eval "exec $fd>&-" 2>/dev/null || true; done
  for pid in "${service_pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/certificates"
OPENSSL=$openssl sh "$certificate_script" "$work/certificates"
printf '<errorcode>0</errorcode><otp>4242</otp>' >"$work/accepted.xml"
printf '<errorcode>0</errorcode><otp>7</otp>' >"$work/plain.xml"
printf '<errorcode>0</errorcode><otp>666</otp>' >"$work/proxy.xml"

# Each service ends when its control pipe closes (when this script ends) or
# when it is killed on the way out. Sets service_port.
service_port=
start_service() {  # name control-fd reply service-options...
  local name=$1 fd=$2 reply=$3
  shift 3
  mkfifo "$work/$name.control"
  "$python" "$service_script" --body-file "$reply" --record "$work/$name.request" "$@" \
    <"$work/$name.control" >"$work/$name.port" &
  service_pids+=($!)
  eval "exec $fd>\"$work/$name.control\""
  control_fds+=("$fd")
  local i
  for i in $(seq 1 200); do
    service_port=$(sed -n 's/^PORT //p' "$work/$name.port" 2>/dev/null)
    [ -n "$service_port" ] && return 0
    sleep 0.1
  done
  echo "login service $name did not start" >&2
  return 1
}

certificates=$work/certificates
start_service trusted 5 "$work/accepted.xml" --tls-cert "$certificates/server.pem" --tls-key "$certificates/server.key"
export MARROWKICK_TRANSFER_TRUSTED_PORT=$service_port
start_service untrusted 6 "$work/accepted.xml" --tls-cert "$certificates/untrusted.pem" \
  --tls-key "$certificates/untrusted.key"
export MARROWKICK_TRANSFER_UNTRUSTED_PORT=$service_port
start_service other-name 7 "$work/accepted.xml" --tls-cert "$certificates/other-name.pem" \
  --tls-key "$certificates/other-name.key"
export MARROWKICK_TRANSFER_OTHER_NAME_PORT=$service_port
start_service plain 8 "$work/plain.xml"
export MARROWKICK_TRANSFER_PLAIN_PORT=$service_port
start_service proxy 9 "$work/proxy.xml"
proxy_port=$service_port

windows_path() { winepath -w "$1" 2>/dev/null; }
export MARROWKICK_TRANSFER_ROOT=$(windows_path "$certificates/ca.pem")
export MARROWKICK_TRANSFER_RECORDS=$(windows_path "$work")
# First with no proxy in the environment, so that each TLS refusal is the
# certificate's own, but with OpenSSL's own variables naming the test root
# (which must not make it trusted); then with both proxy variables naming the
# proxy service.
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY no_proxy NO_PROXY
status=0
SSL_CERT_FILE=$MARROWKICK_TRANSFER_ROOT SSL_CERT_DIR=$(windows_path "$certificates") \
  wine "$win_tests" --gtest_filter='SecureTransferTls.*' || status=1
http_proxy=http://127.0.0.1:$proxy_port https_proxy=http://127.0.0.1:$proxy_port \
  wine "$win_tests" --gtest_filter='SecureTransferProxy.*' || status=1
exit $status
