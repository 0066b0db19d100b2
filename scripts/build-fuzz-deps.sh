#!/usr/bin/env bash
# Builds the parsers that the fuzz targets reach (pugixml, libpng, giflib)
# from the same Debian source packages as the Windows build, natively with
# clang and the fuzz tier's instrumentation (libFuzzer coverage,
# AddressSanitizer, UndefinedBehaviorSanitizer), as static libraries in one
# prefix of the shared cache, and prints that prefix as the last line of
# stdout:
#
#   deps=$(scripts/build-fuzz-deps.sh | tail -n1)
#
# Keyed, locked, logged and reused like scripts/build-win-deps.sh (see
# scripts/deps-lib.sh): the key is made of the source package versions, the
# compiler, sanitizer runtime and zlib versions, the flags and
# SCRIPT_REVISION.
#
# Layout of the prefix: include/, lib/ (static libraries), lib/cmake/pugixml,
# versions.txt. zlib stays the system's.
set -euo pipefail

# Raise when the build steps or flags change: it invalidates every cached prefix.
readonly SCRIPT_REVISION=1
readonly SOURCE_PACKAGES=(pugixml libpng1.6 giflib)
readonly deps_script=build-fuzz-deps
readonly target=fuzz
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$script_dir/deps-lib.sh"

# The fuzz preset's own: what CMakeLists.txt adds for MARROWKICK_FUZZ and
# RelWithDebInfo's optimisation.
readonly FUZZ_FLAGS="-O2 -g -fPIC -fsanitize=fuzzer-no-link,address,undefined"

require_tools() {
  local tool missing=()
  for tool in apt-get apt-cache dpkg-source cmake ninja make flock sha256sum clang clang++ awk; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ -f /usr/include/zlib.h ] || missing+=("zlib1g-dev")
  [ ${#missing[@]} -eq 0 ] ||
    die "missing ${missing[*]}; run scripts/install-packages.sh first"
}

# Everything whose change must give a fresh prefix.
describe_inputs() {
  local v
  package_inputs zlib1g-dev libclang-rt-14-dev
  v=$(clang --version | head -n1)
  inputs+="clang $v"$'\n'
  inputs+="flags $FUZZ_FLAGS"$'\n'
  inputs+="script-revision $SCRIPT_REVISION"
}

readonly cmake_target_flags=(
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None
  -DCMAKE_C_FLAGS="$FUZZ_FLAGS" -DCMAKE_CXX_FLAGS="$FUZZ_FLAGS")

build_all() {
  fetch_sources
  build_parsers CC=clang CFLAGS="-std=gnu99 -Wall $FUZZ_FLAGS"
}

deps_main
