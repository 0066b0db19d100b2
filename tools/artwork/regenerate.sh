#!/usr/bin/env bash
# Builds the artwork generator natively and paints the launcher's artwork into
# src/resources/artwork. Usage: regenerate.sh [build folder] (a temporary one
# by default).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-}"
if [ -z "$build" ]; then
  build="$(mktemp -d)"
  trap 'rm -rf "$build"' EXIT
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target generate_artwork >/dev/null
"$build/generate_artwork" "$here/../../src/resources/artwork"
