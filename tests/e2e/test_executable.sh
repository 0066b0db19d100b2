#!/usr/bin/env bash
# The shipped executable: a 32-bit GUI program for Windows whose embedded
# manifest asks for administrator rights, needs common controls 6 and
# declares no DPI awareness, and that imports only system libraries.
set -euo pipefail
exe="${MARROWKICK_BUILD_DIR:?}/src/VeRadOvazezev.exe"
failures=0
check() {
  local what="$1"
  shift
  if "$@"; then echo "[test_executable] ok: $what"; else echo "[test_executable] FAILED: $what"; failures=$((failures + 1)); fi
}
headers="$(i686-w64-mingw32-objdump -p "$exe")"
check "a PE32 executable for i386" grep -q "^architecture: i386" <<<"$(i686-w64-mingw32-objdump -f "$exe")"
check "of the Windows GUI subsystem" grep -q "Subsystem.*(Windows GUI)" <<<"$headers"
imports="$(grep "DLL Name:" <<<"$headers" | awk '{ print tolower($3) }' | sort -u | tr '\n' ' ')"
echo "[test_executable] imports: $imports"
only_system_imports() { ! grep -qE 'libstdc|libgcc|libwinpthread|libcurl|libpng|zlib' <<<"$imports"; }
check "importing system libraries only (static C++ runtime and winpthread)" only_system_imports
manifest="$(strings -e b "$exe" 2>/dev/null; strings "$exe")"
check "the manifest asks for administrator rights" grep -q 'requestedExecutionLevel level="requireAdministrator"' <<<"$manifest"
check "and for common controls version 6" grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest"
no_dpi_element() { ! grep -qiE '<(dpiAware|dpiAwareness)[ >]' <<<"$manifest"; }
check "and declares no DPI awareness" no_dpi_element
[ "$failures" = 0 ] || exit 1
echo "[test_executable] all checks passed"
